#pragma once

#include <QString>
#include <QVariant>

class QIODevice;

namespace dw {

class Field;
class Table;

// Writes the rows of a table's view (its master link, filter and order as a grid shows them) as a
// CSV file: a header row of the table's field names, then every field of each row, whether or not a
// grid shows it. Values are written so that a spreadsheet reads them and the CSV import takes them
// back: dates as YYYY-MM-DD, numbers with a point and without grouping, logical fields as True or
// False, formatted text as plain text. Pictures and other binary values are left empty; their column
// stays, so that every file of one table has the same columns.
//
// The rows are read one by one through the table's view without moving its cursor, so a grid on the
// table keeps its current row. A row being edited is written with its pending values; a new row not
// yet posted is not written.
class CsvExport
{
public:
    explicit CsvExport(Table& table) : table_(table) {}

    // Writes to a device; returns the number of rows written. Throws dw::Error when the device fails.
    qint64 write(QIODevice& device);
    // Writes the file through a temporary file that replaces `path` only once it is complete, so a
    // failure never leaves half a file in place of an existing one. Throws dw::Error naming the file.
    qint64 writeFile(const QString& path);

    // The text a value of a field takes in the file.
    static QString text(const Field* field, const QVariant& value);

private:
    Table& table_;
};

} // namespace dw
