#pragma once

// What the benchmarks share: clock and processor time, memory, repaint, the median and slowest of a run
// of figures, a line per figure against its target, and a dialog service that answers every question
// with its default so that no box waits for a hand.
#include "kit/DialogService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

inline double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The processor time of this thread, which other programs on a busy machine do not inflate.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time this program has used, in milliseconds.
inline double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A figure of this process's memory from /proc/self/status ("VmHWM:" the peak resident size so far,
// "VmRSS:" the resident size now), in MiB; -1 where the system does not tell.
inline double statusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

inline double peakMemoryMiB()
{
    return statusMiB("VmHWM:");
}

inline void settle()
{
    QCoreApplication::processEvents();
}

struct Figures
{
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median()
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

inline bool report(const char* what, double ms, double target, const char* detail = "")
{
    const bool met = ms < target;
    std::printf("%-58s %8.1f ms  (target < %.0f ms) %s%s\n", what, ms, target, met ? "met" : "MISSED",
                detail);
    std::fflush(stdout);
    return met;
}

class BenchDialogs : public dw::DialogService
{
public:
    QString nextFile;
    dw::Answer message(QWidget*, const dw::MessageRequest& request) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return request.defaultAnswer == dw::Answer::None ? dw::Answer::Ok : request.defaultAnswer;
    }
    QString file(QWidget*, const dw::FileRequest&) override { return nextFile; }
    int runModal(QDialog&) override { return 0; }
    bool openDocument(const QUrl&) override { return true; }
};
