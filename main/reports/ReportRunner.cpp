#include "ReportRunner.h"

#include "kit/DialogService.h"
#include "report/model/ReportJson.h"
#include "report/ui/PreviewWindow.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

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

QString DialogPreviewServices::askPdfFileName(QWidget* parent, const QString& suggested)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.caption = QStringLiteral("Save as PDF");
    request.directory = suggested;
    request.filter = QStringLiteral("PDF files (*.pdf)");
    return DialogService::instance().file(parent, request);
}

void DialogPreviewServices::showError(QWidget* parent, const QString& message)
{
    DialogService::error(message, parent);
}

bool DialogPreviewServices::choosePrinter(QWidget* parent, QPrinter& printer, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return DialogService::instance().runModal(dialog) == QDialog::Accepted;
}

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
