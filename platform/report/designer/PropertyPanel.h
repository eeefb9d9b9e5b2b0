#pragma once

#include "report/design/BandRef.h"
#include "report/designer/DesignUnits.h"

#include <QWidget>

#include <functional>

class QFormLayout;

namespace dw::report {

class DataDictionary;
class DesignDocument;
class DesignScene;
class DesignerHost;

// The properties of the selected item, or of the current band when nothing is selected. Each edit is
// one command on the document's undo stack; the panel is rebuilt from the layout after every change.
class PropertyPanel : public QWidget
{
    Q_OBJECT
public:
    PropertyPanel(DesignScene& scene, DesignerHost& host, QWidget* parent = nullptr);

    void rebuild();
    // The fields that items of `dataset` can show.
    static QStringList fieldsOf(const Report& report, const QString& dataset,
                                const DataDictionary& dictionary);

private:
    void buildItem(const ItemRef& ref, const Item& item);
    void buildBand(const BandRef& ref, const Band& band);
    void editItem(const ItemRef& ref, const QString& text, const std::function<void(Item&)>& edit);
    QWidget* lengthBox(Micrometres value, const std::function<void(Micrometres)>& done);
    QWidget* colourButton(const QColor& colour, bool allowNone,
                          const std::function<void(const QColor&)>& done);

    DesignScene& scene_;
    DesignDocument& document_;
    DesignerHost& host_;
    QFormLayout* form_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace dw::report
