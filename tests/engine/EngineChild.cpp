// A second process for the engine's sharing tests: it opens the fixture tables and holds them, writes
// rows and reports each one whose post (or commit) has returned, or changes one row as another
// program would while the test holds it.
#include "EngineFixture.h"

#include "base/Error.h"
#include "engine/TransactionScope.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>

using namespace dw;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString command = args[1];
    const QString directory = args[2];
    Table people(test::peopleDef());
    people.setDirectory(directory);
    Table visits(test::visitsDef());
    visits.setDirectory(directory);
    QTextStream out(stdout);
    try {
        if (command == "hold") {
            people.setExclusive(args.value(3) == "exclusive");
            people.open();
            out << "ready" << Qt::endl;
            std::string line;
            std::getline(std::cin, line);
            return 0;
        }
        people.open();
        if (command == "names") {
            // What another program's view of the people shows now.
            QStringList names;
            for (people.first(); !people.eof(); people.next())
                names << people.fieldByName("Name")->asString();
            out << "names " << names.join(',') << Qt::endl;
            return 0;
        }
        if (command == "replace-last") {
            // The last person goes and a new one comes: the new row would take a freed row id.
            people.last();
            people.deleteRecord();
            people.append();
            people.fieldByName("Id")->setAsInteger(args.value(3).toInt());
            people.fieldByName("Name")->setAsString(args.value(4));
            people.post();
            out << "done" << Qt::endl;
            return 0;
        }
        if (command == "rename") {
            if (!people.findKey({args.value(3).toInt()}))
                return 3;
            people.edit();
            people.fieldByName("Name")->setAsString(args.value(4));
            people.post();
            out << "done" << Qt::endl;
            return 0;
        }
        const int start = args.value(3).toInt();
        const int count = args.value(4).toInt();
        if (command == "post") {
            for (int id = start; id < start + count; ++id) {
                people.append();
                people.fieldByName("Id")->setAsInteger(id);
                people.fieldByName("Notes")->setAsString(QString(2000, QLatin1Char('n')));
                people.post();
                out << "posted " << id << Qt::endl;
            }
            return 0;
        }
        if (command == "steady") {
            // Writes without pause, as an import does: the table is free only between two commits.
            const int batch = args.value(5).toInt();
            for (int first = start; first < start + count; first += batch) {
                TransactionScope scope({&people});
                for (int id = first; id < first + batch; ++id) {
                    people.append();
                    people.fieldByName("Id")->setAsInteger(id);
                    people.fieldByName("Notes")->setAsString(QString(500, QLatin1Char('s')));
                    people.post();
                }
                scope.commit();
                out << "committed " << (first + batch - 1) << Qt::endl;
            }
            return 0;
        }
        if (command == "bulk") {
            visits.open();
            const int batch = args.value(5).toInt();
            for (int first = start; first < start + count; first += batch) {
                TransactionScope scope({&people, &visits});
                for (int id = first; id < first + batch; ++id) {
                    people.append();
                    people.fieldByName("Id")->setAsInteger(id);
                    people.fieldByName("Notes")->setAsString(QString(500, QLatin1Char('b')));
                    people.post();
                    for (int d = 1; d <= 3; ++d) {
                        visits.append();
                        visits.fieldByName("PersonId")->setAsInteger(id);
                        visits.fieldByName("Day")->setAsDate(QDate(2020, 1, d));
                        visits.post();
                    }
                }
                scope.commit();
                out << "committed " << (first + batch - 1) << Qt::endl;
            }
            return 0;
        }
    } catch (const Error& e) {
        out << "error " << e.message() << Qt::endl;
        return 1;
    }
    return 2;
}
