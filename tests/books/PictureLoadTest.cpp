// Loading a picture file into the picture window: what is stored, what is shown and what is refused.
#include "InventoryFixture.h"

#include "PictureLoader.h"
#include "engine/Messages.h"
#include "kit/DBEdit.h"
#include "kit/PictureView.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>

using namespace dw;
using namespace dw::test;

namespace {

// Each test starts with one inventory item "Clock", the editor shown and a temporary folder.
// `QTemporaryDir` deletes that folder with the fixture.
class PictureLoadTest : public InventoryTest
{
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        // The test stops here if the temporary folder could not be created.
        ASSERT_TRUE(folder.isValid());
        addItem("Clock");
        fmInvenEdit->show();
    }

    // Writes the bytes under the temporary folder and returns the full path. A failed open is
    // reported, but the path is still returned.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Adds a picture through the editor and loads the file through the picture window.
    void addAndLoad(const QString& path)
    {
        // `BitBtn2` starts a new picture record. The file must be queued before `BitBtn1` opens
        // the file dialog, which takes the queued path as the user's choice.
        fmInvenEdit->BitBtn2->click();
        dialogs->setNextFile(path);
        fmInvPicture->BitBtn1->click();
    }

    // `Pic` holds the stored picture bytes and `FilePath` the chosen path.
    QByteArray storedPicture() { return pictures()->fieldByName("Pic")->asBytes(); }
    QString storedPath() { return pictures()->fieldByName("FilePath")->asString(); }

    QTemporaryDir folder;
};

// A file name, whose extension and letter case are under test, and the Qt format used to encode
// its contents.
struct Format
{
    const char* fileName;
    const char* format;
};

// GoogleTest calls this to name the parameter in failure output, so only the file name is printed.
void PrintTo(const Format& f, std::ostream* out)
{
    *out << f.fileName;
}

class ConversionTest : public PictureLoadTest, public ::testing::WithParamInterface<Format>
{
};

TEST_P(ConversionTest, StoresABitmapThatDecodesToThePixelsOfTheFile)
{
    const Format& f = GetParam();
    // A 37×23 image of one colour is encoded in the format under test.
    const QImage original = sampleImage({37, 23}, QColor(10, 120, 200));
    const QString path = writeFile(QString::fromLatin1(f.fileName), encoded(original, f.format));
    // The folder is listed before loading. The listing at the end proves that loading writes no
    // extra file beside the picture.
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);

    addAndLoad(path);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    const QByteArray stored = storedPicture();
    // "BM" is the BMP file signature, so the stored bytes are a whole bitmap file, not bare
    // pixels.
    ASSERT_TRUE(stored.startsWith("BM")) << "a complete BMP file image";
    QBuffer buffer;
    buffer.setData(stored);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage decoded = reader.read();
    // The stored bitmap is compared with what the file itself decodes to, so JPEG's lossy encoding
    // does not fail the test.
    const QImage fromFile(path); // what the file itself decodes to (lossy for JPEG)
    ASSERT_EQ(decoded.size(), fromFile.size());
    // Both sides are converted to RGB32 so that only pixel colours are compared, not the image
    // formats.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), fromFile.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(storedPath(), QDir::toNativeSeparators(path));
    EXPECT_EQ(fmInvPicture->fldPic->image().size(), QSize(37, 23)) << "shown before the record is posted";
    EXPECT_EQ(fmInvPicture->fldFilePath->text(), QDir::toNativeSeparators(path));

    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << "nothing is written beside the picture";
    // Cancel drops the unposted picture record.
    pictures()->cancel();
}

// Upper-case extensions such as "CAMERA.JPG" and "Paint.BMP" must load like their lower-case
// forms.
INSTANTIATE_TEST_SUITE_P(Formats, ConversionTest,
                         ::testing::Values(Format{"photo.gif", "GIF"}, Format{"photo.jpg", "JPEG"},
                                           Format{"photo.jpeg", "JPEG"}, Format{"CAMERA.JPG", "JPEG"},
                                           Format{"scan.png", "PNG"}, Format{"Paint.BMP", "BMP"}));

