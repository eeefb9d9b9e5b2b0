#pragma once

#include "engine/TableDef.h"

#include <QStringList>
#include <QVariantList>

namespace dw::test {

// Writes rows into a table file through the engine (values in field order; null leaves a field empty).
void writeRows(const QString& directory, const TableDef& def, const QList<QVariantList>& rows);
// Every row of a table file through the engine, each as a text of its values ("1|Ann|" and the like),
// sorted, so that tests compare contents without regard to order.
QStringList rowTexts(const QString& directory, const TableDef& def);
QString rowText(const QVariantList& values);

} // namespace dw::test
