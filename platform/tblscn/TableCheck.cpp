#include "TableCheck.h"

#include "ProgressReporter.h"
#include "SafetyFolder.h"
#include "TableExamination.h"
#include "TableRebuilder.h"
#include "engine/TableFile.h"

#include <QFileInfo>

namespace dw::scan {

namespace {

// The fields a file's rows hold when its own definition cannot be read: those of the wanted
// definition whose columns are there, or, when not even the columns can be read, all of them in the
// order the storage lays them out.
QList<FieldDef> fieldsFromColumns(const TableDef& wanted, const QStringList& columns)
{
    if (columns.isEmpty())
        return wanted.fields;
    QList<FieldDef> fields;
    for (const FieldDef& f : wanted.fields)
        for (const QString& c : columns)
            if (c.compare(f.name, Qt::CaseInsensitive) == 0)
                fields << f;
    return fields;
}

QString describe(const QString& table, const TableRebuilder::Result& r, const QString& safetyFolder)
{
    QStringList notes;
    if (r.rowsSetAside > 0)
        notes << QStringLiteral(
                     "%1 row(s) whose key was already taken were set aside in \"%2/set aside\" (%3%4)")
                     .arg(r.rowsSetAside)
                     .arg(safetyFolder, r.setAsideKeys.join(QStringLiteral("; ")),
                          r.rowsSetAside > r.setAsideKeys.size() ? QStringLiteral("; ...") : QString());
    if (r.skippedDamage)
        notes << QStringLiteral("parts of the damaged file could not be read; %1 row(s) were saved")
                     .arg(r.rowsKept);
    if (r.valuesLost > 0)
        notes << QStringLiteral("%1 value(s) did not fit their new field and were left empty")
                     .arg(r.valuesLost);
    if (notes.isEmpty())
        return {};
    return QStringLiteral("%1: %2; the old table is kept in \"%3\".")
        .arg(table, notes.join(QStringLiteral("; ")), safetyFolder);
}

} // namespace

TableCheck::TableCheck(const QString& dataDirectory, SafetyFolder& safety, ProgressReporter& progress)
    : dataDirectory_(dataDirectory), safety_(safety), progress_(progress)
{
}

bool TableCheck::run(int tableNumber, const TableDef& def, QStringList& problems)
{
    if (!TableFile::exists(dataDirectory_, def.name)) {
        if (!progress_.report(ProgressKind::Create, tableNumber, def.name,
                              QStringLiteral("Creating the table")))
            return false;
        if (TableFile::createIfAbsent(dataDirectory_, def))
            return true;
        // Another program created it meanwhile; its file is checked like any other.
    }
    if (!progress_.report(ProgressKind::Verify, tableNumber, def.name, QStringLiteral("Checking the table")))
        return false;

    const QString path = TableFile::resolve(dataDirectory_, def.name);
    const Inspection found = inspectTable(path, def, [this] { progress_.keepPainted(); });
    TableRebuilder::Source source{path, {}, found.columns, false};
    switch (found.verdict) {
    case Inspection::Verdict::Matches:
        return true;
    case Inspection::Verdict::Differs:
        if (!progress_.report(ProgressKind::Modify, tableNumber, def.name,
                              QStringLiteral("Restructuring the table")))
            return false;
        source.fields = found.stored->fields;
        break;
    case Inspection::Verdict::LayoutDiffers:
        if (!progress_.report(ProgressKind::Redo, tableNumber, def.name,
                              QStringLiteral("Rebuilding the table")))
            return false;
        source.fields = found.stored->fields;
        break;
    case Inspection::Verdict::Damaged:
        if (found.holdsNothing) {
            // Nothing to lose, so nothing to ask: the file is what a creation cut short left behind.
            if (!progress_.report(ProgressKind::Create, tableNumber, def.name,
                                  QStringLiteral("Creating the table afresh: the file held no rows and was "
                                                 "not a complete table")))
                return false;
            const AccessLock exclusive(dataDirectory_, QFileInfo(path).fileName(), true);
            TableFile::recreate(path, def);
            return true;
        }
        // The callback asks the user; a No stops the run before anything is touched.
        if (!progress_.report(ProgressKind::Fix, tableNumber, def.name,
                              QStringLiteral("Repairing the table: %1").arg(found.detail)))
            return false;
        source.fields = found.stored ? found.stored->fields : fieldsFromColumns(def, found.columns);
        source.damaged = true;
        break;
    }

    TableRebuilder rebuilder(dataDirectory_, def, safety_, progress_);
    const TableRebuilder::Result result = rebuilder.rebuild(source);
    if (!result.completed)
        return false;
    const QString note = describe(def.name, result, safety_.relativePath());
    if (!note.isEmpty())
        problems << note;
    return true;
}

} // namespace dw::scan