// A BMP file is stored exactly as read, not decoded and re-encoded.
TEST_F(PictureLoadTest, ABitmapFileIsStoredByteForByte)
{
    const QByteArray bytes = encoded(sampleImage({16, 9}, Qt::gray), "BMP");
    addAndLoad(writeFile("plain.bmp", bytes));
    EXPECT_EQ(storedPicture(), bytes);
    pictures()->cancel();
}

TEST_F(PictureLoadTest, CancellingTheOpenDialogLeavesThePictureAsItWas)
{
    fmInvenEdit->BitBtn2->click();
    pictures()->fieldByName("Desc")->setAsString("Dial");
    const QByteArray bytes = encoded(sampleImage({8, 8}, Qt::red), "BMP");
    pictures()->fieldByName("Pic")->setAsBytes(bytes);
    // With no file queued, the dialog reports a cancel. The message follows, and the bytes set
    // just before remain.
    fmInvPicture->BitBtn1->click(); // no file queued: the user cancels
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->lastText(), "Open file was cancelled");
    EXPECT_EQ(storedPicture(), bytes);
    EXPECT_TRUE(storedPath().isEmpty());
    pictures()->cancel();
}

// Three picture extensions with text content: each gives exactly one Error naming the path, and
// the earlier `Pic` and `FilePath` values stay.
TEST_F(PictureLoadTest, AFileThatIsNoPictureIsRefusedNamingItAndChangesNothing)
{
    const QByteArray good = encoded(sampleImage({8, 8}, Qt::red), "BMP");
    for (const char* name : {"broken.bmp", "broken.JPG", "broken.gif"}) {
        SCOPED_TRACE(name);
        const QString path = writeFile(QString::fromLatin1(name), "this is not a picture at all");
        fmInvenEdit->BitBtn2->click();
        pictures()->fieldByName("Pic")->setAsBytes(good);
        pictures()->fieldByName("FilePath")->setAsString("/earlier/choice.bmp");
        // The recorder is cleared each round, so the size check counts only this load's message.
        dialogs->clear();
        dialogs->setNextFile(path);
        fmInvPicture->BitBtn1->click();
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().first().kind, MessageKind::Error);
        EXPECT_TRUE(dialogs->lastText().contains(QDir::toNativeSeparators(path)))
            << dialogs->lastText().toStdString();
        EXPECT_EQ(storedPicture(), good);
        EXPECT_EQ(storedPath(), "/earlier/choice.bmp");
        pictures()->cancel();
    }
}

// An extension that is not a picture type raises no message. Only the path is recorded, and `Pic`
// stays empty.
TEST_F(PictureLoadTest, AFileOfAnotherTypeRecordsOnlyItsPath)
{
    const QString path = writeFile("notes.txt", "hello");
    addAndLoad(path);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(storedPicture().isEmpty());
    EXPECT_EQ(storedPath(), QDir::toNativeSeparators(path));
    pictures()->cancel();
}

// The first dialog opens in the current directory with five filter choices in a fixed order. Later
// dialogs open where the last picture was found, without changing the program's current directory.
TEST_F(PictureLoadTest, TheDialogOffersTheFourTypesThenPngAndStartsWhereTheLastPictureWas)
{
    const QString startedIn = QDir::currentPath();
    fmInvenEdit->BitBtn2->click();
    fmInvPicture->BitBtn1->click();
    ASSERT_EQ(dialogs->fileRequests().size(), 1);
    const FileRequest first = dialogs->fileRequests().first();
    EXPECT_EQ(first.mode, FileRequest::Mode::Open);
    EXPECT_EQ(first.directory, startedIn);
    // Filter choices are separated by ";;". For example, the third choice is the one starting "JPG
    // (" and must hold "*.jpg".
    const QStringList choices = first.filter.split(";;");
    ASSERT_EQ(choices.size(), 5);
    const char* names[] = {"BMP (", "GIF (", "JPG (", "JPEG (", "PNG ("};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(choices[i].startsWith(QLatin1String(names[i]))) << choices[i].toStdString();
    EXPECT_TRUE(choices[2].contains("*.jpg")) << "the masks keep the lower-case spelling";

    QDir(folder.path()).mkdir("sub");
    const QString path = writeFile("sub/shot.png", encoded(sampleImage({5, 5}, Qt::blue), "PNG"));
    dialogs->setNextFile(path);
    // The first click loads the queued file. The second, with nothing queued, is cancelled, but it
    // records the directory that request started in.
    fmInvPicture->BitBtn1->click();
    fmInvPicture->BitBtn1->click();
    EXPECT_EQ(dialogs->fileRequests().last().directory, QFileInfo(path).absolutePath());
    EXPECT_EQ(QDir::currentPath(), startedIn) << "the program's current directory stays";
    pictures()->cancel();
}

