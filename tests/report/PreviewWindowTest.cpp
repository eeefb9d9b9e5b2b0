/*
 * Drives a shown PreviewWindow through keys, the page box, zoom, printing and PDF export, with
 * ScriptedPreviewServices answering the file, print and error questions so no test waits for user
 * input. The Preview fixture opens the window over an in-memory one-column table whose layout can
 * go on after the window appears; waitForLayout blocks until it ends. Tests read state through
 * window accessors and through child widgets and actions found by object name.
 */
#include "ReportFixture.h"

#include "report/ui/PreviewServices.h"
#include "report/ui/PreviewWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// Answers the preview's questions from the test: a file name, the print dialog's choices; records
// every error shown.
class ScriptedPreviewServices : public PreviewServices
{
public:
    QString nextFileName;
    // Defaults to cancelling the dialog; tests that print replace it to set the printer as a user
    // would.
    std::function<bool(QPrinter&)> printDialog = [](QPrinter&) { return false; };
    QStringList errors;
    // Counts dialog openings so a test can check that printing asked exactly once.
    int printDialogs = 0;

    QString askPdfFileName(QWidget*, const QString&) override { return nextFileName; }
    void showError(QWidget*, const QString& message) override { errors.append(message); }
    bool choosePrinter(QWidget*, QPrinter& printer, int) override
    {
        ++printDialogs;
        return printDialog(printer);
    }
};

// A report of `rows` lines, 7 to a page, with "Page N of M" at the foot of each page.
Report pagedReport()
{
    Report r = smallReport();
    r.name = QStringLiteral("Lines");
    r.datasets = {table("T")};
    r.body.dataset = QStringLiteral("T");
    // Detail and footer are 10000 high each, which gives the 7 rows a page: 30 rows make 5 pages
    // and 70000 rows make 10000.
    r.body.detail = band(10000, {field("Line", 0)});
    Item n;
    n.kind = ItemKind::PageNofM;
    n.width = 60000;
    n.height = 5000;
    r.pageFooter = band(10000, {n});
    return r;
}

std::shared_ptr<MemoryDataProvider> lines(int rows)
{
    QList<QVariantList> data;
    for (int i = 1; i <= rows; ++i)
        data.append({QStringLiteral("line %1").arg(i)});
    auto provider = std::make_shared<MemoryDataProvider>();
    provider->addTable("T", {{"Line", FieldKind::Text}}, data);
    return provider;
}

