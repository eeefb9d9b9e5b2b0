/*
 * Presents a table's rows as a flat Qt model: one column per visible field or per configured
 * column, and count_ rows plus one extra at the end while a new row is being inserted. It turns
 * the DataSource's row changes into matching Qt inserts, removes, moves or resets.
 * rowAboutToChange begins each operation and rowChanged ends it, so the two signals must come in
 * pairs. Values are read from the table on demand, and the inserting row is read from the fields
 * themselves. setData moves the table to the row and starts an edit only for a real change.
 */
#include "DBGridModel.h"

#include "ActionGuard.h"
#include "RichText.h"
#include "base/Error.h"

#include <QScopedValueRollback>

#include <utility>

namespace dw {

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void DBGridModel::setDataSource(DataSource* source)
{
    // Every connection from the old source to this model is dropped, so a source switched away
    // from no longer drives it.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataSetChanged, this, &DBGridModel::reload);
        connect(source_, &DataSource::dataSetAssigned, this, &DBGridModel::rebuild);
        connect(source_, &DataSource::stateChanged, this, &DBGridModel::stateChanged);
        connect(source_, &DataSource::fieldChanged, this, &DBGridModel::fieldChanged);
        connect(source_, &DataSource::rowAboutToChange, this, &DBGridModel::rowAboutToChange);
        connect(source_, &DataSource::rowChanged, this, &DBGridModel::rowChanged);
        // On a record move, only the indicators of the old and new current rows are refreshed, and
        // only when the row changed. currentRowChanged goes out every time so the grid can follow.
        connect(source_, &DataSource::recordMoved, this, [this] {
            const int previous = lastCurrent_;
            lastCurrent_ = currentRow();
            if (lastCurrent_ != previous)
                currentRowHeadersChanged(previous);
            emit currentRowChanged();
        });
        connect(source_, &QObject::destroyed, this, &DBGridModel::rebuild);
    }
    rebuild();
}

Table* DBGridModel::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DBGridModel::setColumns(const QList<GridColumn>& columns)
{
    specs_ = columns;
    rebuild();
}

void DBGridModel::addColumn(const QString& field, int widthChars, const QString& title)
{
    specs_ << GridColumn{field, widthChars, title};
    rebuild();
}

// With no columns configured, each visible display field becomes a column with its own width and
// label. Otherwise the configured columns are used in order, and a width of 0 or less or an empty
// title is taken from the field. fields_ and effective_ stay index-aligned: column i shows
// fields_[i] under effective_[i].
void DBGridModel::rebuild()
{
    beginResetModel();
    effective_.clear();
    fields_.clear();
    if (Table* t = table()) {
        if (specs_.isEmpty()) {
            for (Field* f : t->displayFields())
                if (f->isVisible()) {
                    effective_ << GridColumn{f->fieldName(), f->displayWidth(), f->displayLabel()};
                    fields_ << f;
                }
        } else {
            for (const GridColumn& c : specs_) {
                Field* f = t->findField(c.field);
                if (!f)
                    continue; // a column without its field is left out rather than shown empty
                GridColumn col = c;
                if (col.widthChars <= 0)
                    col.widthChars = f->displayWidth();
                if (col.title.isEmpty())
                    col.title = f->displayLabel();
                effective_ << col;
                fields_ << f;
            }
        }
    }
    recount();
    endResetModel();
    emit columnsRebuilt();
    emit currentRowChanged();
}

// A table error leaves the count at 0. lastCurrent_ is refreshed last because currentRow depends
// on count_ and inserting_.
void DBGridModel::recount()
{
    Table* t = table();
    count_ = 0;
    inserting_ = false;
    try {
        if (t && t->isActive()) {
            count_ = t->recordCount();
            inserting_ = t->state() == TableState::Insert;
        }
    } catch (const Error&) {
        count_ = 0;
    }
    lastCurrent_ = currentRow();
}

void DBGridModel::reload()
{
    beginResetModel();
    recount();
    endResetModel();
    emit currentRowChanged();
}

