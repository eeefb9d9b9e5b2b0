#include "ReportPreviewer.h"

#include "EngineDataProvider.h"

namespace dw::reports {

ReportPreviewer::ReportPreviewer(const QString& dataDirectory, const TdataMod* module)
    : repository_(dataDirectory), directory_(dataDirectory), module_(module)
{
}

ReportPreviewer::~ReportPreviewer() = default;

std::shared_ptr<report::ReportDataProvider> ReportPreviewer::newData() const
{
    return std::make_shared<EngineDataProvider>(directory_, module_);
}

void ReportPreviewer::setModule(const TdataMod* module)
{
    if (module == module_)
        return;
    module_ = module;
}

bool ReportPreviewer::preview(const QString& name, QWidget* parent)
{
    std::optional<StoredLayout> layout = repository_.findLayout(name, repository::ProgramFolder);
    if (!layout)
        return false;
    loaded_ = std::move(layout);
    if (runner_)
        runner_(*loaded_, newData(), parent);
    return true;
}

namespace {
std::function<void(const QString&)>& sharedPreview()
{
    static std::function<void(const QString&)> preview;
    return preview;
}
} // namespace

void PreviewReport(const QString& name)
{
    if (sharedPreview())
        sharedPreview()(name);
}

void setPreviewReport(std::function<void(const QString& name)> preview)
{
    sharedPreview() = std::move(preview);
}

} // namespace dw::reports
