/*
 * Writes and reads rows through the engine's Table. writeRows appends and posts one record per
 * value list. rowTexts walks the table from first to eof, turns each row into text with rowText
 * and sorts the texts, so tests can compare rows while ignoring their order.
 */
#include "TableRows.h"

#include "engine/Field.h"
#include "engine/Table.h"

#include <QDate>

namespace dw::test {

QString rowText(const QVariantList& values)
{
    // Null gives an empty part, so a null last value leaves a trailing "|", as in "1|Ann|".
    // Doubles keep 15 significant digits, so 12.0 prints "12".
    QStringList parts;
    for (const QVariant& v : values) {
        if (v.isNull())
            parts << QString();
        else if (v.typeId() == QMetaType::Double)
            parts << QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::QDate)
            parts << v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::Bool)
            parts << (v.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
        else
            parts << v.toString();
    }
    return parts.join(QLatin1Char('|'));
}

void writeRows(const QString& directory, const TableDef& def, const QList<QVariantList>& rows)
{
    Table table(def);
    table.setDirectory(directory);
    table.open();
    for (const QVariantList& row : rows) {
        table.append();
        // Values go to fields by position, and fields past the end of the list are left as append
        // made them.
        for (int i = 0; i < row.size(); ++i)
            table.fields().at(i)->setValue(row[i]);
        table.post();
    }
}

QStringList rowTexts(const QString& directory, const TableDef& def)
{
    Table table(def);
    table.setDirectory(directory);
    table.open();
    QStringList out;
    for (table.first(); !table.eof(); table.next()) {
        QVariantList values;
        for (Field* f : table.fields())
            values << f->value();
        out << rowText(values);
    }
    out.sort();
    return out;
}

} // namespace dw::test
