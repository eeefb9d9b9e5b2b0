#pragma once

#include "FilterExpression.h"
#include "RowChange.h"
#include "TableDef.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace dw {

class AccessLock;
class DataSource;
class Field;
class Query;
class TransactionScope;
namespace sql {
class Connection;
}

enum class TableState { Inactive, Browse, Edit, Insert };

// Which rows a question about the table's values covers: those of the view (master link, filter and
// contains condition applied) or every row of the file.
enum class RowScope { View, AllRows };

// A cursor over one table file: an ordered, optionally filtered and master-limited view of its rows,
// a current row, and the edit states. Rows are read lazily: the view keeps only row identities, and
// field values are fetched for the rows that someone looks at.
class Table : public QObject
{
    Q_OBJECT
public:
    using Hook = std::function<void(Table&)>;

    explicit Table(const TableDef& def, QObject* parent = nullptr);
    ~Table() override;

    const TableDef& definition() const { return def_; }
    QString directory() const { return directory_; }
    void setDirectory(const QString& directory);
    QString tableName() const { return tableName_; }
    void setTableName(const QString& name);
    QString filePath() const; // the file the table opens, matched without regard to case

    void open();
    void close();
    // How much of the file the table keeps in memory between reads, in KiB (0: the engine's default).
    // A table whose whole view is read again and again (under a type-ahead box) keeps the indexes of
    // its order and of the searched field in memory instead of reading them from the file each time.
    void setCacheSize(int kib);
    int cacheSize() const { return cacheKib_; }
    bool isActive() const { return state_ != TableState::Inactive; }
    bool isExclusive() const { return exclusive_; }
    void setExclusive(bool exclusive);
    void emptyTable();

    // Order: field names separated by ';' pick the key or index that begins with them; empty is the key.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexFieldNames_; }
    void setIndexName(const QString& name); // by index name; empty is the primary key
    const IndexDef& currentIndex() const;
    QList<IndexDef> indexes() const { return def_.indexes; }

    // Limits the rows to those whose leading order fields equal `masterFields` of the master's row.
    void setMasterSource(DataSource* master, const QString& masterFields);
    DataSource* masterSource() const;

    void setFilter(const QString& expression);
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }
    void setFilterOptions(const FilterOptions& options);
    FilterOptions filterOptions() const { return filterOptions_; }

    // A condition of its own beside the filter expression, as a type-ahead box sets it: only the rows
    // whose text field holds `text` somewhere, without regard to case, stay in view. The text is taken
    // as typed (no wildcards); an empty text removes the condition. It applies whether or not the
    // table is filtered, so a filter expression and this narrow the view together.
    void setContainsFilter(const QString& fieldName, const QString& text);
    QString containsFilterText() const { return containsText_; }

    void refresh();
    bool findKey(const QVariantList& values); // on the current order's leading fields
    // Moves to the first row of the view, in the current order, whose field holds `value`, whatever
    // the order; false (and the cursor where it was) when the view holds no such row.
    bool locate(const QString& fieldName, const QVariant& value);

    // The distinct values of a field among the view's rows (or all rows), in the order in which each
    // first appears in the table's order. Read by the database, without walking the rows.
    QVariantList distinctValues(const QString& fieldName, RowScope scope = RowScope::View);

    // Bulk change: sets one field to `value` in every row of the view that does not hold it yet (and,
    // given a condition in the filter grammar, only in the rows that also meet it), in one statement.
    // The rows end as posting each in turn would leave them, but the row-by-row hooks do not run: it
    // is meant for marks and flags that no hook reads or derives. A row being edited is posted first;
    // a key field, or a field that detail rows hang on, is refused. Returns the number of rows changed.
    int setFieldInView(const QString& fieldName, const QVariant& value, const QString& onlyWhere = {});
    // The field's value in the row that comes before the current row in the table's order, among the
    // rows of the master link but regardless of the filter; null when no row comes before it.
    QVariant valueBefore(const Field* field);

    // Keeps a detail table's rows with their master row: a changed master value is carried to the
    // detail rows that hold it, and deleting a master row deletes them, in the same transaction as the
    // master's post or delete. The fields pair up in order (master field i to detail field i).
    void addCascade(Table* detail, const QString& masterFields, const QString& detailFields);

    // Settings for data-aware controls that show this table, one per line, as "FIELD;Kind;Control"
    // (e.g. a grid edits FIELD with the window's own control named Control).
    void setControlType(const QStringList& settings) { controlType_ = settings; }
    QStringList controlType() const { return controlType_; }

    // Cursor
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool bof() const { return bof_; }
    // True while the current row is a posted row that the view's conditions leave out: it stays
    // current until the cursor moves, and next and prior go on from where it would stand.
    bool isOutsideView() const { return outside_; }
    bool eof() const { return eof_; }
    bool isEmpty();
    int recNo(); // 1-based place of the current row in the view; 0 when there is none
    void setRecNo(int recNo);
    int recordCount(); // rows in the view
    qint64 currentRowId() const { return currentRowId_; }
    bool gotoRowId(qint64 rowId);
    QVariant valueAt(int row, int field); // 0-based row of the view, without moving the cursor
    qint64 rowIdAt(int row);

    TableState state() const { return state_; }
    bool isEditing() const { return state_ == TableState::Edit || state_ == TableState::Insert; }
    bool isModified() const { return modified_; }

    // Changes
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts a modified row, cancels an untouched one

    // Views stop following the table until the matching enableControls (counted).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Fields
    int fieldCount() const { return int(fields_.size()); }
    Field* field(int index) const { return fields_.at(index); }
    const QVector<Field*>& fields() const { return fields_; }
    Field* findField(const QString& name) const;
    Field* fieldByName(const QString& name) const; // throws when absent
    // The order in which views that show every field list them; physical order unless set.
    void setDisplayOrder(const QStringList& fieldNames);
    QVector<Field*> displayFields() const;

    Hook onNewRecord; // after a new row exists, before anyone edits it; throwing abandons the row
    Hook beforePost;  // may set fields of the row
    Hook afterPost;   // may move, edit and post again

    // Used by Field.
    QVariant currentValue(int field);
    void setCurrentValue(int field, const QVariant& value);

