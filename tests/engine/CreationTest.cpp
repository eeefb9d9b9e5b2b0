// A table file appears under its name only once it is complete, and of two programs creating the same
// table at once one makes it and the other finds it, whatever case each spells its name in.
#include "ChildProcess.h"
#include "EngineFixture.h"

#include "base/Error.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace dw;
using namespace dw::test;

namespace {

// A program creating the tables T1.DB, T2.DB ... in a directory.
class Creator : public ChildProcess
{
public:
    Creator(const QString& directory, bool upper, int count, bool wait)
        : ChildProcess(QStringLiteral(CREATION_CHILD_PATH),
                       {directory, upper ? "upper" : "lower", QString::number(count), wait ? "wait" : "go"})
    {
    }
};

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
