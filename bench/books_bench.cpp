// The record books' windows over a large household: 10,000 items, 200 pictures of 1600 x 1200 pixels
// spread over them, 20,000 maintenance entries, 1,000 vehicles with 20,000 history entries, 20,000
// books, 10,000 albums and 5,000 coupons. The program directory is built once beforehand; then the
// windows are created as the program creates them and these figures are measured and printed:
//   opening the inventory browse window, moving the editor to the next item with its picture shown, a
//   filter on Room over all items, loading a 12-megapixel JPEG into a new picture record and posting
//   it, opening the book collection, the music browse window, the music editor and the coupon
//   organizer, and the address book (10,000 people with 5 card years each) and the medical records (500
//   people with 10 rows in each list): opening them and moving to the next person.
#include "AddressMedicalBench.h"
#include "BenchProgramDirectory.h"
#include "BenchTiming.h"
#include "FormCreation.h"
#include "MakeDB.h"
#include "PictureLoader.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/DialogService.h"
#include "kit/FilterDialog.h"
#include "kit/PictureView.h"
#include "scrBooks.h"
#include "scrCoupon.h"
#include "scrInv.h"
#include "scrInvEdit.h"
#include "scrInvPicture.h"
#include "scrMusic.h"
#include "scrMusicEdit.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One item in every Items / Pictures = 50 gets a picture, so items 50, 100, … 10,000 have one.
constexpr int Items = 10000;
constexpr int Pictures = 200;
constexpr int EntriesPerItem = 2;
constexpr int Vehicles = 1000;
constexpr int HistoryPerVehicle = 20;
constexpr int Books = 20000;
constexpr int Albums = 10000;
constexpr int Coupons = 5000;
const QSize PictureSize(1600, 1200);
// 4000 × 3000 pixels, used only for the JPEG loaded in step 4.
const QSize PhotoSize(4000, 3000); // 12 megapixels

const char* const Rooms[] = {"Attic",  "Basement", "Bathroom", "Bedroom", "Den",    "Dining Room",
                             "Garage", "Hall",     "Kitchen",  "Laundry", "Office", "Porch"};

// A photograph-like picture: smooth colour fields with some texture, different for each seed.
QImage photo(QSize size, int seed)
{
    // Red follows the column and green follows the row, both shifted by multiples of the seed.
    // Blue mixes column and row by XOR. Every channel is masked to 0–255, so different seeds give
    // different colours for the same pixel.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x / 7 + seed * 37) & 0xff, (y / 5 + seed * 11) & 0xff, ((x ^ y) + seed) & 0xff);
    }
    return image;
}

