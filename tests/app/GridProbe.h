#pragma once

// What a window test reads off a data grid: the column titles, fields and widths it was given, and the
// texts it shows.
#include "kit/DBGrid.h"
#include "kit/DBGridModel.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

namespace dw::test {

inline QStringList titles(const DBGrid* grid)
{
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

inline QStringList fieldsOf(const DBGrid* grid)
{
    QStringList out;
    for (const GridColumn& c : grid->gridModel()->columnSpecs())
        out << c.field;
    return out;
}

inline QList<int> widthsOf(const DBGrid* grid)
{
    QList<int> out;
    for (const GridColumn& c : grid->gridModel()->columnSpecs())
        out << c.widthChars;
    return out;
}

// The texts the grid shows in one column, top to bottom.
inline QStringList columnTexts(const DBGrid* grid, int column)
{
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, column).data().toString();
    return out;
}

} // namespace dw::test
