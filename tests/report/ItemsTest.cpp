/*
 * Lays out small reports through the fixture's helpers and checks the pages through their
 * primitive dump. The tests cover band order across pages, group calculations, print date and
 * time, pictures in several formats, rich text and text wrapping. They also cover downscaling of
 * large photographs and how a Document stores primitives. Text lines in the dump read as kind, x,
 * y, width, height and the quoted string, in micrometres.
 */
#include "ReportFixture.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// A fixture report with one dataset whose rows drive the given detail band.
Report oneDataset(const QString& name, Band detail)
{
    Report r = smallReport();
    r.datasets = {table(name)};
    r.body.dataset = name;
    r.body.detail = std::move(detail);
    return r;
}

TEST(Bands, HeadersTitleAndFooterTakeTheirPlaces)
{
    Report r = oneDataset("T", band(20000, {field("Line", 0)}));
    r.pageHeader = band(4000, {text("header", 0, 0)});
    r.title = band(6000, {text("title", 0, 0)});
    r.columnHeader = band(5000, {text("column", 0, 0)});
    r.pageFooter = band(5000, {text("footer", 0, 0)});
    r.summary = band(5000, {text("summary", 0, 0)});
    MemoryDataProvider data;
    data.addTable("T", {{"Line", FieldKind::Text}}, {{"one"}, {"two"}, {"three"}});
    // Page body: 10000 to 85000. Page 1: header, title, column header, the three rows filling it to the
    // footer exactly; page 2: the summary.
    const auto doc = Layouter::layout(r, data);
    // Rows are 20000 apart by band height while each text is 5000 tall; page 2 repeats the page
    // and column headers but not the title, and the footer sits at 85000 on both pages.
    EXPECT_EQ(PrimitiveDump::all(*doc, true).toStdString(), "page 1\n"
                                                            "T 10000 10000 50000 5000 \"header\"\n"
                                                            "T 10000 14000 50000 5000 \"title\"\n"
                                                            "T 10000 20000 50000 5000 \"column\"\n"
                                                            "T 10000 25000 50000 5000 \"one\"\n"
                                                            "T 10000 45000 50000 5000 \"two\"\n"
                                                            "T 10000 65000 50000 5000 \"three\"\n"
                                                            "T 10000 85000 50000 5000 \"footer\"\n"
                                                            "page 2\n"
                                                            "T 10000 10000 50000 5000 \"header\"\n"
                                                            "T 10000 14000 50000 5000 \"column\"\n"
                                                            "T 10000 19000 50000 5000 \"summary\"\n"
                                                            "T 10000 85000 50000 5000 \"footer\"\n");
}

// One calculation and the two group footer texts it should print.
struct CalcCase
{
    CalcFunction function;
    const char* firstGroup;
    const char* secondGroup;
};

class Calculated : public ::testing::TestWithParam<CalcCase>
{
};

TEST_P(Calculated, ResetsWithEachGroup)
{
    Report r = oneDataset("T", band(0, {}));
    Group g;
    g.name = QStringLiteral("G");
    g.field = QStringLiteral("Group");
    // A group-scoped calculation over N with one decimal in the group footer; the detail band is
    // empty and zero high, so only the two footers print, at 10000 and 15000.
    Item value = calc(GetParam().function, CalcScope::Group, "N", 0, ValueFormat::Number);
    value.decimals = 1;
    g.footer = band(5000, {value});
    r.body.groups = {g};
    MemoryDataProvider data;
    data.addTable("T", {{"Group", FieldKind::Text}, {"N", FieldKind::Number}},
                  {{"a", 4.0}, {"a", QVariant()}, {"a", 1.0}, {"a", 7.0}, {"b", -2.0}});
    const auto doc = Layouter::layout(r, data);
    EXPECT_EQ(PrimitiveDump::page(*doc, 0, true),
              QStringLiteral("T 10000 10000 50000 5000 \"%1\"\nT 10000 15000 50000 5000 \"%2\"\n")
                  .arg(GetParam().firstGroup, GetParam().secondGroup));
}

// Empty values count for nothing, not as zero.
INSTANTIATE_TEST_SUITE_P(Functions, Calculated,
                         ::testing::Values(CalcCase{CalcFunction::Sum, "12.0", "-2.0"},
                                           CalcCase{CalcFunction::Count, "3.0", "1.0"},
                                           CalcCase{CalcFunction::Average, "4.0", "-2.0"},
                                           CalcCase{CalcFunction::Minimum, "1.0", "-2.0"},
                                           CalcCase{CalcFunction::Maximum, "7.0", "-2.0"}));

