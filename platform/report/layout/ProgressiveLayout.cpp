/*
 * Runs the Layouter a slice at a time from a zero-interval timer, so the event loop keeps turning
 * between slices. slice() steps until its budget runs out or step() reports nothing left, and
 * turns thrown errors into a message. It signals pagesAdded when the page count changed, and
 * finished or failed once done. finishNow stops the timer and drives slices itself.
 */
#include "report/layout/ProgressiveLayout.h"

#include "base/Error.h"

#include <QElapsedTimer>

namespace dw::report {

ProgressiveLayout::ProgressiveLayout(const Report& report, ReportDataProvider& provider, QObject* parent)
    : QObject(parent), layouter_(report, provider)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { slice(SliceMs); });
}

ProgressiveLayout::~ProgressiveLayout() = default;

std::shared_ptr<Document> ProgressiveLayout::document() const
{
    return layouter_.document();
}

void ProgressiveLayout::start()
{
    if (!finished_)
        timer_.start();
}

void ProgressiveLayout::finishNow(const std::function<void(int pageCount)>& progress)
{
    timer_.stop();
    if (!progress) {
        // A negative budget drops the time check, so this one slice runs to the end.
        slice(-1);
        return;
    }
    while (!finished_) {
        // Slices of 250 ms let progress hear the page count about four times a second.
        slice(250);
        progress(layouter_.document()->pageCount());
    }
}

void ProgressiveLayout::slice(int budgetMs)
{
    if (finished_)
        return;
    QElapsedTimer clock;
    clock.start();
    try {
        bool more = true;
        // The clock is checked only between steps, so one slow step can overrun the budget.
        while (more && (budgetMs < 0 || clock.elapsed() < budgetMs))
            more = layouter_.step();
        if (!more)
            finished_ = true;
    } catch (const Error& e) {
        finished_ = true;
        error_ = e.message();
    } catch (const std::exception& e) {
        // Whatever the data source throws ends this report, never the program's event loop.
        finished_ = true;
        error_ = QStringLiteral("The report could not be laid out: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    // The last count is signalled before finished or failed, so listeners see every page first.
    const int count = layouter_.document()->pageCount();
    if (count != reported_) {
        reported_ = count;
        emit pagesAdded(count);
    }
    if (finished_) {
        timer_.stop();
        if (error_.isEmpty())
            emit finished();
        else
            emit failed(error_);
    }
}

} // namespace dw::report
