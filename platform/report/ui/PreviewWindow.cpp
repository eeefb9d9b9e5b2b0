/*
 * Runs the preview window. It starts a ProgressiveLayout of the report, shows its growing document
 * in a PreviewPageView, and keeps the toolbar's page box, page count, navigation and zoom in step.
 * The layout's signals drive pagesAdded and layoutFailed, which repaint the view and update the
 * controls; a finished or failed layout also emits layoutFinished. Going to the last page,
 * printing and saving first call finishLayout, which lays out the rest while the window waits
 * under a busy cursor and returns whether that succeeded. If creating the layout throws, the
 * window stays open with no pages.
 */
#include "report/ui/PreviewWindow.h"

#include "report/layout/ProgressiveLayout.h"
#include "report/render/ReportExport.h"
#include "report/ui/PreviewServices.h"

#include "base/Error.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

namespace dw::report {

namespace {

// Busy cursor while the rest of a long report is laid out or written.
class BusyCursor
{
public:
    // Pushes the wait cursor here and pops it in the destructor, so it is restored even when an
    // export throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Not copyable, so each restore matches exactly one set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

PreviewWindow::PreviewWindow(const Report& report, std::shared_ptr<ReportDataProvider> provider,
                             PreviewServices& services, QWidget* parent)
    : QMainWindow(parent), report_(report), provider_(std::move(provider)), services_(services)
{
    setObjectName(QStringLiteral("fmPreview"));
    // The window deletes itself when closed, taking the layout and view with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Preview - %1").arg(report_.name));
    buildUi();
    // A layout that cannot start throws here. The window then keeps no layout, so pageCount is 0
    // and isLayoutFinished is true.
    try {
        layout_ = std::make_unique<ProgressiveLayout>(report_, *provider_);
    } catch (const Error& e) {
        layoutFailed(e.message());
        updateControls();
        return;
    }
    connect(layout_.get(), &ProgressiveLayout::pagesAdded, this, &PreviewWindow::pagesAdded);
    // On finishing, the window first refreshes as for added pages, so the last pages and the final
    // count show before listeners hear of it.
    connect(layout_.get(), &ProgressiveLayout::finished, this, [this] {
        pagesAdded();
        emit layoutFinished();
    });
    connect(layout_.get(), &ProgressiveLayout::failed, this, [this](const QString& message) {
        layoutFailed(message);
        emit layoutFinished();
    });
    // The view paints the layout's document and is repainted as pages arrive.
    view_->setDocument(layout_->document());
    updateControls();
    layout_->start();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildUi()
{
    auto* bar = addToolBar(QStringLiteral("Preview"));
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setMovable(false);
    // Adds a toolbar action with an object name, an optional shortcut and a tooltip, and runs slot
    // when it is triggered.
    auto action = [&](const QString& name, const QString& text, const QKeySequence& key, auto slot) {
        auto* a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        // A shortcut is named in the tooltip, as in "Print (Ctrl+P)".
        a->setToolTip(key.isEmpty()
                          ? text
                          : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    print_ = action(QStringLiteral("btnPrint"), QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P),
                    [this] { printReport(); });
    pdf_ = action(QStringLiteral("btnPdf"), QStringLiteral("Save as PDF"), QKeySequence(),
                  [this] { saveAsPdf(); });
    bar->addSeparator();
    zoom_ = new QComboBox(bar);
    zoom_->setObjectName(QStringLiteral("cbxZoom"));
    // Items 0 to 2 follow the order of Fit; item 1 matches the view's default fit, PageWidth.
    zoom_->addItems({QStringLiteral("Whole Page"), QStringLiteral("Page Width"), QStringLiteral("100%")});
    zoom_->setCurrentIndex(1);
    zoom_->setEditable(false);
    bar->addWidget(zoom_);
    bar->addSeparator();
    first_ = action(QStringLiteral("btnFirst"), QStringLiteral("First Page"), QKeySequence(Qt::Key_Home),
                    [this] { firstPage(); });
    prior_ = action(QStringLiteral("btnPrior"), QStringLiteral("Prior Page"), QKeySequence(Qt::Key_PageUp),
                    [this] { priorPage(); });
    pageBox_ = new QLineEdit(bar);
    pageBox_->setObjectName(QStringLiteral("edtPage"));
    // Accepts 1 through 999999, which the seven-digit width fits.
    pageBox_->setValidator(new QIntValidator(1, 999999, pageBox_));
    pageBox_->setAlignment(Qt::AlignRight);
    pageBox_->setFixedWidth(pageBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(bar);
    pageCount_->setObjectName(QStringLiteral("lblPageCount"));
    pageCount_->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(pageCount_);
    next_ = action(QStringLiteral("btnNext"), QStringLiteral("Next Page"), QKeySequence(Qt::Key_PageDown),
                   [this] { nextPage(); });
    last_ = action(QStringLiteral("btnLast"), QStringLiteral("Last Page"), QKeySequence(Qt::Key_End),
                   [this] { lastPage(); });
    bar->addSeparator();
    action(QStringLiteral("btnClose"), QStringLiteral("Close"), QKeySequence(Qt::Key_Escape),
           [this] { close(); });

    view_ = new PreviewPageView(this);
    setCentralWidget(view_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    statusBar()->addWidget(status_);

    connect(pageBox_, &QLineEdit::returnPressed, this, &PreviewWindow::pageBoxEntered);
    // activated fires only on the user's choice, not on setCurrentIndex, so the zoomChanged
    // handler below does not call back into setZoom.
    connect(zoom_, &QComboBox::activated, this, [this](int index) {
        setZoom(index == 0   ? PreviewPageView::Fit::WholePage
                : index == 1 ? PreviewPageView::Fit::PageWidth
                             : PreviewPageView::Fit::Percent);
        // Percent alone keeps the previous percentage, so the "100%" item then sets 100.
        if (index == 2)
            view_->setPercent(100);
    });
    connect(view_, &PreviewPageView::zoomChanged, this, [this] {
        // Any percentage other than 100 gets a fourth item, added once and relabelled afterwards;
        // one Ctrl+wheel notch up from 100 shows "125%".
        if (view_->fit() == PreviewPageView::Fit::Percent && view_->percent() != 100) {
            const QString text = QStringLiteral("%1%").arg(view_->percent());
            if (zoom_->count() < 4)
                zoom_->addItem(text);
            zoom_->setItemText(3, text);
            zoom_->setCurrentIndex(3);
        } else {
            zoom_->setCurrentIndex(view_->fit() == PreviewPageView::Fit::WholePage   ? 0
                                   : view_->fit() == PreviewPageView::Fit::PageWidth ? 1
                                                                                     : 2);
        }
    });
}

std::shared_ptr<const Document> PreviewWindow::document() const
{
    return layout_ ? layout_->document() : std::shared_ptr<const Document>();
}

bool PreviewWindow::isLayoutFinished() const
{
    // A window without a layout counts as finished.
    return !layout_ || layout_->isFinished();
}

int PreviewWindow::currentPage() const
{
    return view_->page();
}

int PreviewWindow::pageCount() const
{
    return layout_ ? layout_->document()->pageCount() : 0;
}

void PreviewWindow::goToPage(int index)
{
    if (pageCount() == 0)
        return;
    // Clamped to the pages known, so nextPage on the last page stays put.
    view_->setPage(qBound(0, index, pageCount() - 1));
    updateControls();
}

void PreviewWindow::lastPage()
{
    // The last page is known only once the layout is done.
    if (!finishLayout())
        return;
    // A failed layout leaves the page unchanged.
    goToPage(pageCount() - 1);
}

void PreviewWindow::setZoom(PreviewPageView::Fit fit)
{
    view_->setFit(fit);
}

void PreviewWindow::pageBoxEntered()
{
    const int wanted = pageBox_->text().toInt();
    // A page beyond the count so far makes the whole report lay out first; goToPage then clamps,
    // so 500 in a 40-page report shows page 40.
    if (wanted > pageCount() && !isLayoutFinished())
        finishLayout();
    goToPage(wanted - 1);
}

void PreviewWindow::pagesAdded()
{
    view_->refresh(); // "page N of M" on the page shown grows with the count
    updateControls();
}

void PreviewWindow::layoutFailed(const QString& message)
{
    status_->setText(QStringLiteral("The report could not be finished."));
    // The error box shows at most once per window, however many failures are reported.
    if (!errorShown_) {
        errorShown_ = true;
        services_.showError(this, message);
    }
}

bool PreviewWindow::finishLayout()
{
    if (!layout_)
        return false;
    if (!layout_->isFinished()) {
        BusyCursor busy;
        // repaint draws the status at once, where update would wait for the event loop that the
        // layout keeps busy.
        layout_->finishNow([this](int count) {
            status_->setText(QStringLiteral("Laying out the report... %1 pages so far").arg(count));
            status_->repaint();
        });
    }
    // Success means no error message, whether the layout finished just now or earlier.
    return layout_->errorMessage().isEmpty();
}

void PreviewWindow::updateControls()
{
    const int count = pageCount();
    const int page = count > 0 ? currentPage() + 1 : 0;
    const bool done = isLayoutFinished();
    pageBox_->setText(QString::number(page));
    // A plus marks a count that is still growing, as in "of 12+".
    pageCount_->setText(done ? QStringLiteral("of %1").arg(count) : QStringLiteral("of %1+").arg(count));
    first_->setEnabled(page > 1);
    prior_->setEnabled(page > 1);
    next_->setEnabled(page < count);
    // Last stays on while the layout runs, since more pages may follow.
    last_->setEnabled(page < count || !done);
    // Print and PDF stay on during layout even with no pages yet, because both finish the layout
    // first.
    print_->setEnabled(count > 0 || !done);
    pdf_->setEnabled(count > 0 || !done);
    // After a failure, the status keeps the message layoutFailed set.
    if (done && (!layout_ || layout_->errorMessage().isEmpty()))
        status_->setText(QStringLiteral("%1 pages").arg(count));
    else if (!done)
        status_->setText(QStringLiteral("Laying out the report... %1 pages so far").arg(count));
}

void PreviewWindow::printReport()
{
    if (!finishLayout())
        return;
    // The layout has finished, so the page count and controls are now final.
    updateControls();
    QPrinter printer(QPrinter::HighResolution);
    ReportExport::preparePrinter(*document(), printer);
    // The dialog bounds its page range by the finished page count.
    if (!services_.choosePrinter(this, printer, pageCount()))
        return;
    try {
        // Inside the try, so the cursor is restored before the error box shows.
        BusyCursor busy;
        ReportExport::print(document(), printer);
    } catch (const Error& e) {
        services_.showError(this, e.message());
    }
}

void PreviewWindow::saveAsPdf()
{
    if (!finishLayout())
        return;
    updateControls();
    // The report's name plus ".pdf" is offered, and an empty answer means the user cancelled.
    const QString fileName = services_.askPdfFileName(this, report_.name + QStringLiteral(".pdf"));
    if (fileName.isEmpty())
        return;
    try {
        // Inside the try, so the cursor is restored before the error box shows.
        BusyCursor busy;
        ReportExport::pdf(document(), fileName);
    } catch (const Error& e) {
        services_.showError(this, e.message());
    }
}

} // namespace dw::report
