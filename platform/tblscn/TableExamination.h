#pragma once

#include "engine/TableDef.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace dw::scan {

// What a table file on disk is, measured against the definition it should have.
struct Inspection
{
    enum class Verdict {
        Matches,       // fields, types, widths and indexes as defined, and the file is sound
        Differs,       // its stored definition differs from the wanted one
        LayoutDiffers, // its definition matches, but its columns or indexes do not follow it
        Damaged,       // the storage cannot read it, or its own check finds faults
    };
    Verdict verdict = Verdict::Damaged;
    std::optional<TableDef> stored; // the definition kept in the file, when it can be read
    QStringList columns;            // the columns of its rows table, when they can be read
    QString detail;                 // what was found wrong
    // Damaged, yet read without fault by the storage and holding no row: a file whose creation was cut
    // short (empty, or without its stored definition), which nothing is lost by making anew.
    bool holdsNothing = false;
};

// Opens the file, runs the storage's own consistency check and compares the stored definition and
// the physical layout with `wanted`. Throws dw::Error when the file cannot be looked at for another
// reason than damage (another program holds it, no permission). The check of a large file takes a
// while; `whileWorking` is called now and then meanwhile.
Inspection inspectTable(const QString& path, const TableDef& wanted,
                        const std::function<void()>& whileWorking = {});

} // namespace dw::scan
