#pragma once

#include <QVariant>
#include <QVector>

#include <memory>

namespace dw {

class Field;
class Table;
namespace sql {
class Connection;
class Statement;
} // namespace sql

// Appends many new rows to a table inside a TransactionScope at the cost of plain inserts: one
// prepared statement reused, no edit state, no per-row signals.
//
// What it keeps of a post: each value is converted as its field converts it (texts cut to the field's
// width, an empty text stored empty); a required field without a value, and a primary key that another
// row holds (empty key fields counting as equal, as everywhere in the engine), are refused with the
// engine's own messages, and a refused row leaves nothing written. Row ids go on from the highest id
// the file ever handed out, as for any new row, so an id is never handed out twice; regular posts to
// the same table in the same scope may come between appends.
//
// What it leaves out: no hooks run (onNewRecord, beforePost, afterPost), no cascade is involved (a new
// row carries no detail rows), and no view is told of the rows one by one: the table reads its rows
// afresh when next looked at, and its views are told once, when the appender is destroyed. Other
// programs see the rows when the scope commits, and nothing if it rolls back.
//
// The table must be open and in a transaction scope; destroy the appender before the scope ends.
class BulkAppend
{
public:
    explicit BulkAppend(Table& table);
    ~BulkAppend();
    BulkAppend(const BulkAppend&) = delete;
    BulkAppend& operator=(const BulkAppend&) = delete;

    void setValue(const Field* field, const QVariant& value);
    // The same as setValue with QString::fromUtf8(utf8), for bytes made by QString::toUtf8 (perhaps on
    // another thread): a text that fits its field is bound as it stands, without being decoded and
    // encoded again.
    void setText(const Field* field, const QByteArray& utf8);
    // Writes the row of values set since the last post (fields not set are empty) and returns its id.
    // The values are cleared whether or not the row was written.
    qint64 post();

private:
    void checkField(const Field* field) const;
    bool keyTaken(const QVector<QVariant>& row);
    bool isFreshKey(const QVector<QVariant>& row) const;

    Table& table_;
    sql::Connection* connection_;
    std::unique_ptr<sql::Statement> insert_;
    std::unique_ptr<sql::Statement> keyTaken_;  // for keys with an empty field
    std::unique_ptr<sql::Statement> leadTaken_; // whether a row holds a value of the key's first field
    bool hasFreshLead_ = false;
    QVariant freshLead_;          // a first key value that no row held when this appender took it up
    QVector<QVariant> freshKeys_; // the keys with an empty field appended under it since, one after another
    qint64 changesSeen_ = -1;     // the connection's count of changed rows after the last look
    QVector<int> keyFields_;      // 0-based
    QVector<QVariant> row_;
    QVector<QByteArray> utf8_; // the texts of the row being written, bound in place
    QVector<char> asGiven_;    // whether utf8_ holds the field's value as setText was given it
    QVector<char> isKey_;      // whether the field is one of the primary key's
    bool appended_ = false;
};

} // namespace dw
