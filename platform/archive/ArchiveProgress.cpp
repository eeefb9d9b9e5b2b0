/*
 * Relays progress to two optional handlers and clamps each percentage to the range 0 to 100. A
 * cancel set by any handler sticks in cancelled_ until reset() clears it. The overall percentage
 * comes from the bytes recorded by startBytes and advance. advance reports only when the throttle
 * is due.
 */
#include "ArchiveProgress.h"

#include <QtGlobal>

namespace dw::detail {

bool ArchiveProgress::overall(double percent, ArchivePhase phase)
{
    bool cancel = false;
    if (overallHandler)
        overallHandler(qBound(0.0, percent, 100.0), phase, cancel);
    cancelled_ = cancelled_ || cancel;
    // Every overall event restarts the throttle, so the next event in the middle of a file waits a
    // full interval.
    throttle.restart();
    return cancelled_;
}

bool ArchiveProgress::file(const QString& entryName, double percent)
{
    bool cancel = false;
    if (fileHandler)
        fileHandler(entryName, qBound(0.0, percent, 100.0), cancel);
    cancelled_ = cancelled_ || cancel;
    return cancelled_;
}

bool ArchiveProgress::fileStarted(const QString& entryName)
{
    return file(entryName, 0);
}

bool ArchiveProgress::fileFinished(const QString& entryName)
{
    file(entryName, 100);
    return overall(percentDone(), ArchivePhase::Running);
}

void ArchiveProgress::startBytes(qint64 totalBytes)
{
    totalBytes_ = totalBytes;
    doneBytes_ = 0;
}

double ArchiveProgress::percentDone() const
{
    // A total of zero reports 0%. For example, 50 bytes done out of 200 gives 25%.
    return totalBytes_ > 0 ? 100.0 * double(doneBytes_) / double(totalBytes_) : 0.0;
}

bool ArchiveProgress::advance(const QString& entryName, qint64 fileDone, qint64 fileSize, qint64 delta)
{
    doneBytes_ += delta;
    if (!throttle.due())
        return cancelled_;
    // A file of zero size is reported as complete.
    file(entryName, fileSize > 0 ? 100.0 * double(fileDone) / double(fileSize) : 100.0);
    return overall(percentDone(), ArchivePhase::Running);
}

} // namespace dw::detail
