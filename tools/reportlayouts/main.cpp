// Writes the supplied report layouts as the JSON files under reports/ that the build packs into the
// report repository: `reportlayouts <folder>`. The layouts are drawn here in code so that their
// geometry is computed (label sheets in exact fractions of an inch) and stays consistent; the
// files it writes are what the program ships and what a user may change in the designer.
#include "LayoutKit.h"
#include "report/model/ReportJson.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: reportlayouts <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    dw::layouts::Layouts layouts;
    dw::layouts::addInventoryLayouts(layouts);
    dw::layouts::addRecordLayouts(layouts);
    dw::layouts::addCookBookLayouts(layouts);
    dw::layouts::addAddressLayouts(layouts);
    for (const auto& [name, report] : layouts) {
        QFile file(folder.filePath(name + QStringLiteral(".json")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(dw::report::ReportJson::write(report)) < 0) {
            QTextStream(stderr) << "cannot write " << file.fileName() << "\n";
            return 1;
        }
    }
    QTextStream(stdout) << layouts.size() << " layouts written\n";
    return 0;
}
