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

// The shared report of the main window: finds a stored layout by name, keeps it as the layout loaded
// last, and hands it with the program's data to the report runner, which lays it out and shows it in
// the preview window (maximized).
class ReportPreviewer
{
public:
    // Runs one loaded layout: its stored bytes (the Template column), the data its datasets ask for,
    // and the window that shows the preview's errors. Set once by the program at start-up. The data
    // belong to this one run: whoever lays the report out (the preview window, page by page) holds on
    // to them as long as it reads, and releasing them releases the tables they read.
    using Runner = std::function<void(const StoredLayout& layout,
                                      std::shared_ptr<report::ReportDataProvider> data, QWidget* parent)>;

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
    // The program's data for one report run: the pipelines, and datasets over the thirty tables. It
    // keeps the readers of the run's detail datasets, and with them the tables' shared access marks,
    // for as long as it lives.
    std::shared_ptr<report::ReportDataProvider> newData() const;

private:
    ReportRepository repository_;
    QString directory_;
    const TdataMod* module_;
    Runner runner_;
    std::optional<StoredLayout> loaded_;
};

// The shared report for the windows that print through it without knowing the main window (the
// print buttons of the inventory editor and of the recipe windows): shows the stored layout `name`
// exactly as the main window's PreviewReport does, which the main window sets up while it exists.
// Does nothing before that.
void PreviewReport(const QString& name);
void setPreviewReport(std::function<void(const QString& name)> preview);

} // namespace dw::reports
