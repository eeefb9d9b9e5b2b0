#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace dw::report {

// What the preview asks of the program around it: a file name, an error shown, the print dialog.
// The program backs this with its own dialog service; tests answer from a script.
class PreviewServices
{
public:
    virtual ~PreviewServices() = default;

    // The name of the PDF file to write; empty when the user cancels.
    virtual QString askPdfFileName(QWidget* parent, const QString& suggested) = 0;
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // Lets the user choose printer, page range and copies on `printer`, which already carries the
    // report's paper; true to print.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, int pageCount) = 0;
};

// The toolkit's own dialogs: the save-file dialog, a warning box and the print dialog.
class StandardPreviewServices : public PreviewServices
{
public:
    QString askPdfFileName(QWidget* parent, const QString& suggested) override;
    void showError(QWidget* parent, const QString& message) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, int pageCount) override;
};

} // namespace dw::report