// Answers the open dialog with one file and every question with its default.
void fillHousehold(const QString& dir)
{
    // Opens a table by its schema name in `dir`. The lambda returns a raw pointer, which is handed
    // straight to a unique_ptr below so that each table is closed and freed when this function
    // returns.
    auto open = [&dir](const char* name) {
        auto* t = new dw::Table(dw::schema::table(QString::fromLatin1(name)));
        t->setDirectory(dir);
        t->open();
        return t;
    };
    std::unique_ptr<dw::Table> items(open("Homeinv.DB")), entries(open("HomeInvMaint.db")),
        pictures(open("HomeInvPic.DB")), vehicles(open("Vehicle.db")), history(open("Vehhist.DB"));

    // The 1600 × 1200 picture is converted once; each stored picture is a copy of it.
    const QByteArray base = PictureLoader::toBitmap(photo(PictureSize, 1));
    {
        // Items, maintenance entries and pictures are written in one transaction, which this block
        // commits and ends before the vehicle transaction starts.
        dw::TransactionScope scope({items.get(), entries.get(), pictures.get()});
        const int every = Items / Pictures;
        for (int id = 1; id <= Items; ++id) {
            items->append();
            items->fieldByName("InvID")->setAsInteger(id);
            items->fieldByName("Item")->setAsString(QStringLiteral("Household item number %1").arg(id));
            // Rooms cycle through the twelve names, so each room holds 10,000 / 12, about 833
            // items. Step 3 filters on these names.
            items->fieldByName("Room")->setAsString(QString::fromLatin1(Rooms[id % 12]));
            items->fieldByName("Category")->setAsString(QStringLiteral("Category %1").arg(id % 20));
            items->fieldByName("Quantity")->setAsInteger(1 + id % 4);
            items->fieldByName("CostEA")->setAsFloat(10.0 + id % 300);
            items->post();
            for (int e = 0; e < EntriesPerItem; ++e) {
                entries->append();
                entries->fieldByName("Invid")->setAsInteger(id);
                entries->fieldByName("MaintDate")->setAsDate(QDate(2020, 1, 1).addDays(id % 900 + e * 30));
                entries->fieldByName("What")->setAsString(QStringLiteral("Service %1").arg(e + 1));
                entries->post();
            }
            // With every = 50, item 150 gets picture n = 3, item 10,000 gets picture n = 200.
            if (id % every == 0) {
                // Each picture differs from the others, so that no view can keep the last one.
                QByteArray bytes = base;
                const int n = id / every;
                // Overwrites the last 64 bytes with n * 31 + i, e.g. 31 to 94 for n = 1, so no two
                // stored pictures are byte-for-byte equal.
                for (int i = 0; i < 64; ++i)
                    bytes[bytes.size() - 1 - i] = char(n * 31 + i);
                pictures->append();
                pictures->fieldByName("InvID")->setAsInteger(id);
                pictures->fieldByName("Desc")->setAsString(QStringLiteral("Front view"));
                pictures->fieldByName("Pic")->setAsBytes(bytes);
                pictures->fieldByName("FilePath")
                    ->setAsString(QStringLiteral("C:\\Pictures\\item%1.jpg").arg(id));
                pictures->post();
            }
        }
        scope.commit();
    }
    {
        dw::TransactionScope scope({vehicles.get(), history.get()});
        int recNo = 0;
        for (int v = 1; v <= Vehicles; ++v) {
            // The vehicle number is padded to eight digits, e.g. vehicle 7 ends in 00000007, so
            // every VIN has the same length and is unique.
            const QString vin = QStringLiteral("1HGCM%1").arg(v, 8, 10, QLatin1Char('0'));
            vehicles->append();
            vehicles->fieldByName("VIN")->setAsString(vin);
            vehicles->fieldByName("DESC")->setAsString(QStringLiteral("Car %1").arg(v));
            vehicles->post();
            for (int h = 0; h < HistoryPerVehicle; ++h) {
                history->append();
                history->fieldByName("VIN")->setAsString(vin);
                // RecNo counts on across all vehicles, from 1 to 20,000, so it never repeats
                // between vehicles.
                history->fieldByName("RecNo")->setAsInteger(++recNo);
                history->fieldByName("Desc")->setAsString(QStringLiteral("Oil change"));
                history->fieldByName("Date")->setAsDate(QDate(2015, 1, 1).addDays(h * 90));
                history->post();
            }
        }
        scope.commit();
    }
}

