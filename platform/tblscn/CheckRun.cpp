#include "CheckRun.h"

#include "ProgressReporter.h"
#include "SafetyFolder.h"
#include "TableCheck.h"
#include "engine/TableFileBuilder.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace dw::scan {

namespace {
QString joined(const QStringList& problems)
{
    QString text = problems.join(QStringLiteral(" "));
    // The error text is a length-prefixed string of at most 255 characters.
    if (text.size() > ErrorTextCapacity)
        text = text.left(ErrorTextCapacity - 3) + QStringLiteral("...");
    return text;
}
} // namespace

CheckRun::CheckRun(const QString& dataDirectory, ProgressCallback callback)
    : dataDirectory_(dataDirectory), callback_(callback)
{
}

QString CheckRun::run(const QList<Table>& tables)
{
    if (!QFileInfo(dataDirectory_).isDir())
        return QStringLiteral("The data directory %1 does not exist.")
            .arg(QDir::toNativeSeparators(dataDirectory_));

    // What runs killed midway left: half-made tables and partial copies of tables being converted.
    TableFileBuilder::removeLeftovers(dataDirectory_);
    SafetyFolder::removeUnfinished(dataDirectory_);

    ProgressReporter progress(callback_, int(tables.size()));
    SafetyFolder safety(dataDirectory_);
    TableCheck check(dataDirectory_, safety, progress);
    QStringList problems;
    bool definitionFailed = false;

    progress.start();
    for (int i = 0; i < tables.size() && !progress.stopped(); ++i) {
        try {
            const TableDef def = tables[i].definition();
            if (!check.run(i + 1, def, problems))
                break;
        } catch (const DefinitionError& e) {
            problems << e.message();
            definitionFailed = true;
            break;
        } catch (const Error& e) {
            problems << QStringLiteral("%1: %2").arg(tables[i].name, e.message());
        } catch (const std::exception& e) {
            problems << QStringLiteral("%1: %2").arg(tables[i].name, QString::fromLocal8Bit(e.what()));
        }
    }
    progress.finish();

    // A run that did not reach its end has not checked every table, so it must not count as done.
    if (progress.stopped())
        problems.prepend(QStringLiteral("The table check was stopped before it reached every table; it runs "
                                        "again at the next start."));
    else if (definitionFailed)
        problems.prepend(QStringLiteral("The table check stopped:"));
    return joined(problems);
}

} // namespace dw::scan
