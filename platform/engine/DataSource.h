#pragma once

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

private:
    QPointer<Table> table_;
    bool enabled_ = true;
};

} // namespace dw
