// The layouts supplied with the program, packed into the repository of a program directory with a few
// rows in every table they print: each lays out, the item sheet prints only the item on screen, and
// the 5160 label sheets put every label where the sheet has it.
#include "ReportsFixture.h"

#include "ReportPreviewer.h"
#include "report/layout/Layouter.h"
#include "report/layout/PrimitiveDump.h"
#include "report/model/ReportJson.h"
#include "report/model/Units.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace dw;
using namespace dw::test;
using report::inches;

namespace {

// Encodes a solid-colour image of the given size as PNG, so picture fields hold a real image for
// the layouts to draw.
QByteArray pictureBytes(const QColor& color, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // QBuffer writes into bytes, and it must be open for writing before QImage::save can use it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class SuppliedLayoutsTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Every test starts with all supplied layouts packed, so findLayout can reach each by
        // name.
        packRepository(reportpack::readLayouts(DW_REPORT_LAYOUTS));
    }

    // A few rows in every table the layouts print.
    void fillBooks()
    {
        // Each addItem returns the new InvID, used here to tie the maintenance row and the picture
        // to their items. The values give totals of 2×45=90 for the lamp, 900 for the sofa and 350
        // for the desk.
        const double lamp = addItem("Brass lamp", "Lighting", 2, 45);
        const double sofa = addItem("Leather sofa", "Furniture", 1, 900);
        addItem("Oak desk", "Furniture", 1, 350);
        addPicture(sofa, "Front");
        addRow(data().tbHomeInvMaint, {{"Invid", lamp}, {"MaintDate", QDate(2023, 5, 1)}, {"Cost", 12.5}});
        addRow(data().tbBooks, {{"Title", "A Tale of Two Cities"},
                                {"ISBN", "1"},
                                {"Author", "Dickens"},
                                {"Category", "Fiction"},
                                {"CurrentValue", 12.0},
                                {"Abstract", "<html><body>A "
                                             "novel.</body></html>"}});
        addRow(data().tbBooks,
               {{"Title", "Cosmos"}, {"ISBN", "2"}, {"Category", "Science"}, {"CurrentValue", 20.0}});
        addRow(data().tbCoupon,
               {{"CouponItem", "Coffee"}, {"ExpireDate", QDate(2024, 4, 1)}, {"Value", 1.5}});
        addRow(data().tbCoupon,
               {{"CouponItem", "Soap"}, {"ExpireDate", QDate(2024, 3, 20)}, {"Value", 0.75}});
        addRow(data().tbAccount,
               {{"Policy", "P-100"}, {"Name", "Mutual Insurance"}, {"AcctType", "Insurance"}});
        addRow(data().tbAccount, {{"Policy", "C-200"}, {"Name", "First Bank"}, {"AcctType", "Checking"}});
        addRow(data().tbVehicle,
               {{"VIN", "1HGCM"}, {"DESC", "Family car"}, {"YEAR", "2015"}, {"MAKE", "Honda"}});
        addRow(data().tbVehHist, {{"VIN", "1HGCM"},
                                  {"Category", "Service"},
                                  {"Desc", "Oil change"},
                                  {"Date", QDate(2023, 1, 10)},
                                  {"Cost", 40.0},
                                  {"Notes", "Synthetic"}});
        // Every medical row carries the same Name, "Ann Smith".
        addRow(data().tbMRBase, {{"Name", "Ann Smith"}, {"MI_Name", "Health Co"}});
        addRow(data().tbMRDoctors, {{"Name", "Ann Smith"}, {"DrName", "Dr. Who"}, {"Kind", "General"}});
        addRow(data().tbMRMeds, {{"Name", "Ann Smith"},
                                 {"PerDate", QDate(2023, 2, 2)},
                                 {"PerscriptionID", 7.0},
                                 {"DrugName", "Aspirin"}});
        addRow(data().tbMRHistory,
               {{"Name", "Ann Smith"}, {"HDate", QDate(2020, 6, 1)}, {"Reason", "Checkup"}});
        addRow(data().tbMREmerContact, {{"Name", "Ann Smith"}, {"ContactName", "Bob Smith"}});
        addRecipe(1, "Apple pie", {{"Crust", "flour"}, {"Filling", "apples"}});
        addRecipe(2, "Bean soup", {{"", "beans"}});
        // Ann is on the holiday list and Bob is not, which the holiday label check relies on.
        addPerson("Ann", "Smith", true);
        addPerson("Bob", "Jones", false);
    }

