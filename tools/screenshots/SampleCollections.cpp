/*
 * Adds books, albums and coupons from fixed arrays of C-string structs, converted with fromLatin1
 * and passed to sample::add, then sets where each table's cursor rests. It relies on
 * fillSampleData's lookups: the Kitchen category and the book types, conditions, media, genres and
 * artists used here are entered there, not here. Coupon expiries and one book's value date count
 * from dw::Clock::today, while album purchase dates are fixed.
 */
#include "SampleCollections.h"

#include "SampleRows.h"
#include "base/Clock.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDate>
#include <QVariant>

namespace {

using sample::add;
using sample::Values;

void addBooks(TdataMod& data)
{
    // Only these three categories are added here, each with the Books flag set; the Kitchen
    // category one book uses comes from fillSampleData.
    for (const char* category : {"Biography", "Fiction", "Nature"})
        add(data.tbCategory, {{"Category", QString::fromLatin1(category)}, {"Books", true}});
    struct Book
    {
        const char* title;
        const char* isbn;
        const char* author;
        const char* publisher;
        const char* type;
        const char* category;
        const char* subject;
        int pages;
        double cost;
        const char* condition;
    };
    // The two Walden rows share title and author and differ in ISBN, publisher, type and cost, so
    // the lookups below need the ISBN as well as the title.
    const Book books[] = {
        {"A Sand County Almanac", "978-0-19-500777-0", "Aldo Leopold", "Oxford University Press", "Paperback",
         "Nature", "Conservation", 240, 14.95, "Good"},
        {"Cannery Row", "978-0-14-017737-7", "John Steinbeck", "Penguin Books", "Paperback", "Fiction",
         "Monterey", 208, 12.00, "Fair"},
        {"Moby-Dick", "978-0-14-243724-7", "Herman Melville", "Penguin Classics", "Paperback", "Fiction",
         "Whaling", 720, 18.00, "Like new"},
        {"The Joy of Cooking", "978-0-7432-4626-2", "Irma S. Rombauer", "Scribner", "Hardcover", "Kitchen",
         "Cookery", 1152, 35.00, "Good"},
        {"Walden", "978-0-300-11008-1", "Henry David Thoreau", "Yale University Press", "Hardcover", "Nature",
         "Simple living", 352, 28.50, "New"},
        {"Walden", "978-0-486-28495-7", "Henry David Thoreau", "Dover Publications", "Paperback", "Nature",
         "Simple living", 224, 4.50, "Fair"},
    };
    for (const Book& b : books)
        add(data.tbBooks, {{"Title", QString::fromLatin1(b.title)},
                           {"ISBN", QString::fromLatin1(b.isbn)},
                           {"Author", QString::fromLatin1(b.author)},
                           {"Publisher", QString::fromLatin1(b.publisher)},
                           {"Type", QString::fromLatin1(b.type)},
                           {"Category", QString::fromLatin1(b.category)},
                           {"Subject", QString::fromLatin1(b.subject)},
                           {"Pages", b.pages},
                           {"Cost", b.cost},
                           {"Condition", QString::fromLatin1(b.condition)}});

    // The Yale Walden in full, on every page.
    data.tbBooks->findKey({QStringLiteral("Walden"), QStringLiteral("978-0-300-11008-1")});
    // The row is put in edit mode, filled field by field from the list below, then posted; the
    // loan, valuation and rich-text Abstract fields are set on this copy only.
    data.tbBooks->edit();
    // Names are plain char pointers, turned into QString when each field is looked up; CurrValDate
    // is one month before today, so the valuation always looks recent.
    const Values more = {
        {"Editor", QStringLiteral("Jeffrey S. Cramer")},
        {"Issue", QStringLiteral("1")},
        {"Edition", QStringLiteral("Annotated edition")},
        {"Pubdate", QDate(2004, 6, 10)},
        {"Copyright", QStringLiteral("2004")},
        {"Rating", QStringLiteral("*****")},
        {"Rcost", 32.0},
        {"CurrentValue", 22.0},
        {"CurrValDate", dw::Clock::today().addMonths(-1)},
        {"DateAcquired", QDate(2011, 5, 21)},
        {"AcqFrom", QStringLiteral("Online order")},
        {"Location", QStringLiteral("Study, top shelf")},
        {"OnLoanTo", QStringLiteral("Ruth Alvarez")},
        {"Abstract",
         QStringLiteral("<html><body><p>Thoreau's account of the <b>two years, two months and two days</b> "
                        "he spent in a cabin by Walden Pond, 1845 to 1847.</p>"
                        "<p>This edition carries <i>Cramer's notes</i> on every page, a map of the pond and "
                        "the surveys Thoreau made of its depth.</p></body></html>")},
    };
    for (const auto& [name, value] : more)
        data.tbBooks->fieldByName(QString::fromLatin1(name))->setValue(value);
    data.tbBooks->post();
}

void addAlbums(TdataMod& data)
{
    struct Album
    {
        const char* id;
        const char* title;
        const char* artist;
        const char* media;
        const char* genre;
        int year;
        const char* label;
        const char* catalog;
        double cost;
        const char* location;
    };
    // IDs carry the medium as a prefix, CD-, CS- or LP-, with a running number per medium.
    const Album albums[] = {
        {"CD-0001", "At Folsom Prison", "Johnny Cash", "CD", "Country", 1968, "Columbia", "CK 65955", 11.99,
         "Den rack"},
        {"CD-0002", "Ella and Louis", "Ella Fitzgerald", "CD", "Jazz", 1956, "Verve", "825 373-2", 13.49,
         "Den rack"},
        {"CS-0001", "The Long Black Veil", "The Chieftains", "Cassette", "Folk", 1995, "RCA Victor",
         "09026-62702-4", 8.99, "Car"},
        {"LP-0001", "Ella Sings Gershwin", "Ella Fitzgerald", "LP", "Jazz", 1950, "Decca", "DL 5300", 25.00,
         "Tom Wheeler"},
        {"LP-0002", "Ride This Train", "Johnny Cash", "LP", "Country", 1960, "Columbia", "CL 1464", 18.00,
         "Attic crate"},
    };
    // DatePurch takes year % 97 first, then times 11 days after 2010-03-01, giving 0 to 1056 days.
    // For 1968: 1968 % 97 = 28, 28 * 11 = 308 days, so 2011-01-03. For 1956: 16 * 11 = 176 days,
    // so 2010-08-24.
    for (const Album& a : albums)
        add(data.tbMusic, {{"AlbumID", QString::fromLatin1(a.id)},
                           {"Title", QString::fromLatin1(a.title)},
                           {"Artist", QString::fromLatin1(a.artist)},
                           {"Media", QString::fromLatin1(a.media)},
                           {"Genre", QString::fromLatin1(a.genre)},
                           {"YearReleased", a.year},
                           {"AlbumLabel", QString::fromLatin1(a.label)},
                           {"AlbumCatalogNo", QString::fromLatin1(a.catalog)},
                           {"Cost", a.cost},
                           {"DatePurch", QDate(2010, 3, 1).addDays(a.year % 97 * 11)},
                           {"Location", QString::fromLatin1(a.location)}});
}

void addCoupons(TdataMod& data)
{
    // Taken once so every expiry counts from the same day.
    const QDate today = dw::Clock::today();
    struct Coupon
    {
        const char* item;
        const char* manufacturer;
        const char* store;
        const char* department;
        int days; // until it expires
        double value;
        const char* quantity;
    };
    // Expiries run 6 to 90 days out, so one coupon lapses within a week and one about three months
    // on; Quantity is text, so "4 cups" and "2 boxes" keep their units.
    const Coupon coupons[] = {
        {"Ground coffee 12 oz", "Green Mountain", "Corner Market", "Beverages", 30, 1.50, "1"},
        {"Laundry detergent", "Tide", "Shop Rite", "Household", 12, 2.00, "2"},
        {"Greek yogurt", "Cabot", "Corner Market", "Dairy", 6, 0.75, "4 cups"},
        {"Furnace filter", "Honeywell", "Corner Hardware", "Heating", 90, 5.00, "1"},
        {"Cereal, any", "General Mills", "Shop Rite", "Breakfast", 21, 1.00, "2 boxes"},
    };
    for (const Coupon& c : coupons)
        add(data.tbCoupon, {{"CouponItem", QString::fromLatin1(c.item)},
                            {"Manufacturer", QString::fromLatin1(c.manufacturer)},
                            {"Store", QString::fromLatin1(c.store)},
                            {"Department", QString::fromLatin1(c.department)},
                            {"ExpireDate", today.addDays(c.days)},
                            {"Value", c.value},
                            {"Quantity", QString::fromLatin1(c.quantity)}});
}

} // namespace

void fillSampleCollections(TdataMod& data)
{
    // The Walden copy's extra fields are filled inside addBooks, before the albums and coupons
    // exist.
    addBooks(data);
    addAlbums(data);
    addCoupons(data);
    // Looked up again by title and ISBN so the fully filled Walden is the current book; the other
    // three tables rest on their first row.
    data.tbBooks->findKey({QStringLiteral("Walden"), QStringLiteral("978-0-300-11008-1")});
    data.tbMusic->first();
    data.tbCoupon->first();
    data.tbCategory->first();
}
