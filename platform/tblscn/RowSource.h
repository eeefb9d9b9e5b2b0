#pragma once

#include "engine/TableDef.h"

#include <QVariantList>

#include <functional>

namespace dw::scan {

// Reads the rows of a table file, each as the values of the given source fields (a field whose column
// is missing reads as empty); a sound file in row order. On a damaged file it reads what it can: when a
// part of the file cannot be read it looks for the first row after that part that can, and goes on
// from there; then it searches the file's pages for the rows that its b-tree no longer reaches, so
// that a bad page costs only the rows stored in it.
class RowSource
{
public:
    struct Counts
    {
        qint64 read = 0;
        bool skippedDamage = false;
    };

    // `columns`: the columns the file's rows table has (to leave missing ones empty).
    RowSource(const QString& path, const QList<FieldDef>& fields, const QStringList& columns, bool damaged);

    // The number of rows, or -1 when the file is too damaged to count them.
    qint64 estimatedCount() const;

    // Calls `row` with the row id and the values of every row that can be read; `row` returns false to
    // stop. Throws dw::Error on a failure of a sound file.
    Counts read(const std::function<bool(qint64 rowId, const QVariantList& values)>& row) const;

private:
    void readThroughStorage(Counts& counts,
                            const std::function<bool(qint64 rowId, const QVariantList& values)>& row) const;

    QString path_;
    QList<FieldDef> fields_;
    QStringList columns_;
    bool damaged_;
};

} // namespace dw::scan
