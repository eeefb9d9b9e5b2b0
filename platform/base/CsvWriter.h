#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace dw {

// Writes comma-separated values as RFC 4180 has them: records ended by CR LF, a field quoted when it
// holds a comma, a quotation mark, CR or LF, and a quotation mark inside a quoted field doubled.
//
// The text is UTF-8 and begins with a byte order mark by default: without it, the spreadsheet that
// most households open such files with reads them in the system's ANSI code page and garbles every
// accented letter, while the other spreadsheets and our own reader simply drop the mark.
//
// Output is gathered in a buffer and handed to the device in large pieces; a device that refuses to
// take it throws dw::Error.
class CsvWriter
{
public:
    explicit CsvWriter(QIODevice& device, bool byteOrderMark = true);
    ~CsvWriter(); // flushes without throwing; call flush() to learn of a failure
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void writeRecord(const QStringList& fields);
    // A record field by field: addField for each, then endRecord.
    void addField(const QString& field);
    void endRecord();
    void flush();

    // The field as it is written into a record.
    static QByteArray encoded(const QString& field);

private:
    void flushIfFull();

    QIODevice& device_;
    QByteArray buffer_;
    bool fieldsInRecord_ = false;
};

} // namespace dw
