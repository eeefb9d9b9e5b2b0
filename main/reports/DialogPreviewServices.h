#pragma once

#include "report/ui/PreviewServices.h"

namespace dw::reports {

// The preview's file name, error box and print dialog through the program's dialog service, so that
// the preview asks what every other window asks and tests answer from their script.
class DialogPreviewServices : public report::PreviewServices
{
public:
    QString askPdfFileName(QWidget* parent, const QString& suggested) override;
    void showError(QWidget* parent, const QString& message) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer, int pageCount) override;
};

} // namespace dw::reports
