/*
 * Relays a table's notifications to bound controls, dropping them while disabled and sending one
 * dataSetChanged on re-enabling so views catch up on what they missed.
 */
#include "DataSource.h"

#include "Field.h"
#include "Table.h"

namespace dw {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

void DataSource::setDataSet(Table* table)
{
    // Drops every connection from the previous table to this source, the updateRecordRequested one
    // included, before the new table is wired.
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        auto forward = [this](auto signal, auto relay) {
            // The relay checks enabled_ when the signal arrives, so setEnabled takes effect
            // without reconnecting.
            connect(table_, signal, this, [this, relay](auto... args) {
                if (enabled_)
                    (this->*relay)(args...);
            });
        };
        forward(&Table::stateChanged, &DataSource::stateChanged);
        forward(&Table::dataSetChanged, &DataSource::dataSetChanged);
        forward(&Table::recordMoved, &DataSource::recordMoved);
        forward(&Table::fieldChanged, &DataSource::fieldChanged);
        forward(&Table::rowAboutToChange, &DataSource::rowAboutToChange);
        forward(&Table::rowChanged, &DataSource::rowChanged);
        // Pending typing must reach the row whatever the source's own state.
        connect(table_, &Table::updateRecordRequested, this, &DataSource::updateRecordRequested);
    }
    emit dataSetAssigned();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (enabled_)
        emit dataSetChanged();
}

} // namespace dw
