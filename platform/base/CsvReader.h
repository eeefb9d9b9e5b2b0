#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace dw {

// Reads comma-separated values record by record from a device, as RFC 4180 has them and as
// spreadsheets write them: fields in quotation marks may hold commas, line breaks and doubled
// quotation marks; records end with CR LF, LF or CR; a byte order mark at the start is dropped; an
// empty line between records is skipped. The text must be UTF-8.
//
// The file is streamed: only the record being read is held, and no field may grow past a limit, so a
// file of any size, however damaged, is read in bounded memory and time. Anything that is not well
// formed throws dw::Error whose text names the line: a quoted field that is never closed, a quotation
// mark inside a field that does not begin with one, text after a closing quotation mark, a field or a
// record too long, bytes that are not UTF-8, or a failing device.
class CsvReader
{
public:
    static constexpr qsizetype DefaultMaxFieldBytes = 1024 * 1024;
    static constexpr qsizetype DefaultMaxRecordBytes = 8 * 1024 * 1024;
    static constexpr int DefaultMaxFields = 4096;

    explicit CsvReader(QIODevice& device);
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    void setMaxFieldBytes(qsizetype bytes) { maxFieldBytes_ = bytes; }
    void setMaxRecordBytes(qsizetype bytes) { maxRecordBytes_ = bytes; }
    void setMaxFields(int fields) { maxFields_ = fields; }

    // The next record's fields; false at the end of the file.
    bool readRecord(QStringList& fields);
    // The line (1-based) on which the record read last begins.
    qint64 recordLine() const { return recordLine_; }
    // Bytes taken from the device so far, for progress.
    qint64 bytesRead() const { return consumed_; }

private:
    int nextByte(); // -1 at the end
    int peekByte();
    void fill();
    [[noreturn]] void fail(qint64 line, const QString& what) const;
    void endField(QStringList& fields);

    QIODevice& device_;
    QByteArray chunk_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0;
    bool atEnd_ = false;
    bool started_ = false;
    qint64 line_ = 1;
    qint64 recordLine_ = 0;
    QByteArray field_;
    qsizetype maxFieldBytes_ = DefaultMaxFieldBytes;
    qsizetype maxRecordBytes_ = DefaultMaxRecordBytes;
    int maxFields_ = DefaultMaxFields;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const QByteArray& bytes);

} // namespace dw
