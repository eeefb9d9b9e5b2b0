#include "TurnMarker.h"

#include "TableFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace dw {

namespace {

// A waiting program renews its note every few tenths of a millisecond; a note older than this is
// from a program that got in or gave up.
constexpr std::int64_t FreshNs = 2'000'000;
// The longest pause after a commit, for a waiting program that does not get in (it may be waiting
// for a third program).
constexpr std::int64_t LongestPauseNs = 20'000'000;
constexpr useconds_t PauseStepUs = 100;

struct Note
{
    std::int64_t pid = 0;
    std::int64_t at = 0; // monotonic clock, which all processes of the machine share
    std::int64_t check = 0;
};

constexpr std::int64_t CheckSeed = 0x5457524e4d41524bLL;

std::int64_t now()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

TurnMarker::TurnMarker(const QString& directory, const QString& fileName)
{
    QDir dir(directory);
    if (!dir.mkpath(AccessLock::lockDirectoryName()))
        return;
    const QString path =
        dir.filePath(AccessLock::lockDirectoryName() + QLatin1Char('/') + fileName.toLower() + ".turn");
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

TurnMarker::~TurnMarker()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TurnMarker::noteWaiting()
{
    if (fd_ < 0)
        return;
    Note note;
    note.pid = ::getpid();
    note.at = now();
    note.check = note.pid ^ note.at ^ CheckSeed;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, &note, sizeof note, 0);
}

void TurnMarker::giveWay()
{
    if (fd_ < 0)
        return;
    const std::int64_t self = ::getpid();
    // The note of another program that is waiting right now, if any.
    auto waiting = [this, self](std::int64_t* pid) {
        Note note;
        if (::pread(fd_, &note, sizeof note, 0) != ssize_t(sizeof note) ||
            note.check != (note.pid ^ note.at ^ CheckSeed) || note.pid == self)
            return false;
        *pid = note.pid;
        return now() - note.at < FreshNs;
    };
    std::int64_t waiter = 0;
    if (!waiting(&waiter))
        return;
    const std::int64_t until = now() + LongestPauseNs;
    std::int64_t still = waiter;
    while (now() < until && waiting(&still) && still == waiter)
        ::usleep(PauseStepUs);
}

} // namespace dw
