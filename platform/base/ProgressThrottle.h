#pragma once

#include <QElapsedTimer>

namespace dw {

// Long work runs on the user-interface thread and keeps its progress window painted. Painting once per
// row would dominate the work, so whoever reports progress asks this whether enough time has passed
// since the last repaint.
class ProgressThrottle
{
public:
    static constexpr int DefaultIntervalMs = 40;

    explicit ProgressThrottle(int intervalMs = DefaultIntervalMs) : intervalMs_(intervalMs) {}

    int intervalMs() const { return intervalMs_; }
    void setIntervalMs(int intervalMs) { intervalMs_ = intervalMs; }

    // True the first time and whenever the interval has passed since the last true answer (or since
    // restart()); a true answer starts the next interval.
    bool due();
    // Starts the interval now, after an update that was made without asking.
    void restart() { since_.start(); }
    // Makes the next question answer true.
    void reset() { since_.invalidate(); }

private:
    int intervalMs_;
    QElapsedTimer since_;
};

} // namespace dw
