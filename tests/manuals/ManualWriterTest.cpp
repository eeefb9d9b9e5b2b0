// The manual builder: contents and chapters on their own pages, pictures from the picture folder, and
// a failure that names what is wrong and leaves no half-written manual behind.
#include "ManualWriter.h"
#include "PdfFacts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ManualWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(dir.filePath("window.png")));
        // Wider and taller than a page: it is fitted to the page, not cut.
        QImage huge(3000, 4000, QImage::Format_RGB32);
        huge.fill(Qt::darkRed);
        ASSERT_TRUE(QDir(dir.path()).mkpath("reports"));
        ASSERT_TRUE(huge.save(dir.filePath("reports/page one.png")));
    }

    QString out() const { return dir.filePath("manual.pdf"); }

    QTemporaryDir dir;
};

TEST_F(ManualWriterTest, TitlePageThenEveryChapterOnANewPage)
{
    const QString source =
        "# The Manual\n\nAn introduction.\n\n"
        "## First chapter\n\nText.\n\n![a window](window.png)\n\n### A section\n\nMore text.\n\n"
        "| a | b |\n|---|---|\n| 1 | 2 |\n\n"
        "## Second chapter\n\n![a report](reports/page%20one.png)\n\n"
        "## Third chapter\n\nThe end.\n";
    ManualWriter writer(dir.path(), out());
    ASSERT_TRUE(writer.write(source)) << writer.error().toStdString();

    const PdfFacts pdf = PdfFacts::read(out());
    EXPECT_TRUE(pdf.looksComplete());
    // The title page with the contents, then three chapters of one page each.
    EXPECT_EQ(writer.pageCount(), 4);
    EXPECT_EQ(pdf.pages(), 4);
    EXPECT_EQ(pdf.pictures(), 2);
}

TEST_F(ManualWriterTest, ASourceItCannotBuildIsRefusedWithTheReason)
{
    struct Case
    {
        const char* what;
        QString source;
        QString reasonContains;
    };
    const QList<Case> cases = {
        {"missing picture", "# M\n\n## One\n\n![gone](fmGone.png)\n", "\"fmGone.png\" cannot be read"},
        {"picture in the title part", "# M\n\n![gone](gone.png)\n\n## One\n\nText.\n",
         "\"gone.png\" cannot be read"},
        {"no title", "## One\n\nText.\n", "no title"},
        {"no chapters", "# M\n\nOnly an introduction.\n", "no chapters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(out());
        ManualWriter writer(dir.path(), out());
        EXPECT_FALSE(writer.write(c.source));
        EXPECT_TRUE(writer.error().contains(c.reasonContains)) << writer.error().toStdString();
        EXPECT_FALSE(QFile::exists(out()));
    }
}

} // namespace
