#pragma once

#include "engine/TableDef.h"

#include <QStringList>

namespace dw::scan {

class ProgressReporter;
class SafetyFolder;

// Rebuilds one table file under a definition: every row that can be read is carried over, fields
// matched by name without regard to case, values converted to the new types and widths. The new file
// is built beside the safety copies and put in place of the old one only when it is complete; the old
// file stays in the safety folder. Rows whose key is already taken under the new definition go to a
// table of the same name in the safety folder's "set aside" folder. While it works, no other program
// may have the table open.
class TableRebuilder
{
public:
    struct Source
    {
        QString path;           // the existing table file
        QList<FieldDef> fields; // the fields its rows hold, as far as they are known
        QStringList columns;    // the columns its rows table has
        bool damaged = false;   // read what can be read, skipping damaged parts
    };

    struct Result
    {
        bool completed = false; // false when the run was stopped; then nothing changed
        qint64 rowsRead = 0;
        qint64 rowsKept = 0;
        qint64 valuesLost = 0; // values the new field type cannot hold; left empty
        qint64 rowsSetAside = 0;
        QStringList setAsideKeys; // the keys of the first rows set aside
        bool skippedDamage = false;
    };

    TableRebuilder(const QString& dataDirectory, const TableDef& target, SafetyFolder& safety,
                   ProgressReporter& progress);

    Result rebuild(const Source& source);

private:
    QString dataDirectory_;
    TableDef target_;
    SafetyFolder& safety_;
    ProgressReporter& progress_;
};

} // namespace dw::scan