TEST_F(PictureLoadTest, ALongPathIsCutToTheFieldsEightyCharacters)
{
    QString deep =
        QStringLiteral("a-rather-long-folder-name-for-holiday-pictures/and-another-level-of-folders");
    ASSERT_TRUE(QDir(folder.path()).mkpath(deep));
    const QString path = writeFile(deep + "/beach.jpg", encoded(sampleImage({4, 4}, Qt::yellow), "JPEG"));
    // The test only proves truncation if the path really exceeds 80 characters, so it stops
    // otherwise.
    ASSERT_GT(path.size(), 80);
    addAndLoad(path);
    // Only the path is cut, to its first 80 characters in native form. The picture is still
    // stored.
    EXPECT_EQ(storedPath(), QDir::toNativeSeparators(path).left(80));
    EXPECT_FALSE(storedPicture().isEmpty());
    pictures()->cancel();
}

TEST_F(PictureLoadTest, OkPostsAndCancelDiscardsAndTheCloseBoxDoesNeither)
{
    const QString path = writeFile("one.png", encoded(sampleImage({6, 6}, Qt::red), "PNG"));
    addAndLoad(path);
    fmInvPicture->fldDesc->setFocus();
    pictures()->fieldByName("Desc")->setAsString("Face");
    // OK (`BitBtn3`) posts the record and hides the window. Cancel (`BitBtn4`) below hides it and
    // drops "Dropped".
    fmInvPicture->BitBtn3->click();
    EXPECT_FALSE(fmInvPicture->isVisible());
    EXPECT_EQ(pictures()->state(), TableState::Browse);
    EXPECT_EQ(pictureDescs(), QStringList({"Face"}));

    addAndLoad(path);
    pictures()->fieldByName("Desc")->setAsString("Dropped");
    fmInvPicture->BitBtn4->click();
    EXPECT_FALSE(fmInvPicture->isVisible());
    EXPECT_EQ(pictureDescs(), QStringList({"Face"}));

    // The editor's `BitBtn3` puts the current picture into Edit. The close box then hides the
    // window and leaves the record in Edit, neither posted nor cancelled.
    fmInvenEdit->BitBtn3->click();
    fmInvPicture->close();
    EXPECT_FALSE(fmInvPicture->isVisible());
    EXPECT_EQ(pictures()->state(), TableState::Edit);
    pictures()->cancel();
}

TEST_F(PictureLoadTest, ASecondPictureWithTheSameDescriptionIsRefusedAndTheWindowStays)
{
    const QString path = writeFile("p.png", encoded(sampleImage({6, 6}, Qt::red), "PNG"));
    // Two pictures are added with the same file and no description. The second OK must fail on the
    // key and leave the window open with the record in Insert.
    for (int i = 0; i < 2; ++i) {
        addAndLoad(path); // neither gets a description
        fmInvPicture->BitBtn3->click();
    }
    EXPECT_EQ(dialogs->lastText(), msg::KeyViolation) << "two pictures without description count as equal";
    EXPECT_TRUE(fmInvPicture->isVisible());
    EXPECT_EQ(pictures()->state(), TableState::Insert);
    pictures()->cancel();
}

// Transparency is laid over white: the opaque red pixel stays (255,0,0), and the fully transparent
// pixel becomes (255,255,255).
TEST(PictureLoaderTest, TransparentPartsAreLaidOverWhite)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage stored = QImage::fromData(PictureLoader::toBitmap(image));
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(stored.pixelColor(1, 0), QColor(255, 255, 255));
}

} // namespace
