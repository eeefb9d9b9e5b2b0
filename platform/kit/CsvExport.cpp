/*
 * Turns a table's rows into CSV text. write() emits a header of field names, then each row by
 * index through valueAt, converting every value with text(). writeFile() wraps write() in a
 * QSaveFile so the target is replaced only when the commit succeeds.
 */
#include "CsvExport.h"

#include "RichText.h"
#include "base/CsvReader.h"
#include "base/CsvWriter.h"
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDir>
#include <QSaveFile>

namespace dw {

namespace {

// Formatted text kept in a blob field is UTF-8 text; a picture is not.
bool holdsText(const QByteArray& bytes)
{
    // Valid UTF-8 with no control character except tab, line feed or carriage return counts as
    // text; any other bytes leave the cell empty.
    if (!isValidUtf8(bytes))
        return false;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

} // namespace

QString CsvExport::text(const Field* field, const QVariant& value)
{
    // A null value of any type becomes an empty cell.
    if (value.isNull())
        return {};
    switch (field->type()) {
    case FieldType::Alpha:
        return value.toString();
    case FieldType::Memo:
        return richtext::plainText(value.toString());
    case FieldType::Blob: {
        const QByteArray bytes = value.toByteArray();
        return holdsText(bytes) ? richtext::plainText(QString::fromUtf8(bytes)) : QString();
    }
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::Number:
    case FieldType::Money:
        // Fifteen significant digits in 'g' form, so 1234.5 gives "1234.5", with a point and no
        // grouping.
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Short:
        return QString::number(value.toInt());
    case FieldType::Logical:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return value.toString();
}

qint64 CsvExport::write(QIODevice& device)
{
    CsvWriter out(device);
    const QVector<Field*>& fields = table_.fields();
    for (const Field* field : fields)
        out.addField(field->fieldName());
    out.endRecord();
    // The row count is read once, and rows are addressed by index so the table's cursor never
    // moves.
    const int rows = table_.recordCount();
    for (int row = 0; row < rows; ++row) {
        for (const Field* field : fields)
            out.addField(text(field, table_.valueAt(row, field->index())));
        out.endRecord();
    }
    out.flush();
    return rows;
}

qint64 CsvExport::writeFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(shown, file.errorString()));
    qint64 rows = 0;
    try {
        rows = write(file);
    } catch (const Error& e) {
        // Discards the temporary file so that an existing file at path stays as it was.
        file.cancelWriting();
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(shown, e.message()));
    }
    if (!file.commit())
        throw Error(QStringLiteral("Cannot write file %1: %2").arg(shown, file.errorString()));
    return rows;
}

} // namespace dw
