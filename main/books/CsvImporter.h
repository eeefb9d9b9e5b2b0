#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dw {
class Field;
class Table;
} // namespace dw

class TdataMod;

namespace books {

// One record book's table as the CSV import writes it.
struct CsvBook
{
    QString caption;               // "Household Inventory"
    dw::Table* table = nullptr;    // the data module's table: its hooks number new rows and derive fields
    QList<dw::Table*> alsoWritten; // tables the hooks post to (the counters), in the same transaction
    QStringList setByProgram;      // fields the hooks fill in: a column of the file for them is not read
    QStringList notImported;       // fields that no text fills in (pictures)
    // Asked of every new row before it is posted; a text refuses the row with that reason.
    std::function<QString(dw::Table&)> checkRow;
};

// Reads a CSV file with a header row into a record book: each column whose name is a field of the
// book's table (without regard to case) fills that field, and each row goes in as a new row that a
// user typed would: appended through the data module's table, so that its new-record hook numbers it
// and sets its defaults, its values converted and checked as the field converts them, and posted, so
// that the before-post hook derives what it derives and the engine checks what a post checks
// (required fields, keys). A text longer than its field is refused instead of cut, so that nothing
// from the file is lost without a word.
//
// A row that is refused is taken out again and listed with its line and the reason; the other rows go
// in. The whole import runs in one transaction of the engine: when the file turns out to be damaged
// (broken quoting, a field too long, text that is not UTF-8, a read error) or the user cancels, the
// transaction is rolled back and nothing of the file is written.
class CsvImporter
{
public:
    // What a column of the file does.
    enum class ColumnUse { Field, SetByProgram, NotImported, Duplicate, NoField };
    struct Column
    {
        QString name; // as the header has it
        ColumnUse use = ColumnUse::NoField;
        dw::Field* field = nullptr; // the matching field, when there is one
    };

    struct Preview
    {
        QList<Column> columns;
        QList<QStringList> rows; // the first rows of the file
        QList<qint64> lines;     // the line each of them begins on
        QStringList unmatched;   // names of the columns that match no field
        QString error;           // why the file cannot be imported; empty when it can
    };

    struct Refusal
    {
        qint64 line = 0;
        QString reason;
    };

    struct Result
    {
        int imported = 0; // rows written, once committed
        QList<Refusal> refused;
        bool cancelled = false; // nothing written
        QString error;          // a damaged or unreadable file: nothing written
        bool written() const { return !cancelled && error.isEmpty(); }
    };

    explicit CsvImporter(CsvBook book);

    // The books the program imports into, for the data module's table that a grid shows; throws
    // dw::Error for a table that takes no import.
    static CsvBook bookFor(TdataMod& data, dw::Table* table);

    // Told the bytes read so far and the file's size, at most every few tens of milliseconds; false
    // cancels the import.
    void setProgressObserver(std::function<bool(qint64, qint64)> observer)
    {
        progress_ = std::move(observer);
    }

    const CsvBook& book() const { return book_; }

    // The header and the first `rows` rows, with what each column fills in. Never throws: what keeps
    // the file from being imported is told in `error`.
    Preview preview(const QString& path, int rows = 20);
    // Imports the whole file. Throws dw::Error when the tables cannot take an import now (a row being
    // edited, a table closed); what goes wrong with the file is told in the result.
    Result run(const QString& path);

private:
    QList<Column> matchColumns(const QStringList& header) const;
    QString noMatchingColumn(const QStringList& header) const;
    QString setRow(const QList<Column>& columns, const QStringList& values);

    CsvBook book_;
    std::function<bool(qint64, qint64)> progress_;
};

} // namespace books
