/*
 * Finds stored layouts by name in the program folder, keeps the last one found, and hands it to
 * the configured runner. The data comes from one provider that is created lazily and dropped
 * whenever the data module changes.
 */
#include "ReportPreviewer.h"

#include "EngineDataProvider.h"

namespace dw::reports {

ReportPreviewer::ReportPreviewer(const QString& dataDirectory, const TdataMod* module)
    : repository_(dataDirectory), directory_(dataDirectory), module_(module)
{
}

ReportPreviewer::~ReportPreviewer() = default;

report::ReportDataProvider& ReportPreviewer::data()
{
    // One provider for the run: it keeps the readers that detail datasets reuse.
    if (!data_)
        data_ = std::make_unique<EngineDataProvider>(directory_, module_);
    return *data_;
}

void ReportPreviewer::setModule(const TdataMod* module)
{
    if (module == module_)
        return;
    module_ = module;
    // Dropping the provider makes the next call to data() build one for the new module. Setting
    // the same module again keeps the provider and its readers.
    data_.reset();
}

bool ReportPreviewer::preview(const QString& name, QWidget* parent)
{
    std::optional<StoredLayout> layout = repository_.findLayout(name, repository::ProgramFolder);
    if (!layout)
        return false;
    // The layout replaces loaded_ before the runner is called, and it stays loaded even when no
    // runner has been set.
    loaded_ = std::move(layout);
    if (runner_)
        runner_(*loaded_, data(), parent);
    return true;
}

} // namespace dw::reports
