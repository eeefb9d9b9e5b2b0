/*
 * Builds a small household across the data module's tables: the single Options row, lookup lists,
 * home inventory with pictures and service records, recipes, accounts and vehicles with service
 * history. Lookup rows are entered before the rows that use their values, and several values recur
 * across tables on purpose: the extended warranty, the first manufacturer, the shared auto policy
 * number and places reused as service providers. Most dates are relative to dw::Clock::today,
 * while vehicle dates are fixed. The main tables and four lookups end on their first row.
 */
#include "SampleData.h"

#include "PictureLoader.h"
#include "SampleRows.h"
#include "base/Clock.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDate>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVariant>

namespace {

using sample::add;
using sample::Values;

// Adds one row per value with only the named field set; an empty list adds nothing.
void addAll(dw::Table* table, const char* field, const QStringList& values)
{
    for (const QString& value : values)
        add(table, {{field, value}});
}

// A simple drawing of a refrigerator, from the front or from the side, as a stored picture.
QByteArray refrigeratorPicture(bool side)
{
    // Landscape 480 x 360 for the front view, portrait 360 x 480 for the side; the image starts
    // uninitialised, but the wall gradient below covers every pixel.
    QImage image(side ? 360 : 480, side ? 480 : 360, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, image.height());
    wall.setColorAt(0, QColor(236, 226, 205));
    wall.setColorAt(1, QColor(196, 180, 150));
    p.fillRect(image.rect(), wall);
    // The floor band starts at five sixths of the height, 300 of 360 for the front and 400 of 480
    // for the side; its rectangle runs past the bottom edge and is clipped there.
    p.fillRect(QRect(0, image.height() * 5 / 6, image.width(), image.height()), QColor(120, 96, 70));
    // The front body reaches y 319, past the floor line at 300, and the side body reaches 409
    // against 400, so both stand on the floor.
    const QRect body = side ? QRect(110, 40, 140, 370) : QRect(150, 30, 180, 290);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(body, 12, 12);
    if (!side) {
        p.drawLine(body.left(), body.top() + 100, body.right(), body.top() + 100);
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRect(body.right() - 24, body.top() + 30, 8, 50), 3, 3);
        p.drawRoundedRect(QRect(body.right() - 24, body.top() + 130, 8, 80), 3, 3);
    } else {
        p.drawLine(body.right() - 16, body.top(), body.right() - 16, body.bottom());
    }
    // The painter is ended first, so all drawing is finished before PictureLoader::toBitmap reads
    // the image.
    p.end();
    return PictureLoader::toBitmap(image);
}

} // namespace

