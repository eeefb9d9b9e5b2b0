#pragma once

#include "report/layout/Layouter.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace dw::report {

// Lays a report out on the event loop in slices of a few tens of milliseconds, so that the first
// pages can be shown and the program stays responsive while the rest is laid out.
class ProgressiveLayout : public QObject
{
    Q_OBJECT
public:
    static constexpr int SliceMs = 30;

    // The provider must outlive the layout.
    ProgressiveLayout(const Report& report, ReportDataProvider& provider, QObject* parent = nullptr);
    ~ProgressiveLayout() override;

    std::shared_ptr<Document> document() const;
    bool isFinished() const { return finished_; }
    const QString& errorMessage() const { return error_; }

    void start();
    // Lays out to the end (or the first error) without returning to the event loop; `progress` hears
    // the page count every few tenths of a second, to keep a status line painted.
    void finishNow(const std::function<void(int pageCount)>& progress = {});

signals:
    void pagesAdded(int pageCount);
    void finished();
    void failed(const QString& message);

private:
    void slice(int budgetMs);

    Layouter layouter_;
    QTimer timer_;
    int reported_ = 0;
    bool finished_ = false;
    QString error_;
};

} // namespace dw::report
