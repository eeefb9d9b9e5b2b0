#pragma once

#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace dw {

// One column of a grid or pick list: a field, its width in characters (0: the field's own) and its
// title (empty: the field's display label).
struct GridColumn
{
    QString field;
    int widthChars = 0;
    QString title;
};

// The rows of a data source's table as a table model. It never reads the rows it is not asked for:
// the row count comes from the table's view and each cell from the row it belongs to. A row being
// inserted shows as an extra row at the end; the row being edited shows its pending values.
class DBGridModel : public QAbstractTableModel
{
    Q_OBJECT
    // How the rows are being changed between the table's two row-change signals.
    enum class Pending { None, Update, Insert, Remove, Move, NewRowStays, NewRowRemoved, Reset };

public:
    explicit DBGridModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    Table* table() const;

    // No columns: every visible field of the table in its display order.
    void setColumns(const QList<GridColumn>& columns);
    void addColumn(const QString& field, int widthChars, const QString& title);
    const QList<GridColumn>& columnSpecs() const { return specs_; }
    Field* fieldAt(int column) const;
    int widthCharsAt(int column) const;
    int columnOf(const Field* field) const;

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // The row the indicator column marks: the table's current row, unless a pick list marks its own.
    void setIndicatorFollowsTable(bool follows) { indicatorFollowsTable_ = follows; }
    void setIndicatorRow(int row);
    bool isReadOnly() const { return readOnly_; }

    // The model row of the table's current row (the extra row while inserting); -1 when none.
    int currentRow() const;
    int insertRow() const { return inserting_ ? count_ : -1; }
    // True between the table's two signals around one row's change, while views adjust their rows.
    bool isChangingRows() const { return pending_ != Pending::None || adjusting_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text a cell shows for a value of a field.
    static QString displayText(const Field* field, const QVariant& value);

signals:
    void columnsRebuilt();
    void currentRowChanged(); // the table's current row may have moved

private:
    void rebuild();
    void reload();
    void recount(); // rows of the view and whether a new row is being inserted, read again
    void stateChanged();
    void fieldChanged(Field* field);
    void rowAboutToChange(const RowChange& change);
    void rowChanged(const RowChange& change);
    void currentRowHeadersChanged(int previous);
    QVariant valueAt(int row, const Field* field) const;
    void rowDataChanged(int row);

    QPointer<DataSource> source_;
    QList<GridColumn> specs_;
    QList<GridColumn> effective_;
    QList<QPointer<Field>> fields_;
    int count_ = 0;
    bool inserting_ = false;
    bool readOnly_ = false;
    int lastCurrent_ = -1;
    bool indicatorFollowsTable_ = true;
    int indicatorRow_ = -1;
    Pending pending_ = Pending::None;
    bool adjusting_ = false; // the extra row of a new row comes or goes
};

} // namespace dw
