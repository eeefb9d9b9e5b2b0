// A second process for the table creation tests: creates a run of tables in a directory, saying
// before each one which it starts on; in step, it waits for a line on its standard input before each.
#include "EngineFixture.h"

#include "base/Error.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

using namespace dw;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString directory = args[1];
    const bool upper = args[2] == QLatin1String("upper");
    const int count = args[3].toInt();
    QTextStream out(stdout);
    const bool inStep = args[4] == QLatin1String("step");
    for (int n = 1; n <= count; ++n) {
        if (inStep) {
            std::string line;
            std::getline(std::cin, line);
        }
        TableDef def = test::peopleDef();
        def.name = upper ? QStringLiteral("T%1.DB").arg(n) : QStringLiteral("t%1.db").arg(n);
        out << "creating " << n << Qt::endl;
        try {
            TableFile::create(directory, def);
            out << "created " << n << Qt::endl;
        } catch (const Error& e) {
            out << "refused " << n << ' ' << e.message() << Qt::endl;
        }
    }
    return 0;
}