TEST(Items, PrintDateAndTimeComeFromTheRun)
{
    Item date;
    date.kind = ItemKind::PrintDate;
    date.text = QStringLiteral("Printed ");
    date.width = 50000;
    date.height = 5000;
    Item time = date;
    time.kind = ItemKind::PrintTime;
    time.text.clear();
    time.x = 60000;
    Report r = oneDataset("T", band(0, {}));
    r.pageHeader = band(5000, {date, time});
    MemoryDataProvider data;
    data.addTable("T", {{"Line", FieldKind::Text}}, {});
    // A fixed run time is passed so the output does not hang on the clock; the date prints month
    // first after the item's text prefix, and the time in 12-hour form.
    const auto doc = Layouter::layout(r, data, QDateTime(QDate(2024, 3, 7), QTime(14, 5)));
    EXPECT_EQ(PrimitiveDump::page(*doc, 0, true).toStdString(),
              "T 10000 10000 50000 5000 \"Printed 03/07/2024\"\n"
              "T 70000 10000 50000 5000 \"2:05 PM\"\n");
}

// A one-colour GIF of 40 × 10 pixels. The toolkit reads GIF but does not write it; each pixel's code
// follows a clear code, so every code stays 3 bits wide.
QByteArray gif()
{
    QByteArray out("GIF89a");
    out += QByteArray("\x28\x00\x0a\x00\x80\x00\x00", 7); // 40 × 10, a global table of two colours
    out += QByteArray("\x00\x00\xff\xff\xff\xff", 6);     // blue, white
    out += QByteArray("\x2c\x00\x00\x00\x00\x28\x00\x0a\x00\x00\x02", 11);
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs each 3-bit code above the bits still pending and flushes whole bytes, least
    // significant first.
    auto code = [&](quint32 c) {
        bits |= c << count;
        count += 3;
        while (count >= 8) {
            data.append(static_cast<char>(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    // One iteration per pixel of the 40 × 10 image.
    for (int i = 0; i < 400; ++i) {
        code(4); // clear
        code(0); // a blue pixel
    }
    code(5); // end
    // Pads the last partial byte with zero bits.
    if (count > 0)
        data.append(static_cast<char>(bits & 0xff));
    // Splits the packed codes into sub-blocks of at most 255 bytes, each led by its length.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out += block;
    }
    out += QByteArray("\x00\x3b", 2);
    return out;
}

QByteArray encoded(const char* format)
{
    // GIF is built by hand; other formats are encoded by the toolkit from a blue 40 × 10 image.
    if (qstrcmp(format, "GIF") == 0)
        return gif();
    QImage image(40, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class Pictures : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Pictures, ScaleIntoTheirBoxKeepingTheirAspect)
{
    Item left;
    left.kind = ItemKind::Picture;
    left.field = QStringLiteral("Photo");
    left.width = 20000;
    left.height = 20000;
    Item centred = left;
    centred.x = 30000;
    centred.align = HAlign::Center;
    Item none = left;
    none.field = QStringLiteral("Empty");
    Report r = oneDataset("T", band(20000, {left, centred, none}));
    MemoryDataProvider data;
    const QByteArray bytes = encoded(GetParam());
    // Guards that every format decodes back to 40 × 10 before layout.
    ASSERT_EQ(QImage::fromData(bytes).size(), QSize(40, 10));
    data.addTable("T", {{"Photo", FieldKind::Blob}, {"Empty", FieldKind::Blob}}, {{bytes, QVariant()}});
    const auto doc = Layouter::layout(r, data);
    // A 4:1 picture in a 20000 square box scales to 20000 × 5000; each x is the item's x plus
    // 10000 as in the other dumps, centring moves nothing because the width is filled, and the
    // empty blob prints nothing.
    EXPECT_EQ(PrimitiveDump::page(*doc, 0).toStdString(), "I 10000 10000 20000 5000\n"
                                                          "I 40000 10000 20000 5000\n");
    // The page keeps the original bytes for a picture this small.
    EXPECT_EQ(doc->image(doc->page(0).primitives[0].image), bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, Pictures, ::testing::Values("PNG", "BMP", "JPEG", "GIF"));

TEST(Items, RichTextKeepsItsFormattingAndWraps)
{
    Item rich;
    rich.kind = ItemKind::RichText;
    rich.field = QStringLiteral("Notes");
    rich.width = 40000;
    rich.height = 5000;
    Report r = oneDataset("T", band(5000, {rich}));
    MemoryDataProvider data;
    data.addTable("T", {{"Notes", FieldKind::RichText}},
                  {{"<html><body><p>Stir <b>gently</b> and serve warm with fresh bread and a green "
                    "salad on the side.</p></body></html>"}});
    const auto doc = Layouter::layout(r, data);
    const Page page = doc->page(0);
    ASSERT_GE(page.primitives.size(), 3);
    const Primitive& plain = page.primitives[0];
    const Primitive& bold = page.primitives[1];
    // The run splits into styled pieces: plain Stir, then bold gently on the same line to its
    // right.
    EXPECT_EQ(plain.text.trimmed(), "Stir");
    EXPECT_EQ(bold.text, "gently");
    EXPECT_TRUE(doc->style(bold.style).font.bold);
    EXPECT_FALSE(doc->style(plain.style).font.bold);
    EXPECT_GT(bold.x, plain.x);
    EXPECT_EQ(bold.y, plain.y);
    EXPECT_GT(page.primitives.last().y, plain.y); // wrapped onto further lines
    // Every piece stays within the box's right edge at 50000, allowing 100 micrometres of slack.
    for (const Primitive& p : page.primitives)
        EXPECT_LE(p.x + p.w, 10000 + 40000 + 100) << p.text.toStdString();
}

TEST(TextMeasure, WrapsWithinTheWidthAndLosesNoWord)
{
    TextMeasure measure;
    const FontSpec font;
    const QString text =
        QStringLiteral("Combine the flour, baking soda and salt; set aside. In a large bowl cream "
                       "the butter with both sugars until light and fluffy. "
                       "Supercalifragilisticexpialidociouslylongword ends it.");
    // At each width every line must measure within the width plus one micrometre, even with the
    // long final word, and the joined lines with spaces removed must give back every character.
    for (const Micrometres width : {20000, 35000, 60000}) {
        const QStringList lines = measure.wrap(font, text, width);
        EXPECT_GT(lines.size(), 1);
        for (const QString& line : lines)
            EXPECT_LE(measure.width(font, line), width + 1) << line.toStdString();
        EXPECT_EQ(lines.join(QString()).remove(' '), QString(text).remove(' '));
    }
}

} // namespace

namespace {

TEST(Pictures, LargePhotographsAreKeptAtPrintingSize)
{
    // A 3000 × 2000 photograph printed 2 inches wide needs 600 × 400 dots at 300 dpi.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as JPEG at quality 90, so the kept copy's size can be compared against it.
    photo.save(&buffer, "JPEG", 90);
    Item picture;
    picture.kind = ItemKind::Picture;
    picture.field = QStringLiteral("Photo");
    picture.width = inches(2);
    picture.height = inches(2);
    Report r = oneDataset("T", band(inches(2), {picture}));
    MemoryDataProvider data;
    data.addTable("T", {{"Photo", FieldKind::Blob}}, {{bytes}});
    const auto doc = Layouter::layout(r, data);
    const Primitive p = doc->page(0).primitives.value(0);
    // Two inches is 50800 micrometres, and the 3:2 aspect gives 33866 high; 33866 micrometres at
    // 300 dpi is 399.99 dots, hence 399 rows in the kept image.
    EXPECT_EQ(QSize(p.w, p.h), QSize(50800, 33866));
    const QByteArray kept = doc->image(p.image);
    EXPECT_EQ(QImage::fromData(kept).size(), QSize(600, 399));
    // The downscaled copy must be under a quarter of the original's size.
    EXPECT_LT(kept.size(), bytes.size() / 4);
}

} // namespace

namespace {

TEST(Document, KeepsEveryPrimitiveExactly)
{
    // Stores one page of four primitive kinds with extreme or odd values, plus an empty page, and
    // expects them back unchanged.
    Document doc;
    Page page;
    Primitive text;
    text.text = QStringLiteral("Crème brûlée – 100 %");
    text.style = doc.addStyle(TextStyle{FontSpec{}, 0xff102030, HAlign::Right});
    text.pattern = true;
    text.x = 0;
    // A y near the top of the 32-bit range and a 1-micrometre width must survive exactly.
    text.y = 2000000000;
    text.w = 1;
    text.h = 7;
    Primitive rising;
    rising.kind = PrimitiveKind::Line;
    rising.x = 5000;
    rising.y = 9000;
    rising.w = 3000;
    rising.h = -4000; // from bottom left to top right
    rising.penWidth = 254;
    rising.pen = 0xffffffff;
    Primitive box;
    box.kind = PrimitiveKind::Rect;
    // Negative coordinates must be kept as well.
    box.x = -10;
    box.fill = 0x80ff0000;
    Primitive picture;
    picture.kind = PrimitiveKind::Image;
    // addImage returns a handle into the document's image store, and the primitive refers to the
    // image through it.
    picture.image = doc.addImage(QByteArray("bytes"));
    page.primitives = {text, rising, box, picture};
    doc.addPage(page);
    doc.addPage(Page());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.page(0).primitives, page.primitives);
    EXPECT_TRUE(doc.page(1).primitives.isEmpty());
    // Equal styles are stored once.
    EXPECT_EQ(doc.addStyle(TextStyle{FontSpec{}, 0xff102030, HAlign::Right}), text.style);
}

} // namespace
