#pragma once

#include "kit/RecordWindow.h"

#include <QColor>
#include <QFont>

class QLabel;

namespace dw {
class DBGrid;
class Field;
class FilterDialog;
class IndexSelector;
class PictureButton;
} // namespace dw

// The household inventory browse window: every item in one grid, banded by screen row, with the
// order to choose, a filter to narrow the list and the inventory editor to open on the chosen item.
// It shares the inventory table with the editor, so both always show the same item, and a filter set
// here also limits what the editor moves through.
class TfmInv : public dw::RecordWindow
{
    Q_OBJECT
public:
    explicit TfmInv(QWidget* parent = nullptr);
    ~TfmInv() override;

    // Binds the grid, the order and the filter dialog to the data module's inventory.
    void linkDataModule();

    dw::PictureButton *btnEdit, *btnFilter, *btnClose;
    QLabel* lblOrder;
    dw::IndexSelector* wwKeyCombo1;
    dw::DBGrid* wwDBGrid1;
    dw::FilterDialog* filHomeInv;

    // The band colours: white on even screen rows (0 is the first visible one), pale yellow on odd.
    static QColor bandColor(int screenRow);

public slots:
    void btnEditClick();
    void wwDBGrid1DblClick();
    void btnFilterClick();
    void btnCloseClick();
    void wwDBGrid1TopRowChanged();

public:
    void wwDBGrid1CalcCellColors(dw::Field* field, bool highlight, QColor& background, QFont& font);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool linked_ = false;
};

extern TfmInv* fmInv;