// An inactive table resets everything. Entering or leaving insert adds or removes the extra last
// row in place, but only while the record count still equals count_; otherwise the model reloads.
// For example, with count_ at 10, starting an insert inserts row 10 and rowCount becomes 11.
void DBGridModel::stateChanged()
{
    Table* t = table();
    const bool inserting = t && t->isActive() && t->state() == TableState::Insert;
    if (!t || !t->isActive()) {
        reload();
        return;
    }
    if (inserting != inserting_) {
        // The new row shows as an extra row at the end while it is being inserted.
        int rows = -1;
        try {
            rows = t->recordCount();
        } catch (const Error&) {
        }
        if (rows != count_) {
            reload();
            return;
        }
        const QScopedValueRollback<bool> adjusting(adjusting_, true);
        if (inserting) {
            beginInsertRows({}, count_, count_);
            inserting_ = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, count_, count_);
            inserting_ = false;
            endRemoveRows();
        }
    }
    const int previous = lastCurrent_;
    lastCurrent_ = currentRow();
    rowDataChanged(lastCurrent_);
    currentRowHeadersChanged(previous);
    emit currentRowChanged();
}

void DBGridModel::currentRowHeadersChanged(int previous)
{
    // Only the indicator of the row that was current and of the one that is current now changes.
    for (int row : {previous, lastCurrent_})
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
}

// Decides how the coming change will be shown and makes the matching begin call, which rowChanged
// closes. A change is handled row by row only when the table's count still equals count_ and the
// positions fit. Anything else, including a case no branch takes, becomes a reset.
void DBGridModel::rowAboutToChange(const RowChange& change)
{
    Table* t = table();
    int rows = -1;
    try {
        rows = t && t->isActive() ? t->recordCount() : -1;
    } catch (const Error&) {
    }
    const bool inStep = rows == count_ && change.from < count_ && change.to <= count_;
    pending_ = Pending::Reset;
    if (!inStep) {
        beginResetModel();
        return;
    }
    switch (change.kind) {
    case RowChange::Updated:
        pending_ = Pending::Update;
        break;
    case RowChange::Inserted:
        if (change.fromNewRow && inserting_) {
            // The extra row at the end becomes the posted row at its place.
            if (change.to == count_) {
                pending_ = Pending::NewRowStays;
            } else if (beginMoveRows({}, count_, count_, {}, change.to)) {
                pending_ = Pending::Move;
            }
        } else {
            beginInsertRows({}, change.to, change.to);
            pending_ = Pending::Insert;
        }
        break;
    case RowChange::Removed:
        if (change.fromNewRow && inserting_) {
            beginRemoveRows({}, count_, count_);
            pending_ = Pending::NewRowRemoved;
        } else if (change.from >= 0 && !change.fromNewRow) {
            beginRemoveRows({}, change.from, change.from);
            pending_ = Pending::Remove;
        }
        break;
    case RowChange::Moved:
        // Qt's destination counts rows before the move, so a move down needs one more. Row 2 to
        // row 5 passes destination 6, while 5 to 2 passes 2.
        if (change.from >= 0 && beginMoveRows({}, change.from, change.from, {},
                                              change.to > change.from ? change.to + 1 : change.to))
            pending_ = Pending::Move;
        break;
    }
    if (pending_ == Pending::Reset)
        beginResetModel();
}

// Ends what rowAboutToChange began. count_ and inserting_ change before the end call, so rowCount
// is already right when Qt asks. A posted new row that stays at the end or moves becomes an
// ordinary row: inserting_ is cleared and count_ grows by one. None means no begin call was made.
void DBGridModel::rowChanged(const RowChange& change)
{
    const Pending pending = std::exchange(pending_, Pending::None);
    switch (pending) {
    case Pending::None:
        return;
    case Pending::Reset:
        recount();
        endResetModel();
        emit currentRowChanged();
        return;
    case Pending::Update:
        break;
    case Pending::Insert:
        ++count_;
        endInsertRows();
        break;
    case Pending::Remove:
        --count_;
        endRemoveRows();
        break;
    case Pending::Move:
        if (change.fromNewRow) {
            inserting_ = false;
            ++count_;
        }
        endMoveRows();
        break;
    case Pending::NewRowStays:
        inserting_ = false;
        ++count_;
        break;
    case Pending::NewRowRemoved:
        inserting_ = false;
        endRemoveRows();
        break;
    }
    // Repaints the row at the change's destination, which also covers in-place updates.
    rowDataChanged(change.to);
}

void DBGridModel::fieldChanged(Field* field)
{
    const int column = columnOf(field);
    const int row = currentRow();
    if (column < 0 || row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, column), index(row, column));
}

