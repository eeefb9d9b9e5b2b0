#pragma once

#include "ScanProtocol.h"

#include "base/ProgressThrottle.h"

#include <QElapsedTimer>
#include <QString>

namespace dw::scan {

// Tells the program's progress callback what the run is doing and keeps the program's windows
// painted while the checker works: pending window messages are processed after each record and,
// during long work on rows, at most every few tens of milliseconds. Once the callback has answered
// false the run counts as stopped and nothing but the closing record is sent any more.
class ProgressReporter
{
public:
    ProgressReporter(ProgressCallback callback, int tableCount);

    void start();
    void finish();
    // Progress of one table; false when the run is to stop.
    bool report(ProgressKind kind, int tableNumber, const QString& tableName, const QString& action);
    // Called while rows are worked on; now and then updates the action text of the current table.
    bool rowProgress(qint64 done, qint64 total);

    // Processes pending window messages when the last time lies a few tens of milliseconds back.
    void keepPainted();

    bool stopped() const { return stopped_; }

private:
    bool send(ProgressKind kind, int tableNumber, const QString& tableName, const QString& action);
    void processEvents();

    ProgressCallback callback_;
    int tableCount_;
    bool stopped_ = false;
    ProgressKind kind_ = ProgressKind::Verify;
    int tableNumber_ = 0;
    QString tableName_;
    QString action_;
    ProgressThrottle paint_;
    QElapsedTimer sinceRecord_;
};

} // namespace dw::scan