QString pdfText(const QString& file)
{
    QProcess p;
    // With "-" pdftotext writes the text to standard output; the result is whatever it printed
    // within 30 seconds.
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Preview : public ::testing::Test
{
protected:
    void open(int rows, Report report = pagedReport())
    {
        // A fatal ASSERT in this helper returns from the helper only, not from the calling test.
        window = new PreviewWindow(report, lines(rows), services);
        window->resize(800, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void waitForLayout()
    {
        // Checking first avoids waiting for a signal that was already emitted, which would only
        // end after the timeout.
        if (!window->isLayoutFinished()) {
            QSignalSpy done(window, &PreviewWindow::layoutFinished);
            ASSERT_TRUE(done.wait(30000));
        }
    }
    QString pageBox() const
    {
        return window->findChild<QLineEdit*>("edtPage")->text() + " " +
               window->findChild<QLabel*>("lblPageCount")->text();
    }
    // The QPointer turns null once the window deletes itself, and deleting null does nothing, so
    // closing in a test is fine.
    void TearDown() override { delete window.data(); }

    ScriptedPreviewServices services;
    QPointer<PreviewWindow> window;
    // The temporary folder and the PDFs written in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(Preview, ShowsTheFirstPageWhileTheRestIsLaidOut)
{
    // The first page is shown before layout finishes, so the count is at least 1 but not yet
    // 10000.
    open(70000); // 10,000 pages
    EXPECT_FALSE(window->isLayoutFinished());
    ASSERT_GE(window->pageCount(), 1);
    EXPECT_LT(window->pageCount(), 10000);
    EXPECT_EQ(window->currentPage(), 0);
    waitForLayout();
    EXPECT_EQ(window->pageCount(), 10000);
    EXPECT_EQ(pageBox(), "1 of 10000");
}

TEST_F(Preview, PagesWithTheKeysAndThePageBox)
{
    open(30); // 5 pages
    waitForLayout();
    EXPECT_EQ(pageBox(), "1 of 5");
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(window->currentPage(), 1);
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_EQ(pageBox(), "5 of 5");
    // PageDown on the last page keeps the page instead of wrapping.
    QTest::keyClick(window, Qt::Key_PageDown); // stays on the last page
    EXPECT_EQ(window->currentPage(), 4);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->currentPage(), 3);
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(window->currentPage(), 0);
    // The previous-page action is disabled on the first page.
    EXPECT_FALSE(window->findChild<QAction*>("btnPrior")->isEnabled());

    auto* box = window->findChild<QLineEdit*>("edtPage");
    box->setText("3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pageBox(), "3 of 5");
    box->setText("99");
    QTest::keyClick(box, Qt::Key_Return);
    // A number past the end goes to the last page.
    EXPECT_EQ(pageBox(), "5 of 5");
}

TEST_F(Preview, LastPageFinishesTheLayoutFirst)
{
    open(70000);
    // End needs the final page count, so layout is completed before the key returns.
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_TRUE(window->isLayoutFinished());
    EXPECT_EQ(pageBox(), "10000 of 10000");
}

TEST_F(Preview, ZoomsToFitAndWithCtrlWheel)
{
    open(30, [] {
        Report tall = pagedReport();
        tall.page.paperHeight = 300000;
        return tall;
    }());
    PreviewPageView* view = window->pageView();
    window->setZoom(PreviewPageView::Fit::WholePage);
    // With 300000-high paper, the whole-page fit is limited by height, so page-width fit must give
    // a wider widget.
    const QSize whole = view->widget()->size();
    EXPECT_LE(whole.height(), view->viewport()->height());
    window->setZoom(PreviewPageView::Fit::PageWidth);
    EXPECT_LE(view->widget()->width(), view->viewport()->width());
    EXPECT_GT(view->widget()->width(), whole.width());
    view->setPercent(100);
    EXPECT_EQ(view->percent(), 100);
    // One wheel notch (120) with Ctrl held raises the zoom from 100 to 125 percent.
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_EQ(view->percent(), 125);
}

TEST_F(Preview, PrintsTheChosenPagesThroughThePrintDialog)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it";
    open(30);
    const QString out = dir.filePath("printed.pdf");
    services.printDialog = [&](QPrinter& printer) {
        // What the user picks in the dialog: pages 2 to 3, two copies, to a file.
        EXPECT_EQ(printer.pageLayout().fullRectPoints().size(), QSize(425, 283)); // the report's 150 × 100 mm
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        return true;
    };
    // Ctrl+P goes through choosePrinter, which runs the scripted dialog above.
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(services.printDialogs, 1);
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains("Page 2 of 5")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 3 of 5"));
    EXPECT_FALSE(text.contains("Page 1 of 5"));
    EXPECT_FALSE(text.contains("Page 4 of 5"));
    EXPECT_EQ(text.count("Page 2 of 5"), 2); // two copies
    // pdftotext ends each page with a form feed: 2 pages × 2 copies gives 4.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 4);
}

TEST_F(Preview, CancelledPrintDialogPrintsNothing)
{
    open(30);
    // The default dialog answer cancels; cancelling is not an error.
    window->printReport();
    EXPECT_EQ(services.printDialogs, 1);
    EXPECT_TRUE(services.errors.isEmpty());
}

TEST_F(Preview, SavesAsPdfOrSaysWhyNot)
{
    open(30);
    services.nextFileName = dir.filePath("lines.pdf");
    window->findChild<QAction*>("btnPdf")->trigger();
    QFile pdf(services.nextFileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF-" header.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(services.errors.isEmpty());

    // A folder that does not exist makes writing fail, and the failure is shown as exactly one
    // error.
    services.nextFileName = dir.filePath("no/such/folder/lines.pdf");
    window->saveAsPdf();
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("cannot be written"));

    services.nextFileName.clear(); // cancelled
    window->saveAsPdf();
    EXPECT_EQ(services.errors.size(), 1);
}

TEST_F(Preview, ShowsALayoutErrorOnce)
{
    Report r = pagedReport();
    // A field the table lacks makes the layout fail; the preview reports it once and a later save
    // adds no second error.
    r.body.detail.items.append(field("Missing", 0));
    open(30, r);
    waitForLayout();
    ASSERT_EQ(services.errors.size(), 1);
    EXPECT_TRUE(services.errors[0].contains("no field \"Missing\""));
    window->saveAsPdf();
    EXPECT_EQ(services.errors.size(), 1);
}

TEST_F(Preview, EscapeCloses)
{
    open(30);
    QTest::keyClick(window, Qt::Key_Escape);
    // Closing posts the deletion instead of doing it at once; flushing DeferredDelete events makes
    // it happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()); // deleted on close
}

} // namespace
