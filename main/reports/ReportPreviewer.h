#pragma once

#include "ReportRepository.h"
#include "report/layout/ReportData.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TdataMod;

namespace dw::reports {

class EngineDataProvider;

// The shared report of the main window: finds a stored layout by name, keeps it as the layout loaded
// last, and hands it with the program's data to the report runner, which lays it out and shows it in
// the preview window (maximized).
class ReportPreviewer
{
public:
    // Runs one loaded layout: its stored bytes (the Template column), the data its datasets ask for,
    // and the window that shows the preview's errors. Set once by the program at start-up.
    using Runner =
        std::function<void(const StoredLayout& layout, report::ReportDataProvider& data, QWidget* parent)>;

    ReportPreviewer(const QString& dataDirectory, const TdataMod* module);
    ~ReportPreviewer();

    void setRunner(Runner runner) { runner_ = std::move(runner); }
    const Runner& runner() const { return runner_; }
    // The data module whose current item and recipe the pipelines publish; it is created after the
    // main window, so it is handed over when the first report runs.
    void setModule(const TdataMod* module);

    // Finds the layout `name` (folder 0, item type 1, without regard to case); when there is one, it
    // replaces the loaded layout and is run. Nothing at all happens for a name that is not stored.
    // A missing repository table fails with the engine's error naming the file. True when found.
    bool preview(const QString& name, QWidget* parent);

    const std::optional<StoredLayout>& loaded() const { return loaded_; }
    ReportRepository& repository() { return repository_; }
    report::ReportDataProvider& data();

private:
    ReportRepository repository_;
    QString directory_;
    const TdataMod* module_;
    std::unique_ptr<EngineDataProvider> data_;
    Runner runner_;
    std::optional<StoredLayout> loaded_;
};

} // namespace dw::reports
