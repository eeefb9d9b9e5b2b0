/*
 * The standard implementations of the preview's services, each a modal toolkit dialog that returns
 * once the user closes it.
 */
#include "report/ui/PreviewServices.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace dw::report {

QString StandardPreviewServices::askPdfFileName(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), suggested,
                                        QStringLiteral("PDF files (*.pdf)"));
}

void StandardPreviewServices::showError(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QStringLiteral("Print Preview"), message);
}

bool StandardPreviewServices::choosePrinter(QWidget* parent, QPrinter& printer, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    // The page range runs from 1 to the page count, at least 1 so an empty report still gives a
    // valid range.
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Only acceptance means print; the user's choices are left on printer for the caller to read.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace dw::report
