#pragma once

#include "TableDef.h"

#include <QString>

namespace dw {

// Builds a new, empty table file under a hidden name of its own in the data directory and puts it in
// place under the table's name only once it is complete, so that a program killed midway never leaves
// a half-made file under a table's name. While the builder lives its file is locked, which tells the
// file of a creation in progress from one that a killed program left behind.
class TableFileBuilder
{
public:
    TableFileBuilder(const QString& directory, const TableDef& def); // builds the file; throws on failure
    ~TableFileBuilder(); // removes the file unless it was put in place
    TableFileBuilder(const TableFileBuilder&) = delete;
    TableFileBuilder& operator=(const TableFileBuilder&) = delete;

    // Gives the file the name `target` unless a file of that name exists already: then false, and that
    // file stays as it is.
    bool placeIfAbsent(const QString& target);
    // Puts the file in the place of `target`, whatever is there (a file the caller holds for no table).
    void replace(const QString& target);

    // Removes the files that builders of killed programs left in `directory`.
    static void removeLeftovers(const QString& directory);

    static QString namePrefix() { return QStringLiteral(".dwnew-"); }

private:
    void finish();

    QString path_;
    int fd_ = -1;
};

} // namespace dw
