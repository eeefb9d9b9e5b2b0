#pragma once

#include "Archiver.h"

#include "base/ProgressThrottle.h"

namespace dw::detail {

// Hands progress to the archiver's handlers and collects their cancel requests. Events in the middle of a
// file come at most every interval, so that the handlers (which repaint) never dominate the work.
class ArchiveProgress
{
public:
    Archiver::OverallProgressHandler overallHandler;
    Archiver::FileProgressHandler fileHandler;
    ProgressThrottle throttle;

    void reset() { cancelled_ = false; }
    bool cancelled() const { return cancelled_; }

    // Each returns true once cancelling was asked for (in this event or an earlier one).
    bool overall(double percent, ArchivePhase phase);
    bool fileStarted(const QString& entryName);
    bool fileFinished(const QString& entryName);

    // Bytes of a run of files (compressing or extracting): the total is known beforehand.
    void startBytes(qint64 totalBytes);
    bool advance(const QString& entryName, qint64 fileDone, qint64 fileSize, qint64 delta);
    double percentDone() const;

private:
    bool file(const QString& entryName, double percent);

    bool cancelled_ = false;
    qint64 totalBytes_ = 0;
    qint64 doneBytes_ = 0;
};

} // namespace dw::detail
