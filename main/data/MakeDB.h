#pragma once

#include "engine/TableDef.h"
#include "tblscn/ScanProtocol.h"

#include <QList>
#include <QString>

#include <span>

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

// The table structure check. Hands the definitions above, in registration order, to the structure
// checker TBLSCN.DLL, which verifies each table file in the data directory and creates, restructures
// or repairs it as needed. `args` is passed on to the checker unchanged: the option (a boolean), the
// data directory (a counted text) and the progress callback (an address). The library is looked for in
// the directory that "DLLPath" of "\STRUCTURE CHECKER" names in the engine's configuration, then by its
// bare name: on the system's library path, then beside the program. Returns when every table is in
// line with its definition; otherwise throws dw::Error with the checker's error text.
void CheckTables(std::span<const scan::Arg> args);
// The same, with `programDirectory` taking the place of the program's own directory.
void CheckTables(std::span<const scan::Arg> args, const QString& programDirectory);

} // namespace dw::schema
