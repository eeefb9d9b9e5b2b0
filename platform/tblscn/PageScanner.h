#pragma once

#include "engine/TableDef.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace dw::scan {

// Reads rows straight from the pages of a damaged table file, without going through its b-tree:
// every page that is laid out as a leaf of a table holds cells, and every cell whose record has the
// shape of a row of the rows table (as many columns, each of the type its field stores) is a row. So
// rows are found even when the file header, the root page or the pages between them are lost; what
// is lost is only what was stored on the damaged pages themselves.
class PageScanner
{
public:
    // `columns`: the columns of the rows table in physical order; empty when they are not known, and
    // then the fields are taken as the columns.
    PageScanner(const QString& path, const QList<FieldDef>& fields, const QStringList& columns);

    // Calls `row` with the row id and the values of the fields for every row found, in the order of
    // the pages; `row` returns false to stop. Returns false when the file cannot be read at all.
    bool scan(const std::function<bool(qint64 rowId, const QVariantList& values)>& row) const;

private:
    QString path_;
    QList<FieldDef> fields_;
    QList<int> fieldOfColumn_; // for each column of a record, the field it holds; -1: none
};

} // namespace dw::scan
