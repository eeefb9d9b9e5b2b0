/*
 * Adds the rows the report layouts print to the data module's tables. New rows are appended
 * through sample::add. Rows that already exist in the recipe and home inventory tables are edited
 * in place, and the inventory table also gets generated JPEG pictures. fillReportSampleData calls
 * the two helpers first and then adds books, coupons and medical records. It finishes by moving
 * the recipe and inventory cursors back to their first rows.
 */
#include "ReportSampleData.h"

#include "SampleRows.h"
#include "base/Clock.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QVariant>

namespace {

using sample::add;
using sample::Values;

// A plain drawing of a table top from above or aside, as a JPEG the way a camera stores it.
QByteArray tablePicture(bool aside)
{
    // The side view is a 640 by 360 landscape frame. The view from above is a 480 square.
    QImage image(aside ? 640 : 480, aside ? 360 : 480, QImage::Format_RGB32);
    image.fill(QColor(228, 232, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 50, 20), 4));
    p.setBrush(QColor(160, 110, 60));
    if (aside) {
        // The slab runs from x 60 to 580. The legs start at 90 and 526 and are 24 wide, so each
        // sits 30 inside its end of the slab (526 + 24 = 550, which is 580 - 30).
        p.drawRect(60, 110, 520, 40);
        p.drawRect(90, 150, 24, 160);
        p.drawRect(526, 150, 24, 160);
    } else {
        // A 360 circle with a 60 margin is centred in the 480 square.
        p.drawEllipse(QRect(60, 60, 360, 360));
    }
    // Painting is ended before the image is encoded, so every stroke is in the saved bytes.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 85 of 100 is used. The result of the save is not checked.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// Walks every recipe already in tbCbook in its current order. The first recipe gets the grouped
// crisp ingredients and every later recipe the ungrouped stew list. Each recipe also gets
// directions, a preparation time, a contributor and a tag. If the table is empty, nothing is
// added. The cursor is left at eof.
void addRecipeDetails(TdataMod& data)
{
    struct Line
    {
        const char* group;
        const char* qty;
        const char* measure;
        const char* ingredient;
    };
    const QList<Line> crisp = {{"Filling", "6", "", "tart apples, peeled and sliced"},
                               {"Filling", "1", "tbsp", "lemon juice"},
                               {"Filling", "1/2", "tsp", "cinnamon"},
                               {"Topping", "3/4", "cup", "rolled oats"},
                               {"Topping", "1/2", "cup", "brown sugar"},
                               {"Topping", "1/2", "cup", "flour"},
                               {"Topping", "6", "tbsp", "cold butter, diced"}};
    const QList<Line> stew = {{"", "2", "lb", "beef chuck, in 1-inch cubes"},
                              {"", "3", "", "carrots, sliced"},
                              {"", "4", "", "potatoes, quartered"},
                              {"", "1", "", "onion, chopped"},
                              {"", "4", "cup", "beef broth"}};
    data.tbCbook->first();
    int recipe = 0;
    while (!data.tbCbook->eof()) {
        // Only recipe position 0 gets the crisp lines. Positions 1, 2 and so on all reuse the stew
        // lines.
        const QList<Line>& lines = recipe == 0 ? crisp : stew;
        // Ingredient numbers restart for each recipe: 1 to 7 for the crisp and 1 to 5 for the
        // stew.
        int number = 0;
        for (const Line& l : lines)
            add(data.tbCbooki, {{"Group", QString::fromLatin1(l.group)},
                                {"IngredNo", ++number},
                                {"Qty", QString::fromLatin1(l.qty)},
                                {"Measure", QString::fromLatin1(l.measure)},
                                {"Ingred", QString::fromLatin1(l.ingredient)}});
        data.tbCbook->edit();
        // The first recipe's directions are HTML with paragraphs and bold text, and the others are
        // plain text, so the layouts show both kinds of content.
        data.tbCbook->fieldByName("Mix")->setAsString(
            recipe == 0
                ? QStringLiteral("<html><body><p>Heat the oven to <b>375 F</b>. Toss the apples with the "
                                 "lemon juice and cinnamon and spread them in a buttered 8-inch dish.</p>"
                                 "<p>Rub the topping together until crumbly, scatter it over the fruit "
                                 "and bake for 40 minutes, until golden.</p></body></html>")
                : QStringLiteral("Brown the beef in batches, add the vegetables and broth, and simmer "
                                 "covered for two hours."));
        data.tbCbook->fieldByName("PrepTime")->setValue(recipe == 0 ? 20 : 30);
        data.tbCbook->fieldByName("Contrib")->setValue(QStringLiteral("Grandma Ruth"));
        // The tag is set on even positions (0, 2, ...) and cleared on odd ones.
        data.tbCbook->fieldByName("Tag")->setValue(recipe % 2 == 0);
        // The edit is posted before next() moves the cursor, so each row's changes are saved.
        data.tbCbook->post();
        data.tbCbook->next();
        ++recipe;
    }
}

// Builds 34 address rows by cycling lists of different lengths (12, 7, 5 and 4), so the
// combinations vary. For i = 13 this gives first name 1, last name 6, street 3, city 1 and house
// number 10 + 13 * 7 = 101.
void addPeople(TdataMod& data)
{
    const char* first[] = {"Alice", "Brian", "Carmen", "David", "Elena", "Frank",
                           "Grace", "Henry", "Irene",  "James", "Karen", "Louis"};
    const char* last[] = {"Anderson", "Baker", "Castillo", "Dubois", "Evans", "Fischer", "Garcia"};
    const char* streets[] = {"Maple Avenue", "Oak Street", "Birch Lane", "Elm Court", "Pine Road"};
    const char* cities[][3] = {{"Burlington", "VT", "05401"},
                               {"Portland", "ME", "04101"},
                               {"Albany", "NY", "12207"},
                               {"Concord", "NH", "03301"}};
    // 34 rows are more than one label sheet holds, so the label layout needs a second page.
    for (int i = 0; i < 34; ++i) {
        const auto* city = cities[i % 4];
        // Only every sixth row (i = 0, 6, ..., 30) gets an apartment line. The phone suffix is 100
        // + i padded to four digits, so i = 0 gives 0100. The e-mail address is lowercased after
        // the names are joined. Because the day of birth runs only from 1 to 27, the date is valid
        // in every month. A row is Family when i % 3 == 0. SendHoliday is false for the 11 rows
        // where i % 3 == 2, which leaves 23 on the holiday-card list.
        add(data.tbAddr,
            {{"FirstName", QString::fromLatin1(first[i % 12])},
             {"LastName", QString::fromLatin1(last[i % 7])},
             {"Address1", QStringLiteral("%1 %2").arg(10 + i * 7).arg(QString::fromLatin1(streets[i % 5]))},
             {"Address2", i % 6 == 0 ? QStringLiteral("Apartment %1").arg(i + 2) : QString()},
             {"City", QString::fromLatin1(city[0])},
             {"State", QString::fromLatin1(city[1])},
             {"Postal", QString::fromLatin1(city[2])},
             {"Country", QStringLiteral("USA")},
             {"HomePh", QStringLiteral("(802) 555-%1").arg(100 + i, 4, 10, QLatin1Char('0'))},
             {"Email", QStringLiteral("%1.%2@example.com").arg(first[i % 12], last[i % 7]).toLower()},
             {"BirthDate", QDate(1950 + i, 1 + i % 12, 1 + i % 27)},
             {"Category", i % 3 == 0 ? QStringLiteral("Family") : QStringLiteral("Friends")},
             {"SendHoliday", i % 3 != 2}});
    }
}

} // namespace