void fillCollections(const QString& dir)
{
    auto open = [&dir](const char* name) {
        auto* t = new dw::Table(dw::schema::table(QString::fromLatin1(name)));
        t->setDirectory(dir);
        t->open();
        return t;
    };
    std::unique_ptr<dw::Table> books(open("books.DB")), albums(open("Music.DB")), coupons(open("Coupon.db"));
    // All three collections are written in a single transaction that is committed at the end.
    dw::TransactionScope scope({books.get(), albums.get(), coupons.get()});
    const QString abstract = QStringLiteral("<html><body><p>An abstract of <b>book %1</b>, with a second "
                                            "sentence in <i>italics</i>.</p></body></html>");
    for (int n = 1; n <= Books; ++n) {
        books->append();
        // Titles wrap at 15,000, so books n and n + 15,000 share a title, e.g. books 1 and 15,001
        // are both "Book title 00001".
        books->fieldByName("Title")->setAsString(
            QStringLiteral("Book title %1").arg(n % 15000, 5, 10, QLatin1Char('0')));
        books->fieldByName("ISBN")->setAsString(QStringLiteral("978-0-%1").arg(n, 8, 10, QLatin1Char('0')));
        books->fieldByName("Author")->setAsString(QStringLiteral("Author %1").arg(n % 900));
        books->fieldByName("Publisher")->setAsString(QStringLiteral("Publisher %1").arg(n % 60));
        books->fieldByName("Category")->setAsString(QStringLiteral("Category %1").arg(n % 20));
        books->fieldByName("Pages")->setAsInteger(100 + n % 700);
        books->fieldByName("Cost")->setAsFloat(5.0 + n % 40);
        books->fieldByName("DateAcquired")->setAsDate(QDate(2000, 1, 1).addDays(n % 8000));
        books->fieldByName("Abstract")->setAsString(abstract.arg(n));
        books->post();
    }
    for (int n = 1; n <= Albums; ++n) {
        albums->append();
        albums->fieldByName("AlbumID")->setAsString(QStringLiteral("A%1").arg(n, 7, 10, QLatin1Char('0')));
        albums->fieldByName("Title")->setAsString(QStringLiteral("Album %1").arg(n));
        albums->fieldByName("Artist")->setAsString(QStringLiteral("Artist %1").arg(n % 700));
        albums->fieldByName("Media")->setAsString(QStringLiteral("CD"));
        albums->fieldByName("Genre")->setAsString(QStringLiteral("Jazz"));
        albums->fieldByName("Cost")->setAsFloat(9.99);
        albums->fieldByName("YearReleased")->setAsInteger(1950 + n % 70);
        albums->post();
    }
    for (int n = 1; n <= Coupons; ++n) {
        coupons->append();
        coupons->fieldByName("CouponID")->setAsInteger(n);
        coupons->fieldByName("CouponItem")->setAsString(QStringLiteral("Coupon item %1").arg(n));
        coupons->fieldByName("Store")->setAsString(QStringLiteral("Store %1").arg(n % 30));
        coupons->fieldByName("ExpireDate")->setAsDate(QDate(2024, 1, 1).addDays(n % 365));
        // Values run in quarter steps from 0.25 to 3.00.
        coupons->fieldByName("Value")->setAsFloat(0.25 * (1 + n % 12));
        coupons->post();
    }
    scope.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // The program directory is set up before QApplication exists, and its tables are created only
    // afterwards.
    const BenchProgramDirectory program;
    const QString& programDirectory = program.path;
    QApplication app(argc, argv);
    program.createTables();

    QElapsedTimer timer;
    timer.start();
    // The tables are filled before the alias is registered and the windows are created, so the
    // windows open on full tables.
    fillHousehold(programDirectory);
    std::printf("household of %d items, %d pictures of %dx%d, %d maintenance entries, %d vehicles with %d "
                "history entries built in %.1f s\n",
                Items, Pictures, PictureSize.width(), PictureSize.height(), Items * EntriesPerItem, Vehicles,
                Vehicles * HistoryPerVehicle, msSince(timer) / 1000);
    timer.restart();
    addressmedical::fill(programDirectory);
    std::printf("address book of 10000 people with 5 card years each and 500 medical records with 10 rows in "
                "each list built in %.1f s\n",
                msSince(timer) / 1000);

    timer.restart();
    fillCollections(programDirectory);
    std::printf("%d books, %d albums and %d coupons built in %.1f s\n", Books, Albums, Coupons,
                msSince(timer) / 1000);

    program.registerAlias();
    BenchDialogs dialogs;
    // Dialogs are answered by `dialogs` from here on. Step 4 relies on this to supply the JPEG to
    // the open dialog.
    dw::DialogService::install(&dialogs);
    FormCreation create;
    createForms(create, programDirectory);
    // Without these windows or an open inventory table, nothing below can be measured, so the run
    // stops with exit code 1.
    if (!dataMod || !fmInv || !fmInvenEdit || !fmInvPicture || !dataMod->tbHomeInv->isActive()) {
        std::fprintf(stderr, "the windows or the tables are missing\n");
        return 1;
    }
    bool allMet = true;

    // 1. Opening the browse window, up to its first complete painting.
    timer.restart();
    fmInv->show();
    settle();
    // grab paints the whole window into a pixmap, so the time includes a complete painting and not
    // just the show call.
    fmInv->grab();
    // report returns whether the time met its target in milliseconds, here 200. allMet stays true
    // only if every report does.
    allMet &= report("opening the inventory browse window", msSince(timer), 200);

    // 2. The editor moving to the next item, whose picture is decoded and painted.
    fmInvenEdit->show();
    settle();
    dw::Table* items = dataMod->tbHomeInv;
    QToolButton* next = fmInvenEdit->invNav->button(dw::NavButton::Next);
    Figures toPicture, plain;
    const int every = Items / Pictures;
    for (int n = 1; n <= 30; ++n) {
        // With every = 50, n = 1 lands on item 149, just before item 150 with its picture. n = 30
        // lands on item 4,499. So thirty different pictures are shown, each 150 items apart.
        items->findKey({n * every * 3 - 1}); // the item just before one with a picture
        settle();
        // Painting the current item first keeps its picture out of the timed span.
        fmInvenEdit->DBImageAsp1->grab();
        timer.restart();
        next->click();
        // repaint paints at once rather than scheduling a paint, so the decode and painting fall
        // inside the measurement.
        fmInvenEdit->DBImageAsp1->repaint();
        toPicture.add(msSince(timer));
        if (!fmInvenEdit->DBImageAsp1->hasPicture()) {
            std::fprintf(stderr, "no picture shown for item %d\n",
                         int(items->fieldByName("InvID")->asInteger()));
            return 1;
        }
        timer.restart();
        // The second move goes from a picture item to the one after it, e.g. 150 to 151, which has
        // no picture.
        next->click();
        fmInvenEdit->DBImageAsp1->repaint();
        plain.add(msSince(timer));
    }
    // snprintf cuts the detail text at 95 characters plus the terminator.
    char detail[96];
    std::snprintf(detail, sizeof detail, "; max %.1f ms; to an item without picture %.1f ms", toPicture.max(),
                  plain.median());
    allMet &= report("editor to the next item, its 1600x1200 picture shown (median)", toPicture.median(), 50,
                     detail);

    // 3. A filter on Room through the browse window's filter dialog, grid repainted.
    Figures filtering;
    int shown = 0;
    // Each prefix is matched against the Room field. `shown` keeps only the last count, the one
    // for "Of".
    for (const char* room : {"Kit", "Gar", "Bed", "Of"}) {
        dw::FilterDialog* dialog = fmInv->filHomeInv;
        dialog->newSearch();
        dw::FilterCriterion criterion;
        criterion.field = QStringLiteral("Room");
        criterion.value = QString::fromLatin1(room);
        dialog->setCriterion(criterion);
        timer.restart();
        dialog->applyFilter();
        shown = items->recordCount();
        fmInv->wwDBGrid1->viewport()->repaint();
        filtering.add(msSince(timer));
    }
    std::snprintf(detail, sizeof detail, "; max %.1f ms; %d items match \"Of\"", filtering.max(), shown);
    allMet &= report("filter on Room over all items (median)", filtering.median(), 50, detail);
    // Starts a fresh search and applies it with no criterion set, so the later steps do not see
    // the "Of" filter.
    fmInv->filHomeInv->newSearch();
    fmInv->filHomeInv->applyFilter();

    // 4. A 12-megapixel JPEG loaded into a new picture record and posted.
    const QString jpeg = programDirectory + QStringLiteral("camera/IMG_0001.JPG");
    QDir().mkpath(programDirectory + QStringLiteral("camera"));
    photo(PhotoSize, 7).save(jpeg, "JPEG", 90);
    // Item 17 is not a multiple of 50 and has no picture of its own.
    items->findKey({17});
    settle();
    dialogs.nextFile = jpeg;
    // The timed span runs from the first button click to the last, including the description typed
    // in between.
    timer.restart();
    fmInvenEdit->BitBtn2->click();
    dataMod->tbHomeInvPic->fieldByName("Desc")->setAsString(QStringLiteral("Camera"));
    fmInvPicture->BitBtn1->click();
    fmInvPicture->BitBtn3->click();
    const double loaded = msSince(timer);
    // A picture record still in editing means the sequence did not post it, so the run fails.
    if (dataMod->tbHomeInvPic->isEditing()) {
        std::fprintf(stderr, "the picture was not posted\n");
        return 1;
    }
    std::snprintf(detail, sizeof detail, "; stored %.1f MB",
                  dataMod->tbHomeInvPic->fieldByName("Pic")->asBytes().size() / 1e6);
    allMet &= report("12-megapixel JPEG loaded into a new picture and posted", loaded, 1500, detail);

    // 5. Opening the book, music and coupon windows, each up to its first complete painting.
    fmInvenEdit->hide();
    fmInv->hide();
    const struct
    {
        QWidget* window;
        const char* what;
    } windows[] = {
        {fmBooks, "opening the book collection (20,000 books)"},
        {fmMusic, "opening the music browse window (10,000 albums)"},
        {fmMusicEdit, "opening the music editor"},
        {fmCoupon, "opening the coupon organizer (5,000 coupons)"},
    };
    for (const auto& w : windows) {
        // A missing window fails the whole run with exit code 1 before any of the remaining
        // windows is timed.
        if (!w.window) {
            std::fprintf(stderr, "window missing: %s\n", w.what);
            return 1;
        }
        timer.restart();
        w.window->show();
        settle();
        w.window->grab();
        allMet &= report(w.what, msSince(timer), 200);
    }
    // 6. The address book and the medical records.
    allMet &= addressmedical::measure(report);

    // Removes `dialogs` from the dialog service before it goes out of scope. The exit code is 0
    // even when targets are missed.
    dw::DialogService::install(nullptr);
    std::printf(allMet ? "all targets met\n" : "some targets missed\n");
    return 0;
}