void fillSampleData(TdataMod& data)
{
    const QDate today = dw::Clock::today();
    // The single Options row holds the owner's details, the captions Label01 to Label08 and the
    // immunization list as CRLF-separated lines with a trailing CRLF; User01 and User03 below get
    // a colour and dimensions to suit the first and third captions.
    add(data.tbOptions, {{"Name", QStringLiteral("Margaret Holloway")},
                         {"Address", QStringLiteral("27 Orchard Lane")},
                         {"CitySTZip", QStringLiteral("Millbrook, VT 05401")},
                         {"Phone", QStringLiteral("(802) 555-0147")},
                         {"Label01", QStringLiteral("Color")},
                         {"Label02", QStringLiteral("Fabric")},
                         {"Label03", QStringLiteral("Dimensions")},
                         {"Label04", QStringLiteral("Gift From")},
                         {"Label05", QStringLiteral("Insured Value")},
                         {"Label06", QStringLiteral("Storage Box")},
                         {"Label07", QStringLiteral("Heirloom")},
                         {"Label08", QStringLiteral("For Sale")},
                         {"Immunizations", QStringLiteral("Measles (MMR)\r\nTetanus/Diphtheria\r\nPolio\r\n"
                                                          "Hepatitis B\r\nInfluenza\r\nChickenpox\r\n")}});

    // General categories; Maintenance and Repair are added later, just before the vehicles, and
    // fillSampleCollections adds the book ones.
    for (const char* c : {"Appliances", "Electronics", "Furniture", "Jewelry", "Kitchen", "Tools"}) {
        add(data.tbCategory, {{"Category", QString::fromLatin1(c)}});
    }
    // Rooms, statuses, conditions and places are entered before the inventory and vehicle rows use
    // "Kitchen", "In use", "Good" and the stores.
    addAll(data.tbRoom, "ROOM",
           {"Basement", "Dining Room", "Garage", "Kitchen", "Living Room", "Master Bedroom"});
    addAll(data.tbStatus, "STATUS", {"In use", "Stored", "Lent out", "Sold"});
    addAll(data.tbCondition, "CONDITION", {"New", "Like new", "Good", "Fair", "Poor"});
    addAll(data.tbPlace, "PLACE",
           {"Corner Hardware", "Gardner's Furniture", "Main Street Jewelers", "Online order", "Yard sale"});
    // These lookups serve the music and book collections filled by fillSampleCollections.
    addAll(data.tbMedia, "Media", {"CD", "Cassette", "LP", "DVD"});
    addAll(data.tbGenre, "Genre", {"Blues", "Classical", "Country", "Folk", "Jazz"});
    addAll(data.tbArtist, "Artist", {"Ella Fitzgerald", "Johnny Cash", "The Chieftains"});
    addAll(data.tbBookType, "BookType", {"Hardcover", "Paperback", "Reference"});
    // The extended plan, three years, is the warranty set on the first inventory item below.
    add(data.tbWarranty,
        {{"Warranty", QStringLiteral("Manufacturer")}, {"Desc", QStringLiteral("One year parts")}});
    add(data.tbWarranty,
        {{"Warranty", QStringLiteral("Extended")}, {"Desc", QStringLiteral("Store plan, 3 years")}});
    // The first maker has a full address and the second only city and country; the first is named
    // on the first inventory item's record.
    add(data.tbMfgr, {{"MANUFACT", QStringLiteral("Acme Appliance Co.")},
                      {"ADDRESS", QStringLiteral("400 Industrial Way")},
                      {"CITY", QStringLiteral("Dayton")},
                      {"STATE", QStringLiteral("OH")},
                      {"COUNTRY", QStringLiteral("USA")},
                      {"PHONE", QStringLiteral("800-555-0100")}});
    add(data.tbMfgr, {{"MANUFACT", QStringLiteral("Nordic Furniture")},
                      {"CITY", QStringLiteral("Oslo")},
                      {"COUNTRY", QStringLiteral("Norway")}});

    struct Item
    {
        const char* item;
        const char* category;
        const char* room;
        int quantity;
        double cost;
    };
    // ValueEA is 80% of CostEA: 1249.00 gives 999.20 and 95.50 gives 76.40. Every item is In use
    // and was bought 14 months before today.
    const Item items[] = {{"Refrigerator", "Appliances", "Kitchen", 1, 1249.00},
                          {"Oak dining table", "Furniture", "Dining Room", 1, 860.00},
                          {"Dining chairs", "Furniture", "Dining Room", 6, 95.50},
                          {"Television 42 inch", "Electronics", "Living Room", 1, 499.99},
                          {"Cordless drill", "Tools", "Garage", 1, 89.95}};
    for (const Item& i : items)
        add(data.tbHomeInv, {{"Item", QString::fromLatin1(i.item)},
                             {"Category", QString::fromLatin1(i.category)},
                             {"Room", QString::fromLatin1(i.room)},
                             {"Status", QStringLiteral("In use")},
                             {"Quantity", i.quantity},
                             {"CostEA", i.cost},
                             {"ValueEA", i.cost * 0.8},
                             {"DatePurch", today.addMonths(-14)}});

    // The refrigerator's pictures and service history.
    data.tbHomeInv->first();
    // Both pictures and both service rows are added while the row first() chose is current, and
    // the edit below goes to that same row; FilePath is only a path string, with the picture bytes
    // from refrigeratorPicture.
    add(data.tbHomeInvPic, {{"Desc", QStringLiteral("Front")},
                            {"Pic", refrigeratorPicture(false)},
                            {"FilePath", QStringLiteral("/home/margaret/Pictures/fridge-front.jpg")}});
    add(data.tbHomeInvPic, {{"Desc", QStringLiteral("Side")},
                            {"Pic", refrigeratorPicture(true)},
                            {"FilePath", QStringLiteral("/home/margaret/Pictures/fridge-side.jpg")}});
    // Services 8 and 2 months back, both after the purchase 14 months back; Who uses PLACE lookup
    // values.
    add(data.tbHomeInvMaint, {{"MaintDate", today.addMonths(-8)},
                              {"Cost", 89.0},
                              {"What", QStringLiteral("Replaced water filter")},
                              {"Who", QStringLiteral("Corner Hardware")}});
    add(data.tbHomeInvMaint, {{"MaintDate", today.addMonths(-2)},
                              {"Cost", 145.5},
                              {"What", QStringLiteral("Compressor checked, coils cleaned")},
                              {"Who", QStringLiteral("Online order")}});
    // Completes that item's record in one edit, reusing values entered above for manufacturer,
    // condition, place and warranty type.
    data.tbHomeInv->edit();
    data.tbHomeInv->fieldByName("Manufact")->setValue(QStringLiteral("Acme Appliance Co."));
    data.tbHomeInv->fieldByName("Model")->setValue(QStringLiteral("CoolLine 22"));
    data.tbHomeInv->fieldByName("ModelNum")->setValue(QStringLiteral("CL-2200-W"));
    data.tbHomeInv->fieldByName("SerialNum")->setValue(QStringLiteral("AC44817236"));
    data.tbHomeInv->fieldByName("Condition")->setValue(QStringLiteral("Good"));
    data.tbHomeInv->fieldByName("PlacePurch")->setValue(QStringLiteral("Corner Hardware"));
    data.tbHomeInv->fieldByName("WarrantyType")->setValue(QStringLiteral("Extended"));
    // 22 months ahead: bought 14 months ago with a 3-year plan, -14 + 36 = 22.
    data.tbHomeInv->fieldByName("WarrandyDate")->setValue(today.addMonths(22));
    data.tbHomeInv->fieldByName("Receipt")->setValue(true);
    data.tbHomeInv->fieldByName("ApprBy")->setValue(QStringLiteral("J. Whitcomb"));
    // Appraised 3 months ago at 950.00, below the 999.20 ValueEA set at insert.
    data.tbHomeInv->fieldByName("ApprDate")->setValue(today.addMonths(-3));
    data.tbHomeInv->fieldByName("ApprValue")->setValue(950.0);
    data.tbHomeInv->fieldByName("User01")->setValue(QStringLiteral("White"));
    data.tbHomeInv->fieldByName("User03")->setValue(QStringLiteral("30 x 34 x 70 in"));
    data.tbHomeInv->fieldByName("Desc")->setValue(QStringLiteral(
        "<html><body><p>Bottom-freezer model with <b>ice maker</b>.</p>"
        "<p>Water filter every <i>six months</i>; the filter is the CL-22 type.</p></body></html>"));
    data.tbHomeInv->post();

    struct Recipe
    {
        const char* title;
        const char* category;
    };
    // Category holds one or more comma-separated names; these five titles sort before the three
    // fillSampleRecipes adds.
    const Recipe recipes[] = {{"Apple Crisp", "Desserts, Fruit"},
                              {"Beef Stew", "Main dish, Stews"},
                              {"Cornbread", "Breads"},
                              {"Minestrone", "Soups, Vegetarian"},
                              {"Potato Leek Soup", "soups"}};
    for (const Recipe& r : recipes)
        add(data.tbCbook, {{"Title", QString::fromLatin1(r.title)},
                           {"Category", QString::fromLatin1(r.category)},
                           {"Yeild", QStringLiteral("6 servings")}});
    // Three accounts of different types; the auto policy number is the IPOLICY on both vehicles.
    add(data.tbAccount, {{"Policy", QStringLiteral("HO-448120")},
                         {"Name", QStringLiteral("Green Mountain Mutual")},
                         {"AcctType", QStringLiteral("Home")},
                         {"Address1", QStringLiteral("1 Insurance Plaza")},
                         {"City", QStringLiteral("Montpelier")},
                         {"State", QStringLiteral("VT")},
                         {"Zip", QStringLiteral("05602")},
                         {"Phone", QStringLiteral("(802) 555-0190")},
                         {"Email", QStringLiteral("claims@gmmutual.example")}});
    add(data.tbAccount, {{"Policy", QStringLiteral("AU-2207-55")},
                         {"Name", QStringLiteral("Lakeside Auto Insurance")},
                         {"AcctType", QStringLiteral("Auto")},
                         {"Address1", QStringLiteral("PO Box 311")},
                         {"Address2", QStringLiteral("Attn: Policy Services")},
                         {"City", QStringLiteral("Burlington")},
                         {"State", QStringLiteral("VT")},
                         {"Zip", QStringLiteral("05401")},
                         {"Phone", QStringLiteral("(800) 555-0112")},
                         {"Fax", QStringLiteral("(800) 555-0113")},
                         {"Notes", QStringLiteral("Two cars")}});
    add(data.tbAccount, {{"Policy", QStringLiteral("CHK-0093318")},
                         {"Name", QStringLiteral("Millbrook Savings Bank")},
                         {"AcctType", QStringLiteral("Checking")},
                         {"Address1", QStringLiteral("12 Main Street")},
                         {"City", QStringLiteral("Millbrook")},
                         {"State", QStringLiteral("VT")},
                         {"Zip", QStringLiteral("05401")},
                         {"Phone", QStringLiteral("(802) 555-0133")}});

    // Entered only now, just ahead of the rows that use them: the two categories for the service
    // history and the new place for the first vehicle.
    addAll(data.tbCategory, "Category", {"Maintenance", "Repair"});
    addAll(data.tbPlace, "PLACE", {"Lakeside Honda"});
    add(data.tbVehicle, {{"VIN", QStringLiteral("1HGCM82633A004352")},
                         {"DESC", QStringLiteral("Family sedan")},
                         {"YEAR", QStringLiteral("2019")},
                         {"MAKE", QStringLiteral("Honda")},
                         {"MODEL", QStringLiteral("Accord")},
                         {"DTPURCH", QDate(2019, 6, 14)},
                         {"PLACE", QStringLiteral("Lakeside Honda")},
                         {"ORIGODE", 12},
                         {"COST", 24150.0},
                         {"CONDITION", QStringLiteral("Good")},
                         {"COLOR", QStringLiteral("Silver")},
                         {"STYLE", QStringLiteral("4-door")},
                         {"IPOLICY", QStringLiteral("AU-2207-55")}});
    struct Service
    {
        const char* category;
        const char* desc;
        QDate date;
        double ode;
        double cost;
        const char* notes;
    };
    // Fixed dates with rising odometer readings, 41250 to 50122, added right after the first
    // vehicle and before the second, which gets none.
    const Service services[] = {
        {"Maintenance", "Oil and filter change", QDate(2023, 4, 3), 41250, 49.95, "Synthetic 0W-20"},
        {"Maintenance", "Four new tires", QDate(2023, 10, 21), 46910, 612.40, "Rotated every 7,500 miles"},
        {"Repair", "Front brake pads", QDate(2024, 2, 9), 50122, 189.00, ""},
    };
    for (const Service& v : services)
        add(data.tbVehHist, {{"Category", QString::fromLatin1(v.category)},
                             {"Desc", QString::fromLatin1(v.desc)},
                             {"Date", v.date},
                             {"ODE", v.ode},
                             {"Cost", v.cost},
                             {"Notes", QString::fromLatin1(v.notes)}});
    // The second vehicle has no PLACE.
    add(data.tbVehicle, {{"VIN", QStringLiteral("3FTTW8F93PRA11207")},
                         {"DESC", QStringLiteral("Pickup for the yard")},
                         {"YEAR", QStringLiteral("2022")},
                         {"MAKE", QStringLiteral("Ford")},
                         {"MODEL", QStringLiteral("Maverick")},
                         {"DTPURCH", QDate(2022, 9, 1)},
                         {"ORIGODE", 8},
                         {"COST", 27800.0},
                         {"CONDITION", QStringLiteral("Like new")},
                         {"COLOR", QStringLiteral("Blue")},
                         {"STYLE", QStringLiteral("Pickup")},
                         {"IPOLICY", QStringLiteral("AU-2207-55")}});

    // The main tables and four lookups are left on their first row.
    data.tbCbook->first();
    data.tbHomeInv->first();
    data.tbAccount->first();
    data.tbVehicle->first();
    for (dw::Table* lookup : {data.tbCategory, data.tbRoom, data.tbPlace, data.tbMfgr})
        lookup->first();
}