    void addPerson(const QString& first, const QString& last, bool holiday)
    {
        addRow(data().tbAddr, {{"FirstName", first},
                               {"LastName", last},
                               {"Address1", "1 Main St"},
                               {"City", "Springfield"},
                               {"State", "IL"},
                               {"Postal", "62701"},
                               {"SendHoliday", holiday}});
    }

    report::Report layout(const QString& name)
    {
        // Parses the stored JSON of the named layout; a name that is not stored throws an Error
        // rather than giving an empty report.
        const auto stored = fmMain->reports().repository().findLayout(name);
        if (!stored)
            throw Error("no layout " + name);
        return report::ReportJson::read(stored->layout);
    }

    std::shared_ptr<report::Document> run(const QString& name)
    {
        // A fixed time of 9:00 today keeps printed dates and times the same throughout a test.
        return report::Layouter::layout(layout(name), provider(), QDateTime(today(), QTime(9, 0)));
    }

    // The text primitives of page `index` that read `text`.
    static QList<report::Primitive> texts(const report::Document& document, int index, const QString& text)
    {
        QList<report::Primitive> found;
        for (const report::Primitive& p : document.page(index).primitives)
            if (p.kind == report::PrimitiveKind::Text && p.text == text)
                found << p;
        return found;
    }
};

// Every name the program previews has its layout, and each lays out over the sample data.
TEST_F(SuppliedLayoutsTest, EachSuppliedLayoutRunsOnTheSampleData)
{
    fillBooks();
    // Puts the inventory and the cook book on their first rows for the layouts that print the
    // record on screen.
    data().tbHomeInv->first();
    data().tbCbook->first();
    QStringList names;
    for (const auto& [action, name] : fmMain->reportCommands())
        names << name;
    // Three layouts reached only through window Print buttons, added to the menu commands' names.
    names << "InventorySheet"
          << "RecipieSingle"
          << "RecipieTagged";
    const QList<reportpack::Layout> supplied = reportpack::readLayouts(DW_REPORT_LAYOUTS);
    // 19 menu commands plus these 3 make 22, and the supplied folder must hold exactly that many.
    EXPECT_EQ(names.size(), 22);
    EXPECT_EQ(supplied.size(), names.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        std::shared_ptr<report::Document> document;
        ASSERT_NO_THROW(document = run(name));
        ASSERT_GE(document->pageCount(), 1);
        EXPECT_TRUE(document->isComplete());
        // The name inside each layout must match the name it is stored under.
        EXPECT_EQ(layout(name).name, name);
    }
}

