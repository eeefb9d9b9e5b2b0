/*
 * Implements the preview's three services by filling a save-file request, passing an error text
 * on, and running a print dialog modally, all through the shared dialog service.
 */
#include "DialogPreviewServices.h"

#include "kit/DialogService.h"

#include <QPrintDialog>
#include <QPrinter>

namespace dw::reports {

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
    // qMax keeps the page range valid when the report has no pages, so a page count of 0 still
    // offers pages 1 to 1.
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return DialogService::instance().runModal(dialog) == QDialog::Accepted;
}

} // namespace dw::reports
