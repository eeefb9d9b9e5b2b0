/*
 * Exports a two-page sample through ReportExport and checks each output: a PDF whose text an
 * external extractor can read back, a refused PDF path, a rendered page image and the default
 * printer setup.
 */
#include "ReportFixture.h"

#include "report/render/ReportExport.h"

#include "base/Error.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// Eight rows, each a name and a red 40 × 10 PNG, in a report with a picture beside each name and a
// page N of M footer; the PDF test asserts this lays out to two pages.
std::shared_ptr<Document> sample()
{
    Report r = smallReport();
    r.datasets = {table("Inv")};
    r.body.dataset = QStringLiteral("Inv");
    Item photo;
    photo.kind = ItemKind::Picture;
    photo.field = QStringLiteral("Photo");
    photo.x = 60000;
    photo.width = 20000;
    photo.height = 10000;
    r.body.detail = band(12000, {field("Item", 0), photo});
    Item n;
    n.kind = ItemKind::PageNofM;
    n.width = 50000;
    n.height = 5000;
    r.pageFooter = band(6000, {n});
    QImage red(40, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QList<QVariantList> rows;
    for (int i = 1; i <= 8; ++i)
        rows.append({QStringLiteral("Heirloom clock %1").arg(i), png});
    MemoryDataProvider data;
    data.addTable("Inv", {{"Item", FieldKind::Text}, {"Photo", FieldKind::Blob}}, rows);
    return Layouter::layout(r, data);
}

TEST(Export, PdfKeepsTheTextReadable)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Skips rather than fails when the extractor is missing.
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const auto doc = sample();
    ASSERT_EQ(doc->pageCount(), 2);
    ReportExport::pdf(doc, pdf);
    QProcess p;
    // -layout keeps lines in place, and - sends the text to standard output.
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Heirloom clock 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Heirloom clock 8"));
    EXPECT_TRUE(text.contains("Page 2 of 2"));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2); // one form feed a page
}

TEST(Export, PdfToAPlaceThatCannotBeWrittenIsRefused)
{
    QTemporaryDir dir;
    // The folder path does not exist, so writing fails with dw::Error.
    EXPECT_THROW(ReportExport::pdf(sample(), dir.filePath("missing/folder/report.pdf")), dw::Error);
}

TEST(Export, PageImageShowsTextAndPictures)
{
    const QImage image = ReportExport::image(sample(), 0, 96);
    EXPECT_EQ(image.size(), QSize(567, 378)); // 150 × 100 mm at 96 dpi
    // The first row's picture, 20 × 5 mm scaled from 40 × 10 pixels, at x 70 mm, y 10 mm.
    EXPECT_EQ(image.pixelColor(qRound(80 * 96 / 25.4), qRound(12 * 96 / 25.4)), QColor(Qt::red));
    int dark = 0;
    // Counts dark pixels in a patch over the first row's text; more than twenty shows the text was
    // drawn.
    for (int x = 38; x < 150; ++x)
        for (int y = 38; y < 55; ++y)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20); // the item's name
}

} // namespace

namespace {

TEST(Export, TheDefaultPaperIsTheStandardLetterSize)
{
    QPrinter printer(QPrinter::HighResolution);
    // A document with a default PageSetup yields Letter, portrait and full-page printing, so
    // drawing starts at the paper's corner rather than inside printer margins.
    ReportExport::preparePrinter(Document(PageSetup()), printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(printer.fullPage());
}

} // namespace
