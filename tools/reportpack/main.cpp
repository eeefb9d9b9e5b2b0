// Packs the report layouts and the data dictionary supplied with the program into the report
// repository's tables in the program directory. Run by the build:
//   reportpack --layouts <folder of *.json> --dictionary <dictionary.json> --out <program directory>
// and once, to start a dictionary of the program's tables:
//   reportpack --write-default-dictionary <file>
#include "ReportPacker.h"
#include "base/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto option = [&args](const char* name) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    try {
        using namespace dw::reportpack;
        if (const QString path = option("--write-default-dictionary"); !path.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(dictionaryJson(defaultDictionary())) < 0)
                throw dw::Error(QStringLiteral("Cannot write %1").arg(path));
            return 0;
        }
        const QString layouts = option("--layouts"), dictionary = option("--dictionary"),
                      out = option("--out");
        if (layouts.isEmpty() || dictionary.isEmpty() || out.isEmpty()) {
            std::fprintf(stderr, "usage: reportpack --layouts DIR --dictionary FILE --out DIR\n"
                                 "       reportpack --write-default-dictionary FILE\n");
            return 2;
        }
        pack(readLayouts(layouts), readDictionary(dictionary), out);
        return 0;
    } catch (const dw::Error& e) {
        std::fprintf(stderr, "reportpack: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
}
