/*
 * Declares the page setup dialog: construct it from a page setup and a display unit, run it, then
 * call pageSetup() for the edited copy; the private helpers build the length boxes and react to
 * the paper choice.
 */
#pragma once

#include "report/designer/DesignUnits.h"
#include "report/model/PageSetup.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace dw::report {

// Paper, orientation and margins of the layout.
class PageSetupDialog : public QDialog
{
public:
    PageSetupDialog(const PageSetup& page, design::Unit unit, QWidget* parent = nullptr);
    PageSetup pageSetup() const;

private:
    QDoubleSpinBox* length(Micrometres value);
    void paperChosen();

    PageSetup page_;
    design::Unit unit_;
    QComboBox* paper_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QDoubleSpinBox* left_ = nullptr;
    QDoubleSpinBox* top_ = nullptr;
    QDoubleSpinBox* right_ = nullptr;
    QDoubleSpinBox* bottom_ = nullptr;
};

} // namespace dw::report
