// Two programs posting to one table without pause, each post durable on disk, for a minute (or the
// number of seconds given): prints the posts per second of each and the longest single post, which
// includes the wait for the other program's lock. Both must keep going; a post that fails ends the run.
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace dw;

namespace {

TableDef itemsDef()
{
    TableDef def;
    def.name = QStringLiteral("Items.db");
    def.fields = {
        {"ItemID", FieldType::Number, 1}, {"Item", FieldType::Alpha, 40}, {"Notes", FieldType::Memo, 10}};
    def.indexes = {{QString(), 0, {1}}};
    return def;
}

// One writer: adds rows and edits earlier ones, as a user entering items does; prints its figures.
int write(const QString& directory, int firstId, double seconds)
{
    Table table(itemsDef());
    table.setDirectory(directory);
    QElapsedTimer run;
    run.start();
    int posts = 0;
    double longestMs = 0;
    try {
        table.open();
        for (int id = firstId; run.elapsed() < seconds * 1000; ++id) {
            QElapsedTimer post;
            post.start();
            if (id % 4 == 0 && table.recordCount() > 0) {
                table.setRecNo(1 + id % table.recordCount());
                table.edit();
                table.fieldByName("Notes")->setAsString(QStringLiteral("edited by %1").arg(firstId));
            } else {
                table.append();
                table.fieldByName("ItemID")->setAsInteger(id);
                table.fieldByName("Item")->setAsString(QStringLiteral("Item %1").arg(id));
                table.fieldByName("Notes")->setAsString(QString(500, QLatin1Char('n')));
            }
            table.post();
            longestMs = std::max(longestMs, double(post.nsecsElapsed()) / 1e6);
            ++posts;
        }
    } catch (const Error& e) {
        std::printf("writer %d failed after %d posts: %s\n", firstId, posts, qPrintable(e.message()));
        return 1;
    }
    std::printf("writer %d: %d posts in %.0f s = %.1f posts/s, longest post (with waiting) %.1f ms\n",
                firstId, posts, seconds, posts / seconds, longestMs);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--writer"))
        return write(args.value(2), args.value(3).toInt(), args.value(4).toDouble());

    const double seconds = args.size() > 1 ? args.value(1).toDouble() : 60;
    QTemporaryDir dir;
    TableFile::create(dir.path(), itemsDef());
    QList<QProcess*> writers;
    for (int firstId : {1'000'000, 2'000'000}) {
        auto* writer = new QProcess(&app);
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        writer->start(QCoreApplication::applicationFilePath(),
                      {"--writer", dir.path(), QString::number(firstId), QString::number(seconds)});
        writers << writer;
    }
    int failed = 0;
    for (QProcess* writer : writers) {
        writer->waitForFinished(int(seconds * 1000) + 60000);
        failed += writer->exitCode() != 0 || writer->exitStatus() != QProcess::NormalExit;
    }
    std::printf("two writers for %.0f s: %s\n", seconds, failed ? "a writer failed" : "both kept going");
    return failed ? 1 : 0;
}
