#pragma once

#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QComboBox>
#include <QPointer>

namespace dw {

// A drop-down list of a table's indexes, each named by the display label of its first field; picking
// one switches the table to that order. It shows the order the table has.
class IndexSelector : public QComboBox
{
    Q_OBJECT
public:
    explicit IndexSelector(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    // Names of the listed indexes in list order (empty for the primary key).
    QStringList indexNames() const;

private:
    void fill();
    void showCurrent();
    void picked(int row);

    QPointer<DataSource> source_;
    bool filling_ = false;
};

} // namespace dw
