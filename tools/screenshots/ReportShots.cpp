/*
 * Packs the supplied layouts and dictionary into the program directory's repository. Each layout
 * is then read back from the repository, laid out over the engine's data, and its first page is
 * saved as a PNG. The four reports in wholeReports are also exported as PDF files. An error in one
 * layout is logged and the others still run. An error while reading or packing ends the whole run.
 */
#include "ReportShots.h"

#include "EngineDataProvider.h"
#include "ReportPacker.h"
#include "ReportRepository.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "report/layout/Layouter.h"
#include "report/model/ReportJson.h"
#include "report/render/ReportExport.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

bool shootReports(const QString& folder, const QString& programDirectory)
{
    QTextStream err(stderr);
    const QString out = QDir(folder).filePath(QStringLiteral("reports"));
    // The result of mkpath is not checked. If it fails, each page save below fails and is
    // reported.
    QDir().mkpath(out);
    bool ok = true;
    try {
        const QList<dw::reportpack::Layout> layouts =
            dw::reportpack::readLayouts(QStringLiteral(DW_REPORT_LAYOUTS));
        dw::reportpack::pack(layouts, dw::reportpack::readDictionary(QStringLiteral(DW_REPORT_DICTIONARY)),
                             programDirectory);
        dw::reports::ReportRepository repository(programDirectory);
        dw::reports::EngineDataProvider data(programDirectory, dataMod);
        const QStringList wholeReports = {QStringLiteral("Address Label - 5160"),
                                          QStringLiteral("InventoryDetail"), QStringLiteral("Recipie"),
                                          QStringLiteral("Medical")};
        for (const auto& layout : layouts) {
            try {
                // The layout is read back from the repository, not from layout.bytes, so the image
                // shows what pack stored.
                const auto stored = repository.findLayout(layout.name);
                if (!stored)
                    throw dw::Error(QStringLiteral("not found in the repository"));
                const dw::report::Report report = dw::report::ReportJson::read(stored->layout);
                const auto document = dw::report::Layouter::layout(report, data);
                // Only page 0, the first page, is rendered to an image.
                const QImage page = dw::report::ReportExport::image(document, 0, 110);
                const QString path = QDir(out).filePath(layout.name + QStringLiteral(".png"));
                if (!page.save(path))
                    throw dw::Error(QStringLiteral("cannot write ") + path);
                err << "wrote " << path << " (" << document->pageCount() << " pages)" << Qt::endl;
                if (wholeReports.contains(layout.name))
                    dw::report::ReportExport::pdf(document,
                                                  QDir(out).filePath(layout.name + QStringLiteral(".pdf")));
            } catch (const dw::Error& e) {
                err << "report " << layout.name << ": " << e.message() << Qt::endl;
                // The failure is recorded but the loop continues with the next layout.
                ok = false;
            }
        }
    } catch (const dw::Error& e) {
        err << "reports: " << e.message() << Qt::endl;
        ok = false;
    }
    return ok;
}
