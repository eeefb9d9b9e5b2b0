// Keeps posting to a table, as DWELL does while the user works, until it is stopped: each round adds a row
// with a picture, replaces the picture of another row and, past a few dozen rows, deletes one, so pages
// all over the file change. Prints "ready" once the first row is posted.
// Given two tables, it instead commits a small row to both at once, round after round, through one
// transaction scope, as bulk work spanning tables does (each commit makes and removes a super-journal).
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"
#include "engine/TransactionScope.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: table_writer DIRECTORY TABLE [SECOND_TABLE]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    dw::TableDef def;
    def.name = QString::fromLocal8Bit(argv[2]);
    def.fields = {{QStringLiteral("InvID"), dw::FieldType::Number, 1},
                  {QStringLiteral("Item"), dw::FieldType::Alpha, 40},
                  {QStringLiteral("Picture"), dw::FieldType::Blob, 10}};
    def.indexes = {{QString(), 0, {1}}};
    try {
        if (!dw::TableFile::exists(directory, def.name))
            dw::TableFile::create(directory, def);
        dw::Table table(def);
        table.setDirectory(directory);
        table.open();
        if (argc > 3) {
            dw::TableDef secondDef = def;
            secondDef.name = QString::fromLocal8Bit(argv[3]);
            if (!dw::TableFile::exists(directory, secondDef.name))
                dw::TableFile::create(directory, secondDef);
            dw::Table second(secondDef);
            second.setDirectory(directory);
            second.open();
            for (int id = 1;; ++id) {
                dw::TransactionScope scope({&table, &second});
                for (dw::Table* t : {&table, &second}) {
                    t->append();
                    t->field(0)->setAsFloat(id);
                    t->field(1)->setAsString(QStringLiteral("Item %1").arg(id));
                    t->post();
                }
                scope.commit();
                if (id == 1) {
                    std::printf("ready\n");
                    std::fflush(stdout);
                }
            }
        }
        QRandomGenerator random(42);
        const auto picture = [&random] {
            QByteArray bytes(200000 + int(random.bounded(600000)), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random.bounded(256));
            return bytes;
        };
        for (int id = 1;; ++id) {
            table.append();
            table.field(0)->setAsFloat(id);
            table.field(1)->setAsString(QStringLiteral("Item %1").arg(id));
            table.field(2)->setAsBytes(picture());
            table.post();
            if (id == 1) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
            table.setRecNo(1 + int(random.bounded(table.recordCount())));
            table.edit();
            table.field(2)->setAsBytes(picture());
            table.post();
            if (table.recordCount() > 40) {
                table.setRecNo(1 + int(random.bounded(table.recordCount())));
                table.deleteRecord();
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "table_writer: %s\n", e.what());
        return 1;
    }
}