// A few figures that the layouts promise: subtotals by group, highest value first with a running
// total, letter headings, holiday labels only for the holiday-card list.
TEST_F(SuppliedLayoutsTest, GroupsTotalsAndOrderAsTheirNamesPromise)
{
    fillBooks();
    const QString byCategory = report::PrimitiveDump::all(*run("InventoryByCategory"), true);
    // Furniture is 900+350=1250, Lighting 2×45=90, and the grand total is 1340. The quotes make
    // each figure match a whole text item rather than part of a longer one.
    for (const char* expected :
         {"\"Furniture\"", "\"Lighting\"", "\"$1,250.00\"", "\"$90.00\"", "\"$1,340.00\""})
        EXPECT_TRUE(byCategory.contains(QLatin1String(expected))) << expected << "\n"
                                                                  << byCategory.toStdString();

    const QString byValue = report::PrimitiveDump::all(*run("InventoryByTotalValue"), true);
    const auto sofa = byValue.indexOf("Leather sofa"), desk = byValue.indexOf("Oak desk"),
               lamp = byValue.indexOf("Brass lamp");
    // Total value is quantity times value each, so the order must be sofa 900, desk 350, lamp 90.
    EXPECT_TRUE(sofa >= 0 && sofa < desk && desk < lamp) << byValue.toStdString();
    // The running total after each row: 900, 900+350=1250, then 1250+90=1340.
    for (const char* running : {"\"$900.00\"", "\"$1,250.00\"", "\"$1,340.00\""})
        EXPECT_TRUE(byValue.contains(QLatin1String(running))) << running;

    const QString index = report::PrimitiveDump::all(*run("RecipieIndex"), true);
    // Letter headings from "Apple pie" and "Bean soup".
    EXPECT_TRUE(index.contains("\"A\"") && index.contains("\"B\"")) << index.toStdString();

    const QString holiday = report::PrimitiveDump::all(*run("Holiday Label - 5160"), true);
    EXPECT_TRUE(holiday.contains("Ann Smith"));
    EXPECT_FALSE(holiday.contains("Bob Jones"));
    const QString address = report::PrimitiveDump::all(*run("Address Label - 5160"), true);
    EXPECT_TRUE(address.contains("Ann Smith") && address.contains("Bob Jones"));

    const QString vehicles = report::PrimitiveDump::all(*run("VehicleMaintenance"), true);
    // $40.00 comes from the oil change's Cost of 40.0.
    EXPECT_TRUE(vehicles.contains("Oil change") && vehicles.contains("\"$40.00\"")) << vehicles.toStdString();
}

// "InventorySheet" prints the item on screen with all its pictures, and nothing of the others.
TEST_F(SuppliedLayoutsTest, InventorySheetPrintsOnlyTheItemOnScreenWithItsPictures)
{
    const double lamp = addItem("Brass lamp", "Lighting", 1, 45);
    const double sofa = addItem("Leather sofa", "Furniture", 1, 900);
    addItem("Oak desk", "Furniture", 1, 350);
    // One picture for the lamp and two for the sofa, each a 300×200 PNG of its own colour.
    for (const auto& [id, desc, color] :
         {std::tuple{lamp, "Lamp front", QColor(Qt::red)}, std::tuple{sofa, "Sofa front", QColor(Qt::green)},
          std::tuple{sofa, "Sofa back", QColor(Qt::blue)}}) {
        Table* pictures = data().tbHomeInvPic;
        pictures->append();
        pictures->fieldByName("InvID")->setValue(id);
        pictures->fieldByName("Desc")->setAsString(desc);
        pictures->fieldByName("Pic")->setAsBytes(pictureBytes(color, 300, 200));
        pictures->post();
    }
    // Places the item table on the sofa, the record the sheet prints.
    ASSERT_TRUE(data().tbHomeInv->findKey({sofa}));

    const std::shared_ptr<report::Document> sheet = run("InventorySheet");
    const QString dump = report::PrimitiveDump::all(*sheet);
    EXPECT_TRUE(dump.contains("Leather sofa"));
    EXPECT_TRUE(dump.contains("Sofa front") && dump.contains("Sofa back"));
    for (const char* other : {"Brass lamp", "Oak desk", "Lamp front"})
        EXPECT_FALSE(dump.contains(QLatin1String(other))) << other;
    // Lines beginning "I ", counting the first line too, must number exactly 2, matching the
    // sofa's two pictures.
    EXPECT_EQ(dump.count(QLatin1String("\nI ")) + (dump.startsWith("I ") ? 1 : 0), 2) << dump.toStdString();
}