void DBGridModel::rowDataChanged(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// While inserting, the current row is the extra last row, count_. Otherwise RecNo 1 maps to row 0,
// and a RecNo outside 1..count_ or a thrown error gives -1.
int DBGridModel::currentRow() const
{
    Table* t = table();
    if (!t || !t->isActive())
        return -1;
    if (inserting_)
        return count_;
    try {
        const int recNo = t->recNo();
        return recNo >= 1 && recNo <= count_ ? recNo - 1 : -1;
    } catch (const Error&) {
        return -1;
    }
}

// Used when the indicator does not follow the table. A change repaints the whole vertical header.
void DBGridModel::setIndicatorRow(int row)
{
    if (row == indicatorRow_)
        return;
    indicatorRow_ = row;
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

Field* DBGridModel::fieldAt(int column) const
{
    return column >= 0 && column < fields_.size() ? fields_[column].data() : nullptr;
}

int DBGridModel::widthCharsAt(int column) const
{
    return column >= 0 && column < effective_.size() ? effective_[column].widthChars : 0;
}

int DBGridModel::columnOf(const Field* field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field)
            return i;
    return -1;
}

int DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_ + (inserting_ ? 1 : 0);
}

int DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(effective_.size());
}

// The inserting row has no stored position, so its values come from the fields. Other rows are
// read by position, and a table error gives an empty value.
QVariant DBGridModel::valueAt(int row, const Field* field) const
{
    Table* t = table();
    if (!t || !t->isActive() || !field)
        return {};
    try {
        if (inserting_ && row == count_)
            return field->value();
        return t->valueAt(row, field->index());
    } catch (const Error&) {
        return {};
    }
}

// Logical cells show no text because they show a check state. Blob and Memo fields show the first
// line of their plain text, cut to 200 characters.
QString DBGridModel::displayText(const Field* field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field->type()) {
    case FieldType::Money:
        return QString::number(value.toDouble(), 'f', 2);
    case FieldType::Logical:
        return {};
    case FieldType::Blob:
    case FieldType::Memo: {
        const QString text = richtext::plainText(field->textOf(value));
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
        return firstLine.size() > 200 ? firstLine.left(200) : firstLine;
    }
    default:
        return field->textOf(value);
    }
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Field* f = fieldAt(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(f, valueAt(index.row(), f));
    // Editors get the field's full text rather than the shortened display, and Logical fields get
    // a bool.
    case Qt::EditRole: {
        const QVariant v = valueAt(index.row(), f);
        return f->type() == FieldType::Logical ? QVariant(v.toBool()) : QVariant(f->textOf(v));
    }
    case Qt::CheckStateRole:
        if (f->type() == FieldType::Logical)
            return valueAt(index.row(), f).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return f->isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < effective_.size())
            return effective_[section].title;
        return {};
    }
    // When the indicator follows the table, only the current row is marked: "*" while inserting,
    // "I" while the table is in edit, and the row mark otherwise.
    if (role != Qt::DisplayRole || section < 0 || section >= rowCount())
        return {};
    if (!indicatorFollowsTable_)
        return section == indicatorRow_ ? QString(QChar(0x25B8)) : QString();
    if (section != currentRow())
        return QString();
    Table* t = table();
    if (inserting_)
        return QStringLiteral("*");
    if (t && t->state() == TableState::Edit)
        return QStringLiteral("I");
    return QString(QChar(0x25B8));
}

// A cell is not editable when the model is read-only, the column has no field, or the source is
// disabled. Logical cells are checkable rather than editable, and Blob cells are never editable.
Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags out = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Field* f = fieldAt(index.column());
    if (readOnly_ || !f || (source_ && !source_->isEnabled()))
        return out;
    if (f->type() == FieldType::Logical)
        return out | Qt::ItemIsUserCheckable;
    if (f->type() != FieldType::Blob)
        out |= Qt::ItemIsEditable;
    return out;
}

// Moves the table to the row unless it is already there; the inserting row counts as current. An
// unchanged value leaves the lambda early, so no edit starts and nothing is written. The result is
// what guarded returns.
bool DBGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || readOnly_ || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    Field* f = fieldAt(index.column());
    Table* t = table();
    if (!f || !t)
        return false;
    const int row = index.row();
    return guarded([&] {
        if (row != currentRow() && !(inserting_ && row == count_))
            t->setRecNo(row + 1);
        if (!t->isEditing()) {
            // A user change: compare first so that leaving an unchanged cell starts no edit.
            const QVariant before = f->value();
            const QVariant wanted = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked)
                                                               : f->converted(value.toString());
            if (before == wanted)
                return;
            t->edit();
        }
        if (role == Qt::CheckStateRole)
            f->setAsBoolean(value.toInt() == Qt::Checked);
        else
            f->setAsString(value.toString());
    });
}

} // namespace dw
