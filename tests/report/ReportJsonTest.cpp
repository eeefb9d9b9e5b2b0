/*
 * Tests that report layouts are written to JSON and read back. One layout sets a value in every
 * part of the model and must compare equal after a write followed by a read. The written text must
 * also store enums by name and declare micrometre units. A minimal document must take the default
 * page. Each malformed document in a parameterised list must make read throw dw::Error with a
 * message that contains a given phrase.
 */
#include "ReportFixture.h"

#include "report/model/ReportJson.h"

#include "base/Error.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace dw::report;
using namespace dw::report::test;

namespace {

// A layout that uses every part of the model at least once.
Report everything()
{
    // Starts from the fixture page and sets orientation and columns on top, so the page part also
    // holds values the round trip must carry.
    Report r = smallReport();
    r.name = QStringLiteral("Everything");
    r.page.orientation = Orientation::Landscape;
    r.page.columns = Columns{3, 66675, 3175};
    DatasetSpec inv = table("Inv");
    inv.fields = QStringList{"Item", "Category"};
    inv.order = {SortTerm{"Category", false}, SortTerm{"TotValue", true}};
    inv.filter = QStringLiteral("Category = 'Kitchen'");
    DatasetSpec pics;
    pics.name = QStringLiteral("Pics");
    pics.pipeline = QStringLiteral("plInvenPic");
    pics.master = QStringLiteral("Inv");
    pics.links = {FieldLink{"InvID", "InvID"}};
    r.datasets = {inv, pics};
    // Sets x 1, y 2, width 3 and height 4, all distinct, so any two lengths swapped while reading
    // would break the equality below.
    Item styled = field("Item", 1, 2, 3, 4);
    styled.font = FontSpec{"DejaVu Serif", 12.5, true, true, true};
    styled.color = QColor("#123456");
    styled.background = QColor("#fedcba");
    styled.align = HAlign::Right;
    styled.format = ValueFormat::Money;
    styled.decimals = 0;
    styled.grouping = true;
    styled.wordWrap = true;
    styled.canGrow = true;
    styled.border = Border{true, false, true, false, 500, QColor("#ff0000")};
    styled.visibility = Visibility::WhenNotEmpty;
    styled.visibilityField = QStringLiteral("Category");
    Item picture;
    picture.kind = ItemKind::Picture;
    picture.image = QByteArray("\x89PNG\r\n\x1a\n-not-really", 19);
    // A group-scoped total names its group, so the link from the item to the group is part of what
    // must survive.
    Item total = calc(CalcFunction::Average, CalcScope::Group, "TotValue", 7);
    total.group = QStringLiteral("ByCategory");
    Item expr = field(QString(), 0);
    expr.expression = QStringLiteral("upper(left(Item, 1))");
    r.title = band(1000, {text("Title", 0, 0), picture});
    r.pageHeader = band(2000, {styled});
    r.columnHeader = band(3000, {});
    Group g;
    g.name = QStringLiteral("ByCategory");
    g.field = QStringLiteral("Category");
    g.newPage = true;
    g.keepTogether = true;
    g.repeatHeader = true;
    g.header = band(4000, {expr});
    g.footer = band(5000, {total});
    r.body.dataset = QStringLiteral("Inv");
    r.body.groups = {g};
    r.body.header = band(100, {});
    r.body.detail = band(6000, {field("Item", 0)});
    // Set explicitly so that this band flag is among the values compared after the round trip.
    r.body.detail.keepTogether = false;
    Section sub;
    sub.dataset = QStringLiteral("Pics");
    sub.detail = band(7000, {});
    r.body.subsections.push_back(sub);
    r.body.footer = band(200, {});
    Item nofm;
    nofm.kind = ItemKind::PageNofM;
    nofm.text = QStringLiteral("Page %1 of %2");
    r.summary = band(8000, {calc(CalcFunction::Maximum, CalcScope::Report, "TotValue", 0)});
    r.pageFooter = band(9000, {nofm});
    return r;
}

TEST(ReportJson, RoundTripKeepsEveryPart)
{
    const Report original = everything();
    const QByteArray bytes = ReportJson::write(original);
    EXPECT_EQ(ReportJson::read(bytes), original);
    // Enums are stored by name, lengths with their unit.
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(root["units"].toString(), "micrometre");
    EXPECT_EQ(root["page"].toObject()["orientation"].toString(), "landscape");
    // These search the raw text, so they also require the writer to put a space after each colon.
    EXPECT_TRUE(bytes.contains("\"kind\": \"pageNofM\""));
    EXPECT_TRUE(bytes.contains("\"format\": \"money\""));
}

TEST(ReportJson, DefaultsAreTheLetterPageWithQuarterInchMargins)
{
    // Only the header and an empty detail band are given, so every page value checked below comes
    // from the reader's defaults.
    const Report r = ReportJson::read(R"({"format":"dwellkeeper-report","version":1,"units":"micrometre",
        "body":{"detail":{"height":0}}})");
    EXPECT_EQ(r.page.paperWidth, 215900);
    EXPECT_EQ(r.page.paperHeight, 279401);
    // 6350 micrometres is 6.35 mm, a quarter inch.
    EXPECT_EQ(r.page.marginLeft, 6350);
    EXPECT_EQ(r.page.marginBottom, 6350);
    EXPECT_EQ(r.page.paperName, "Letter");
}

// One malformed document and a phrase that its error message must contain.
struct Refusal
{
    const char* json;
    const char* message; // part of the error's text
};

class ReportJsonRefuses : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(ReportJsonRefuses, WithAClearMessage)
{
    // read must throw dw::Error: returning normally fails the case, and other exception types are
    // not caught here.
    try {
        ReportJson::read(GetParam().json);
        FAIL() << "read " << GetParam().json;
    } catch (const dw::Error& e) {
        // A substring check pins only the phrase that matters, and the full message is streamed
        // out when the phrase is missing.
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().message))) << e.message().toStdString();
    }
}

// The cases cover a newer version, no version, other units, a missing format tag, cut-off JSON, an
// unknown enum name, a fractional length and a master dataset that is not defined.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReportJsonRefuses,
    ::testing::Values(
        Refusal{R"({"format":"dwellkeeper-report","version":2,"units":"micrometre","name":"New"})",
                "\"New\" cannot be read: it was saved in layout version 2, and this program reads versions "
                "up to 1"},
        Refusal{R"({"format":"dwellkeeper-report","units":"micrometre"})", "no valid version"},
        Refusal{R"({"format":"dwellkeeper-report","version":1,"units":"inch"})", "not in micrometres"},
        Refusal{R"({"version":1})", "not a report layout"}, Refusal{"{\"format\":", "not valid JSON"},
        Refusal{R"({"format":"dwellkeeper-report","version":1,"units":"micrometre",
                  "body":{"detail":{"height":5,"items":[{"kind":"sparkle"}]}}})",
                "\"sparkle\" is not a known value of \"kind\""},
        Refusal{R"({"format":"dwellkeeper-report","version":1,"units":"micrometre",
                  "body":{"detail":{"height":2.5}}})",
                "\"height\" is not a whole number of micrometres"},
        Refusal{R"({"format":"dwellkeeper-report","version":1,"units":"micrometre",
                  "datasets":[{"name":"D","table":"T.DB","master":"Nobody"}]})",
                "follows \"Nobody\", which does not exist"}));

} // namespace
