#pragma once

#include "engine/TableDef.h"

#include <QStringList>

namespace dw::scan {

class ProgressReporter;
class SafetyFolder;

// Brings one table file in line with its definition: verifies it, creates it when it is missing,
// restructures it when its definition changed, rebuilds its layout, or repairs it when it is damaged
// (after the program agreed). What the user has to know about it ends up in `problems`.
class TableCheck
{
public:
    TableCheck(const QString& dataDirectory, SafetyFolder& safety, ProgressReporter& progress);

    // False when the run is to stop.
    bool run(int tableNumber, const TableDef& def, QStringList& problems);

private:
    QString dataDirectory_;
    SafetyFolder& safety_;
    ProgressReporter& progress_;
};

} // namespace dw::scan