// "RecipieSingle" prints the recipe on screen: its ingredients by section, then its directions.
TEST_F(SuppliedLayoutsTest, SingleRecipePrintsTheRecipeOnScreenWithIngredientsThenDirections)
{
    addRecipe(1, "Apple pie", {{"Crust", "flour"}, {"Filling", "apples"}});
    addRecipe(2, "Bean soup", {{"", "beans"}});
    // Apple pie is the first row; it gets directions and stays the record on screen.
    data().tbCbook->first();
    data().tbCbook->edit();
    data().tbCbook->fieldByName("Mix")->setAsString("<html><body>Bake it.</body></html>");
    data().tbCbook->post();

    const QString dump = report::PrimitiveDump::all(*run("RecipieSingle"), true);
    const QStringList order = {"Apple pie", "Crust", "flour", "Filling", "apples", "Directions", "Bake it."};
    // Each text must appear after the previous one. Starting at -1 lets the first search begin at
    // 0.
    qsizetype at = -1;
    for (const QString& text : order) {
        // indexOf gives -1 when the text is missing, which also fails the check below.
        const qsizetype next = dump.indexOf(text, at + 1);
        EXPECT_GT(next, at) << text.toStdString() << "\n" << dump.toStdString();
        at = next;
    }
    EXPECT_FALSE(dump.contains("Bean soup") || dump.contains("beans"));
}

// 5160 sheets: three across, ten down, 2⅝ × 1 inch labels from ½ inch down and 3⁄16 inch in, 2¾ inch
// apart across and 1 inch down; every label placed from the sheet's origin.
TEST_F(SuppliedLayoutsTest, LabelSheetsPutEveryLabelAtItsPlace)
{
    // 31 people, all on the holiday list, fill one 30-label sheet and put one label on a second
    // page. Zero padding keeps P01 to P31 in the same order as text as by number.
    for (int i = 1; i <= 31; ++i)
        addPerson(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Label"), true);
    for (const char* name : {"Address Label - 5160", "Holiday Label - 5160"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<report::Document> sheets = run(name);
        ASSERT_EQ(sheets->pageCount(), 2);
        // The name line sits 3⁄16 inch into the label and 0.15 inch below its top.
        const int insetX = inches(3, 16), insetY = inches(150, 1000);
        // One expected label: its page, its place on that page, and its name line.
        struct Case
        {
            int page;
            int label; // 1-based on its page
            QString text;
        };
        // Label 30 is the last place on the first sheet: column 29%3=2, row 29/3=9.
        const QList<Case> cases = {
            {0, 1, "P01 Label"}, {0, 3, "P03 Label"}, {0, 30, "P30 Label"}, {1, 1, "P31 Label"}};
        for (const Case& c : cases) {
            const QList<report::Primitive> found = texts(*sheets, c.page, c.text);
            ASSERT_EQ(found.size(), 1) << c.text.toStdString();
            // For label 3: column 2, row 0, so x = 3/16 + 2×11/4 + 3/16 = 5 7/8 inch and y = 1/2 +
            // 0 + 0.15 = 0.65 inch.
            const int column = (c.label - 1) % 3, row = (c.label - 1) / 3;
            EXPECT_EQ(found[0].x, inches(3, 16) + column * inches(11, 4) + insetX) << c.text.toStdString();
            EXPECT_EQ(found[0].y, inches(1, 2) + row * inches(1) + insetY) << c.text.toStdString();
            // The name line is inset 3/16 inch on both sides: 2 5/8 − 3/8 = 2 1/4 inch wide.
            EXPECT_EQ(found[0].w, inches(21, 8) - 2 * inches(3, 16));
        }
        const report::PageSetup& page = sheets->pageSetup();
        EXPECT_EQ(page.columnWidth(), inches(21, 8));
        // The column width plus the gap, 2 5/8 + 1/8, gives the 2 3/4 inch spacing across.
        EXPECT_EQ(page.columns.gap, inches(1, 8));
    }
}

} // namespace
