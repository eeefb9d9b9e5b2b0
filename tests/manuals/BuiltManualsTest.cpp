// The manuals that the build renders into the program directory, where the Help menu opens them.
#include "PdfFacts.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(BuiltManualsTest, BothManualsAreCompletePdfFilesWithTheirPictures)
{
    struct Case
    {
        const char* file;
        qsizetype minPages;
        qsizetype minPictures;
    };
    // Well below what the sources give today, so that editing the text does not break the test, but
    // far above what a manual that lost its chapters or pictures would have.
    const Case cases[] = {{"dwell.pdf", 25, 25}, {"ReportManager.pdf", 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PdfFacts pdf =
            PdfFacts::read(QDir(QStringLiteral(DW_PROGRAM_DIR)).filePath(QString::fromLatin1(c.file)));
        ASSERT_FALSE(pdf.bytes.isEmpty()) << "the build did not make it";
        EXPECT_TRUE(pdf.looksComplete());
        EXPECT_GE(pdf.pages(), c.minPages);
        EXPECT_GE(pdf.pictures(), c.minPictures);
    }
}

} // namespace
