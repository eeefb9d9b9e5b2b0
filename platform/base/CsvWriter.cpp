/*
 * Encodes fields into a byte buffer and hands it to the device on flush(), on destruction, or at
 * the end of a record once the buffer holds FlushAt bytes or more.
 */
#include "CsvWriter.h"

#include "Error.h"

#include <QIODevice>

namespace dw {

namespace {
constexpr qsizetype FlushAt = 256 * 1024;
}

CsvWriter::CsvWriter(QIODevice& device, bool byteOrderMark) : device_(device)
{
    buffer_.reserve(FlushAt + 4096);
    if (byteOrderMark)
        buffer_.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    try {
        flush();
    } catch (const Error&) {
    }
}

QByteArray CsvWriter::encoded(const QString& field)
{
    QByteArray bytes = field.toUtf8();
    bool quote = false;
    for (const char c : bytes)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    if (!quote)
        return bytes;
    // Each quotation mark is doubled inside the quotes: a"b,c is written as "a""b,c".
    bytes.replace("\"", "\"\"");
    bytes.prepend('"');
    bytes.append('"');
    return bytes;
}

void CsvWriter::addField(const QString& field)
{
    // The flag, not the buffer, tells whether a comma is due, so an empty first field still gets
    // its separator before the second.
    if (fieldsInRecord_)
        buffer_.append(',');
    buffer_.append(encoded(field));
    fieldsInRecord_ = true;
}

void CsvWriter::endRecord()
{
    buffer_.append("\r\n");
    fieldsInRecord_ = false;
    flushIfFull();
}

void CsvWriter::writeRecord(const QStringList& fields)
{
    for (const QString& field : fields)
        addField(field);
    endRecord();
}

void CsvWriter::flushIfFull()
{
    if (buffer_.size() >= FlushAt)
        flush();
}

void CsvWriter::flush()
{
    if (buffer_.isEmpty())
        return;
    // The buffer is emptied before the write, so bytes that a failed write refused are dropped and
    // not written again by a later flush or the destructor.
    const QByteArray pending = std::exchange(buffer_, QByteArray());
    buffer_.reserve(FlushAt + 4096);
    if (device_.write(pending) != pending.size())
        throw Error(QStringLiteral("Cannot write the file: %1").arg(device_.errorString()));
}

} // namespace dw
