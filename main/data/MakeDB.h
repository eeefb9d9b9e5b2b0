#pragma once

#include "engine/TableDef.h"

#include <QList>
#include <QString>

// The definitions of the thirty tables: names as registered with the structure checker, language
// drivers, fields in physical order with type codes and widths, the primary key and the secondary
// indexes with their names and numbers. The structure check and the data module both read these.
namespace dw::schema {

// In registration order.
const QList<TableDef>& allTables();

// The definition of a table by file name, matched without regard to case; throws when unknown.
const TableDef& table(const QString& fileName);

// Creates every table file of the schema that is missing in `directory`.
void createMissingTables(const QString& directory);

} // namespace dw::schema
