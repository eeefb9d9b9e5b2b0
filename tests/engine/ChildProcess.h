#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace dw::test {

// A second program working on the same directory as the test, stopped when the test is done with it.
class ChildProcess
{
public:
    ChildProcess(const QString& program, const QStringList& args)
    {
        process.setProgram(program);
        process.setArguments(args);
        process.start();
    }
    ~ChildProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the program writes, without its line end; empty when none comes in time.
    QString readLine(int timeoutMs = 20000)
    {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(timeoutMs))
                return {};
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    QProcess process;
};

// What SQLite's integrity check says of a table file: "ok" when it is sound.
inline QString integrity(const QString& path)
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

} // namespace dw::test
