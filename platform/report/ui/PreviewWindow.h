#pragma once

#include "report/layout/Document.h"
#include "report/layout/ReportData.h"
#include "report/model/Report.h"
#include "report/ui/PreviewPageView.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

namespace dw::report {

class PreviewServices;
class ProgressiveLayout;

// The print preview: pages a report as it is laid out (the first page shows while the rest follows,
// the page count growing), zooms, prints through the print dialog and saves as PDF.
// Keys: PgUp/PgDn, Home/End, Ctrl+P to print, Esc to close.
class PreviewWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Lays `report` out over `provider`, which the window keeps until it closes. `services` must
    // outlive the window. The window deletes itself when closed.
    PreviewWindow(const Report& report, std::shared_ptr<ReportDataProvider> provider,
                  PreviewServices& services, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    std::shared_ptr<const Document> document() const;
    bool isLayoutFinished() const;
    int currentPage() const; // 0-based
    int pageCount() const;
    PreviewPageView* pageView() const { return view_; }

    void goToPage(int index);
    void firstPage() { goToPage(0); }
    void priorPage() { goToPage(currentPage() - 1); }
    void nextPage() { goToPage(currentPage() + 1); }
    void lastPage();
    void setZoom(PreviewPageView::Fit fit);

    // Both lay out the rest of the report first.
    void printReport();
    void saveAsPdf();

signals:
    void layoutFinished();

private:
    void buildUi();
    void pagesAdded();
    void layoutFailed(const QString& message);
    void updateControls();
    void pageBoxEntered();
    bool finishLayout();

    Report report_;
    std::shared_ptr<ReportDataProvider> provider_;
    PreviewServices& services_;
    std::unique_ptr<ProgressiveLayout> layout_;
    PreviewPageView* view_ = nullptr;
    QAction* first_ = nullptr;
    QAction* prior_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* print_ = nullptr;
    QAction* pdf_ = nullptr;
    QLineEdit* pageBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QLabel* status_ = nullptr;
    bool errorShown_ = false;
};

} // namespace dw::report
