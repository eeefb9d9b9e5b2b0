// Backs up a program directory of about 200 MB, as dwbackup's Backup button does (consistent copies of the
// tables, Deflate level 9), and compresses the same files with Info-ZIP's "zip -9 -j" in the same run, so
// that the two times can be compared. The tables hold pictures that Deflate cannot shrink (photographs),
// pictures that it can (scanned bitmaps) and recipe texts.
//
//   backup_bench [megabytes] [working folder]
#include "BackupJobs.h"
#include "BackupMasks.h"
#include "BackupSettings.h"

#include "archive/FileMask.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TableFile.h"
#include "engine/TransactionScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

QTextStream out(stdout);

// Fills the buffer with uniformly random 32-bit words, which Deflate cannot shrink; the size is
// rounded down to a multiple of four so that fillRange writes whole words, e.g. 300,003 becomes
// 300,000.
QByteArray photograph(QRandomGenerator& random, int size)
{
    QByteArray bytes(size & ~3, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

// A scanned bitmap: smooth shades with a little noise, which Deflate shrinks to about a third.
QByteArray bitmap(QRandomGenerator& random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Each picture gets a row width between 600 and 999 bytes, so the shading repeats with a
    // different period in each picture.
    const int width = 600 + int(random.bounded(400));
    for (int i = 0; i < size; ++i) {
        const int x = i % width;
        const int y = i / width;
        // The top six bits follow the smooth gradient of column and row and the bottom two bits
        // are random, so each byte is near its neighbours but never exactly predictable.
        bytes[i] = char(((x / 3 + y / 2) & 0xfc) | int(random.bounded(4)));
    }
    return bytes;
}

// Builds `lines` lines, each a quantity from 1 to 12 followed by eight words picked from the
// sixteen below, so the text repeats a small vocabulary the way recipe text does.
QString recipe(QRandomGenerator& random, int lines)
{
    static const char* const words[] = {"cup",  "flour", "sugar", "butter",  "tsp",   "salt",
                                        "eggs", "milk",  "Bake",  "minutes", "until", "golden",
                                        "Stir", "in",    "the",   "onions"};
    QString text;
    for (int line = 0; line < lines; ++line) {
        text += QString::number(1 + random.bounded(12)) + QLatin1Char(' ');
        for (int w = 0; w < 8; ++w)
            text += QLatin1String(words[random.bounded(16)]) + QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    return text;
}

// Fills a table with rows of about `rowBytes` each until it holds about `bytes`.
void makeTable(const QString& directory, const QString& name, qint64 bytes, int rowBytes,
               QRandomGenerator& random, const std::function<QVariant(QRandomGenerator&, int)>& payload,
               dw::FieldType payloadType)
{
    dw::TableDef def;
    def.name = name;
    def.fields = {{QStringLiteral("ID"), dw::FieldType::Number, 1},
                  {QStringLiteral("Description"), dw::FieldType::Alpha, 40},
                  {QStringLiteral("Payload"), payloadType, 10}};
    // One index is declared so that TableFile::create builds the same kind of keyed table the
    // program uses.
    def.indexes = {{QString(), 0, {1}}};
    dw::TableFile::create(directory, def);
    dw::Table table(def);
    table.setDirectory(directory);
    table.open();
    // All rows are written inside one transaction, which is committed only after the last one has
    // been posted.
    dw::TransactionScope scope({&table});
    qint64 written = 0;
    // `written` adds up the requested payload sizes rather than bytes on disk, so memo tables end
    // up a different size from `bytes`. For example, a 3,000-byte request becomes a 50-line
    // recipe.
    for (int id = 1; written < bytes; ++id) {
        // Sizes run from half of `rowBytes` up to one and a half times it. For 300,000 that is
        // 150,000 to 449,999 bytes, which averages about `rowBytes`.
        const int size = rowBytes / 2 + int(random.bounded(rowBytes));
        table.append();
        table.field(0)->setAsFloat(id);
        table.field(1)->setAsString(QStringLiteral("Row %1 of %2").arg(id).arg(name));
        table.field(2)->setValue(payload(random, size));
        table.post();
        written += size;
    }
    scope.commit();
    table.close();
}

// Returns the wall-clock time of `work` in seconds, measured in nanoseconds so that short runs are
// not rounded to zero.
double seconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The first argument is the size in megabytes. It defaults to 200, and text that is not a
    // number gives 0, which creates only the six small tables.
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 200;
    // QTemporaryDir replaces the XXXXXX with a unique name and removes the whole folder, archives
    // included, when main returns.
    QTemporaryDir root(
        argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("backup_bench-XXXXXX"))
                 : QDir::tempPath() + QStringLiteral("/backup_bench-XXXXXX"));
    const QString program = root.filePath(QStringLiteral("Dwell"));
    const QString output = root.filePath(QStringLiteral("out"));
    QDir().mkpath(program);
    QDir().mkpath(output);
    // Points the engine at a settings file inside the temporary folder before any table is
    // created.
    qputenv("DWELL_ENGINE_CONFIG", root.filePath(QStringLiteral("engine.ini")).toLocal8Bit());

    out << "Preparing a program directory of about " << megabytes << " MB in " << root.path() << Qt::endl;
    // A fixed seed gives the same tables in every run, so times from different runs compare like
    // for like.
    QRandomGenerator random(2004);
    // For the default 200 MB this is 209,715,200 bytes. The shares below (55, 25, 12 and 8
    // percent) add up to all of it, and the six small tables add about 1.2 MB on top.
    const qint64 total = megabytes << 20;
    const auto photos = [](QRandomGenerator& r, int size) { return QVariant(photograph(r, size)); };
    const auto scans = [](QRandomGenerator& r, int size) { return QVariant(bitmap(r, size)); };
    const auto texts = [](QRandomGenerator& r, int size) { return QVariant(recipe(r, size / 60)); };
    makeTable(program, QStringLiteral("HomeInvPic.DB"), total * 55 / 100, 300000, random, photos,
              dw::FieldType::Blob);
    makeTable(program, QStringLiteral("Homeinv.DB"), total * 25 / 100, 200000, random, scans,
              dw::FieldType::Blob);
    makeTable(program, QStringLiteral("cbook.DB"), total * 12 / 100, 3000, random, texts,
              dw::FieldType::Memo);
    makeTable(program, QStringLiteral("Cbooki.db"), total * 8 / 100, 600, random, texts, dw::FieldType::Memo);
    for (const char* name : {"Account.DB", "Addr.DB", "Category.DB", "Options.DB", "rooms.db", "Vehicle.db"})
        makeTable(program, QString::fromLatin1(name), 200000, 500, random, texts, dw::FieldType::Memo);

    // The files the backup masks take, which zip gets too.
    QStringList files;
    qint64 inputBytes = 0;
    // Files are taken in name order. A file is kept when at least one backup mask matches it and
    // no journal mask does, so zip is given exactly the set the backup archives.
    for (const QFileInfo& info : QDir(program).entryInfoList(QDir::Files, QDir::Name)) {
        bool taken = false;
        for (const QString& mask : dwbackup::backupMasks())
            taken = taken || dw::matchesMask(info.fileName(), mask);
        if (taken && !dw::matchesAnyMask(info.fileName(), dwbackup::journalMasks())) {
            files << info.absoluteFilePath();
            inputBytes += info.size();
        }
    }
    const double inputMB = double(inputBytes) / (1 << 20);
    out << files.size() << " table files, " << QString::number(inputMB, 'f', 1) << " MB" << Qt::endl;
    for (const QString& file : files) { // both start from the page cache
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        // Reads each file in 1 MB chunks until read returns nothing and throws the data away.
        while (!f.read(1 << 20).isEmpty()) {
        }
    }

    dwbackup::setProgramDirectory(program);
    const QString ours = output + QStringLiteral("/dwbackup.zip");
    const QString theirs = output + QStringLiteral("/zip.zip");
    double bestOurs = 1e9, bestZip = 1e9;
    qint64 oursSize = 0, zipSize = 0;
    // Runs two rounds and keeps the best time of each tool, so that a slow first round, such as
    // one spent on warm-up, does not decide the result.
    for (int round = 1; round <= 2; ++round) {
        // The old archive is removed because zip adds to an existing archive instead of replacing
        // it.
        QFile::remove(theirs);
        const double zipTime = seconds([&] {
            QProcess zip;
            // -9 asks for the strongest Deflate level, -j stores bare file names without folders,
            // and -q silences progress output.
            zip.start(QStringLiteral("zip"),
                      QStringList{QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), theirs} +
                          files);
            // With -1 the wait has no time limit. A failing zip is reported, but its time and size
            // are still recorded.
            zip.waitForFinished(-1);
            if (zip.exitCode() != 0)
                out << "zip failed: " << zip.readAllStandardError() << Qt::endl;
        });
        zipSize = QFileInfo(theirs).size();
        QFile::remove(ours);
        // The timed span covers setting up the archiver as well as writing the archive.
        const double ourTime = seconds([&] {
            dw::Archiver archiver;
            dwbackup::prepareArchiver(archiver);
            dwbackup::backUpTables(archiver, ours);
        });
        oursSize = QFileInfo(ours).size();
        // The throughput is input megabytes divided by seconds. For example, 200 MB in 2.5 s
        // prints 80.0 MB/s.
        out << "round " << round << ": dwbackup " << QString::number(ourTime, 'f', 2) << " s ("
            << QString::number(inputMB / ourTime, 'f', 1) << " MB/s), zip -9 -j "
            << QString::number(zipTime, 'f', 2) << " s (" << QString::number(inputMB / zipTime, 'f', 1)
            << " MB/s)" << Qt::endl;
        bestOurs = std::min(bestOurs, ourTime);
        bestZip = std::min(bestZip, zipTime);
    }
    out << Qt::endl
        << "input            " << QString::number(inputMB, 'f', 1) << " MB in " << files.size() << " files"
        << Qt::endl
        << "dwbackup         " << QString::number(bestOurs, 'f', 2) << " s  "
        << QString::number(inputMB / bestOurs, 'f', 1) << " MB/s  archive "
        << QString::number(double(oursSize) / (1 << 20), 'f', 1) << " MB" << Qt::endl
        << "zip -9 -j        " << QString::number(bestZip, 'f', 2) << " s  "
        << QString::number(inputMB / bestZip, 'f', 1) << " MB/s  archive "
        << QString::number(double(zipSize) / (1 << 20), 'f', 1) << " MB" << Qt::endl
        << "time ratio       " << QString::number(bestOurs / bestZip, 'f', 2) << " (target: at most 1.20)"
        << Qt::endl;
    return 0;
}