// Dates are taken from dw::Clock::today(), so coupon expiry and prescription dates follow whatever
// day the clock is set to.
void fillReportSampleData(TdataMod& data)
{
    const QDate today = dw::Clock::today();
    addRecipeDetails(data);
    addPeople(data);

    struct Book
    {
        const char* title;
        const char* author;
        const char* category;
        const char* type;
        double value;
    };
    const Book books[] = {{"The Old Man and the Sea", "Ernest Hemingway", "Fiction", "Paperback", 8.5},
                          {"A Brief History of Time", "Stephen Hawking", "Science", "Hardcover", 18.0},
                          {"The Joy of Cooking", "Irma S. Rombauer", "Cooking", "Hardcover", 35.0},
                          {"Walden", "Henry David Thoreau", "Fiction", "Paperback", 6.0},
                          {"Cosmos", "Carl Sagan", "Science", "Paperback", 12.0}};
    // The ISBN entry increments isbn before the Pubdate and Location entries of the same braced
    // list read it, because elements of a braced list are evaluated left to right. Book 1
    // therefore gets ISBN suffix 001111 and shelf 1, and book 5 gets 005555 and shelf 5. The
    // publication year rises by four per book.
    int isbn = 0;
    // Cost is 90% of the current value, for example 8.5 gives 7.65.
    for (const Book& b : books)
        add(data.tbBooks,
            {{"Title", QString::fromLatin1(b.title)},
             {"ISBN", QStringLiteral("978-0-00-%1").arg(++isbn * 1111, 6, 10, QLatin1Char('0'))},
             {"Author", QString::fromLatin1(b.author)},
             {"Category", QString::fromLatin1(b.category)},
             {"Type", QString::fromLatin1(b.type)},
             {"Publisher", QStringLiteral("Classic House")},
             {"Pubdate", QDate(1980 + isbn * 4, 5, 1)},
             {"Location", QStringLiteral("Den shelf %1").arg(isbn)},
             {"Cost", b.value * 0.9},
             {"CurrentValue", b.value},
             {"Abstract", QStringLiteral("<html><body><p>A well-loved copy of <i>%1</i>, with notes "
                                         "in the margins.</p></body></html>")
                              .arg(QString::fromLatin1(b.title))}});

    struct Coupon
    {
        const char* item;
        const char* maker;
        int days;
        double value;
    };
    const Coupon coupons[] = {{"Breakfast cereal", "Morning Mills", 12, 1.00},
                              {"Laundry detergent", "CleanCo", 40, 2.50},
                              {"Coffee, 12 oz", "Roast & Co", 5, 1.50},
                              {"Paper towels", "Softee", 75, 0.75}};
    // Each expiry date is 5 to 75 days after today, so every coupon is still current on the
    // clock's day.
    for (const Coupon& c : coupons)
        add(data.tbCoupon, {{"CouponItem", QString::fromLatin1(c.item)},
                            {"Manufacturer", QString::fromLatin1(c.maker)},
                            {"Store", QStringLiteral("Millbrook Market")},
                            {"Department", QStringLiteral("Grocery")},
                            {"ExpireDate", today.addDays(c.days)},
                            {"Value", c.value},
                            {"Quantity", QStringLiteral("1")}});

    // Each person gets one base record, two doctors, one medication, one history entry and one
    // emergency contact, all keyed by the same Name. The flag picks the first person's values by
    // the leading letter M.
    for (const char* person : {"Margaret Lee", "Thomas Lee"}) {
        const QString name = QString::fromLatin1(person);
        const bool margaret = name.startsWith(QLatin1Char('M'));
        add(data.tbMRBase, {{"Name", name},
                            {"Address", QStringLiteral("12 Maple Avenue, Burlington VT")},
                            {"Phone", QStringLiteral("(802) 555-0142")},
                            {"DOB", margaret ? QDate(1961, 4, 12) : QDate(1958, 9, 30)},
                            {"BloodType", margaret ? QStringLiteral("A+") : QStringLiteral("O-")},
                            {"MStatus", QStringLiteral("Married")},
                            {"Height", margaret ? QStringLiteral("5'5\"") : QStringLiteral("5'11\"")},
                            {"MI_Name", QStringLiteral("Green Mountain Health")},
                            {"MI_Phone", QStringLiteral("(800) 555-0170")},
                            {"MI_Group", QStringLiteral("GRP-5521")},
                            {"MI_Policy", QStringLiteral("GMH-771203")},
                            {"MI_EffDate", QDate(2020, 1, 1)},
                            {"DI_Name", QStringLiteral("Bright Smile Dental")},
                            {"DI_Policy", QStringLiteral("BSD-44102")}});
        add(data.tbMRDoctors,
            {{"Name", name},
             {"DrName", QStringLiteral("Patel, Anita")},
             {"Kind", QStringLiteral("Family practice")},
             {"Notes", QStringLiteral("<html><body>Annual physical in <b>May</b>.</body></html>")}});
        add(data.tbMRDoctors,
            {{"Name", name}, {"DrName", QStringLiteral("Brooks, Sam")}, {"Kind", QStringLiteral("Dentist")}});
        // The prescription date is three months before today.
        add(data.tbMRMeds,
            {{"Name", name},
             {"PerDate", today.addMonths(-3)},
             {"PerscriptionID", 4471.0},
             {"MedType", QStringLiteral("Tablet")},
             {"Status", QStringLiteral("Active")},
             {"DrugName", margaret ? QStringLiteral("Lisinopril") : QStringLiteral("Atorvastatin")},
             {"DrugPurpose", margaret ? QStringLiteral("Blood pressure") : QStringLiteral("Cholesterol")},
             {"DrugDosage", QStringLiteral("10 mg daily")},
             {"Pharmacy", QStringLiteral("Main Street Pharmacy")},
             {"Doctor", QStringLiteral("Patel, Anita")}});
        add(data.tbMRHistory, {{"Name", name},
                               {"HDate", QDate(2019, 8, 14)},
                               {"Reason", QStringLiteral("Knee arthroscopy")},
                               {"Comments", QStringLiteral("Outpatient; full recovery after six weeks.")}});
        // Each person names the other as the emergency contact.
        add(data.tbMREmerContact,
            {{"Name", name},
             {"ContactName", margaret ? QStringLiteral("Thomas Lee") : QStringLiteral("Margaret Lee")},
             {"Address", QStringLiteral("12 Maple Avenue, Burlington VT")},
             {"Pri_phone", QStringLiteral("(802) 555-0142")},
             {"Alt_Phone", QStringLiteral("(802) 555-0199")}});
    }

    // The dining table's photo and pictures.
    data.tbHomeInv->first();
    // The photo goes to the second inventory row, so at least two rows must already exist.
    data.tbHomeInv->next();
    data.tbHomeInv->edit();
    data.tbHomeInv->fieldByName("Photo")->setAsBytes(tablePicture(false));
    data.tbHomeInv->post();
    // Both pictures are appended to the picture table, one for each view.
    add(data.tbHomeInvPic, {{"Desc", QStringLiteral("Top")}, {"Pic", tablePicture(false)}});
    add(data.tbHomeInvPic, {{"Desc", QStringLiteral("Side")}, {"Pic", tablePicture(true)}});

    // Both cursors are returned to their first rows, because the recipe loop left tbCbook at eof
    // and the photo step left tbHomeInv on its second row.
    data.tbHomeInv->first();
    data.tbCbook->first();
}
