#pragma once

#include "DialogPreviewServices.h"
#include "RepositoryDictionary.h"
#include "RepositoryReportStore.h"
#include "report/designer/DesignerHost.h"

class TdataMod;

namespace dw::reports {

// The preview's questions through the program's dialog service.
// What the report explorer and designer get from the program: its dialog service for questions and
// messages, the repository tables, the dictionary, the program's data for previews, and the
// designer's manual.
class ReportDesignerHost : public report::DesignerHost
{
public:
    ReportDesignerHost(ReportRepository& repository, const TdataMod* module);

    Choice ask(QWidget* parent, const QString& text, bool withCancel) override;
    void showError(QWidget* parent, const QString& text) override;
    int runModal(QDialog& dialog) override;

    report::ReportStore& store() override { return store_; }
    report::DataDictionary& dictionary() override { return dictionary_; }
    std::shared_ptr<report::ReportDataProvider> dataProvider() override;
    report::PreviewServices& previewServices() override { return preview_; }
    void openManual() override;
    // Kept for the rest of the run: each opening of the explorer starts the designer at the size the
    // user left it at.
    QSize designerSize() const override;
    void setDesignerSize(const QSize& size) override;

private:
    ReportRepository& repository_;
    const TdataMod* module_;
    RepositoryReportStore store_;
    RepositoryDictionary dictionary_;
    DialogPreviewServices preview_;
};

} // namespace dw::reports
