// A second program for the window tests: it opens one table of a data directory, says "ready" and
// holds the table until a line arrives on its standard input.
#include "MakeDB.h"
#include "base/Error.h"
#include "engine/Table.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QTextStream out(stdout);
    try {
        dw::Table table(dw::schema::table(args[2]));
        table.setDirectory(args[1]);
        table.setTableName(args[2]);
        table.setExclusive(args.value(3) == QLatin1String("exclusive"));
        table.open();
        out << "ready" << Qt::endl;
        std::string line;
        std::getline(std::cin, line);
    } catch (const dw::Error& e) {
        out << "error " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
