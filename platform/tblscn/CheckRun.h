#pragma once

#include "ScanProtocol.h"
#include "base/Error.h"
#include "engine/TableDef.h"

#include <QList>
#include <QString>

#include <functional>

namespace dw::scan {

// A definition that could not be received; it stops the run.
class DefinitionError : public Error
{
public:
    using Error::Error;
};

// One run over the registered tables, in their order: the opening record, each table brought in line
// with its definition, the closing record. Each table is handled on its own, so a table that fails
// leaves the others checked; a refused definition or a stop by the user ends the run.
class CheckRun
{
public:
    struct Table
    {
        QString name;
        std::function<TableDef()> definition; // asks the table's provider
    };

    CheckRun(const QString& dataDirectory, ProgressCallback callback);

    // The error text of the run: empty when every table is in line with its definition.
    QString run(const QList<Table>& tables);

private:
    QString dataDirectory_;
    ProgressCallback callback_;
};

} // namespace dw::scan
