#pragma once

#include "RowChange.h"

#include <QObject>
#include <QPointer>

namespace dw {

class Field;
class Table;

// What data-aware controls and detail tables bind to: it passes on the table's notifications while
// enabled.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    Table* dataSet() const { return table_; }
    void setDataSet(Table* table);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

signals:
    void stateChanged();
    void dataSetChanged(); // the rows, their order or the open state changed: views reload
    void recordMoved();    // another row became current
    void fieldChanged(dw::Field* field);
    void updateRecordRequested(); // bound controls write their pending values now
    void dataSetAssigned();
    // One row of the view changed in place, came, went or moved: views that follow rows one by one
    // adjust between the two instead of reading everything again.
    void rowAboutToChange(const dw::RowChange& change);
    void rowChanged(const dw::RowChange& change);

private:
    QPointer<Table> table_;
    bool enabled_ = true;
};

} // namespace dw