signals:
    void stateChanged();
    void dataSetChanged();
    void recordMoved();
    void fieldChanged(dw::Field* field);
    void updateRecordRequested();
    // Around one row's change in the view; rows keep their old places until rowChanged.
    void rowAboutToChange(const dw::RowChange& change);
    void rowChanged(const dw::RowChange& change);

private:
    friend class BulkAppend;
    friend class TransactionScope;
    class CascadeScope;

    struct Cascade
    {
        QPointer<Table> detail;
        QStringList masterFields;
        QStringList detailFields;
    };

    void checkActive() const;
    void checkEditing() const;
    void buildSql();
    void route(sql::Connection* connection, const QString& schema);
    QString rowsTable() const;
    Query rowsQuery() const;
    void addMasterConditions(Query& query) const;
    void addViewConditions(Query& query) const; // master link, filter and contains condition
    void addContainsCondition(Query& query) const;
    QList<int> orderFieldNumbers() const;
    // `alongIndex` asks for terms that let the order's index serve even under a contains condition.
    QStringList orderTerms(bool descending = false, bool alongIndex = false) const;
    qint64 firstRowId(const Query& query);
    void invalidate();
    void ensureRows();
    QVector<qint64> readRowsContaining(const QVector<qint64>* within = nullptr);
    void placeCurrent(int oldPos);
    void locateFirst();
    void loadCurrent();
    QVector<QVariant> fetchRow(qint64 rowId);
    QVector<QVariant> readStored(qint64 rowId);
    bool comesBefore(qint64 a, qint64 b);
    int placeOf(qint64 rowId, int without = -1);
    bool belongsToView(qint64 rowId);
    void placePosted(qint64 rowId, bool inserted);
    void emitRowChange(const RowChange& change, const std::function<void()>& apply);
    void beginNewRow(); // append and insert alike: the new row shows until it is posted
    void writeRow();
    void checkUnchanged(const QVector<QVariant>& asRead);
    QVector<QVariant> rowAsRead();
    void writePosted();
    void removeStored();
    QVariantList keyOf(const QVector<QVariant>& row, const QStringList& fieldNames) const;
    void resyncDetails();
    void resync();
    bool keyTaken(const QVariantList& key, qint64 exceptRowId);
    void onMasterChanged();
    QVariantList masterValues() const;
    void setMoved(bool movedRow);
    void notifyState();
    void notifyDataSet();

    TableDef def_;
    QVector<Field*> fields_;
    QVector<Field*> displayOrder_;
    QString directory_;
    QString tableName_;
    bool exclusive_ = false;
    int cacheKib_ = 0;

    std::unique_ptr<AccessLock> lock_;
    std::unique_ptr<sql::Connection> connection_;
    sql::Connection* active_ = nullptr; // the own connection, or a transaction scope's
    QString schema_ = QStringLiteral("main");

    QString indexFieldNames_;
    int indexPos_ = -1; // into def_.indexes; -1 orders by row identity (no key)
    QPointer<DataSource> master_;
    QStringList masterFields_;
    QVariantList masterValues_;
    QString filterText_;
    bool filtered_ = false;
    FilterOptions filterOptions_;
    CompiledFilter compiledFilter_;
    int containsField_ = -1; // the contains condition's field; -1 when there is none
    QString containsText_;
    QString containsFolded_; // the text case-folded, as it is compared

    QString selectSql_, insertSql_, insertWithIdSql_, updateSql_, deleteSql_, keepRowIdMarkSql_;
    QString keyTakenSql_;       // whether another row holds a primary key, for keys with an empty field
    bool inScope_ = false;      // a transaction scope holds the file's write lock
    qint64 scopeNextRowId_ = 0; // the id of the next new row in the scope; 0 until one was added

    TableState state_ = TableState::Inactive;
    bool cancelling_ = false; // while a cancel tells the views and the detail tables
    QVector<qint64> rows_;
    bool rowsStale_ = true;
    int pos_ = -1;
    qint64 currentRowId_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool outside_ = false; // the current row is not in rows_; pos_ is the place it would take
    QVector<QVariant> buffer_;
    QVector<QVariant> editOriginal_; // the row as edit() found it
    qint64 bufferRowId_ = -1;
    bool modified_ = false;
    int disabled_ = 0;
    QHash<qint64, QVector<QVariant>> rowCache_;
    QList<Cascade> cascades_;
    QList<QPointer<Table>> detailsToResync_;
    QStringList controlType_;
};

} // namespace dw
