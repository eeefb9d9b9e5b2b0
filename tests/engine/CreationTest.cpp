// A table file appears under its name only once it is complete, and of two programs creating the same
// table at once one makes it and the other finds it, whatever case each spells its name in.
#include "EngineFixture.h"

#include "base/Error.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace dw;
using namespace dw::test;

namespace {

// A program creating the tables T1.DB, T2.DB ... in a directory.
class Creator
{
public:
    Creator(const QString& directory, bool upper, int count, bool wait)
    {
        process.setProgram(QStringLiteral(CREATION_CHILD_PATH));
        process.setArguments(
            {directory, upper ? "upper" : "lower", QString::number(count), wait ? "wait" : "go"});
        process.start();
    }
    ~Creator()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString readLine()
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(20000))
                return {};
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    QProcess process;
};

QString integrity(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    QString result = sqlite3_step(st) == SQLITE_ROW
                         ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                         : QStringLiteral("no answer");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

// The table files of the directory, each with what is wrong with it (nothing: empty).
QMap<QString, std::string> tableFiles(const QString& directory)
{
    QMap<QString, std::string> out;
    const QDir dir(directory);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QString problem;
        try {
            if (!TableFile::readDefinition(dir.filePath(name)).sameStructure(peopleDef()))
                problem = QStringLiteral("other definition");
            else if (integrity(dir.filePath(name)) != QLatin1String("ok"))
                problem = integrity(dir.filePath(name));
        } catch (const Error& e) {
            problem = e.message();
        }
        out.insert(name, problem.toStdString());
    }
    return out;
}

TEST(CreationTest, TwoProgramsCreatingTheSameTablesLeaveOneSoundFileOfEach)
{
    constexpr int Rounds = 4;
    constexpr int Tables = 40;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        // In every other round one spells the names in capitals and the other in small letters: one
        // table all the same.
        Creator first(dir.path(), true, Tables, true);
        Creator second(dir.path(), round % 2 == 0, Tables, true);
        QStringList said;
        for (int n = 1; n <= Tables; ++n) {
            // Both start on the same table at the same moment.
            first.process.write("\n");
            second.process.write("\n");
            for (Creator* creator : {&first, &second}) {
                EXPECT_EQ(creator->readLine(), QStringLiteral("creating %1").arg(n));
                said << creator->readLine();
            }
        }

        const QMap<QString, std::string> files = tableFiles(dir.path());
        EXPECT_EQ(files.size(), Tables) << files.keys().join(' ').toStdString();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(it.value(), "") << it.key().toStdString();
        for (int n = 1; n <= Tables; ++n)
            EXPECT_EQ(said.count(QStringLiteral("created %1").arg(n)), 1) << said.join('\n').toStdString();
    }
}

TEST(CreationTest, AProgramKilledWhileCreatingLeavesNoHalfMadeTable)
{
    constexpr int Rounds = 25;
    constexpr int Tables = 200;
    QRandomGenerator random(7);
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        Creator creator(dir.path(), true, Tables, false);
        const QString killAt = QStringLiteral("creating %1").arg(2 + random.bounded(Tables / 4));
        QString line;
        do
            line = creator.readLine();
        while (!line.isEmpty() && line != killAt);
        ASSERT_EQ(line, killAt);
        creator.process.kill();
        creator.process.waitForFinished(5000);

        // Every file under a table's name is a whole table; a journal is the mark of one that is not.
        const QMap<QString, std::string> files = tableFiles(dir.path());
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!it.key().startsWith('.')) {
                EXPECT_EQ(it.value(), "") << it.key().toStdString();
                EXPECT_FALSE(it.key().endsWith("-journal")) << it.key().toStdString();
            }
        }
    }
}

} // namespace
