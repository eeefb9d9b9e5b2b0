#include "ReportRunner.h"

#include "DialogPreviewServices.h"
#include "report/model/ReportJson.h"
#include "report/ui/PreviewWindow.h"

#include <QPointer>

namespace dw::reports {

namespace {

QPointer<report::PreviewWindow>& lastPreview()
{
    static QPointer<report::PreviewWindow> window;
    return window;
}

DialogPreviewServices& services()
{
    static DialogPreviewServices instance;
    return instance;
}

} // namespace

ReportPreviewer::Runner previewWindowRunner()
{
    return [](const StoredLayout& layout, std::shared_ptr<report::ReportDataProvider> data, QWidget* parent) {
        report::Report report = report::ReportJson::read(layout.layout);
        if (report.name.isEmpty())
            report.name = layout.name;
        // The window shown before goes first, at once: its report has been replaced in the shared
        // report, so it must not lay out another slice on the next turn of the event loop. Each
        // window keeps its own data, which goes with it.
        if (QPointer<report::PreviewWindow>& previous = lastPreview()) {
            previous->close();
            delete previous.data();
        }
        auto* window = new report::PreviewWindow(report, std::move(data), services(), parent);
        lastPreview() = window;
        window->showMaximized();
    };
}

report::PreviewWindow* currentPreviewWindow()
{
    return lastPreview().data();
}

} // namespace dw::reports
