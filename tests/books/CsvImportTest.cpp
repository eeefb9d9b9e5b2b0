/*
 * Tests CSV import into each book through the grid's "Import from CSV…" action, and through
 * CsvImporter directly. The fixture writes files into a temporary folder and queues the file name
 * for the open dialog. It also queues a callback that runs while the import window is shown
 * modally; the callback records the window's preview, OK state and result in a Run, then presses
 * OK or Cancel. Round-trip tests export a table, empty it, reset its counter, import, and export
 * again to compare bytes. Other tests cover per-row refusals, derived fields, history rows bound
 * to vehicles, damaged files, and cancelling, all of which must leave tables and counters
 * unchanged where nothing is imported.
 */
#include "CsvImporter.h"
#include "WindowFixture.h"
#include "scrAccounts.h"
#include "scrAddr.h"
#include "scrBooks.h"
#include "scrCbook.h"
#include "scrCoupon.h"
#include "scrCsvImport.h"
#include "scrInv.h"
#include "scrMusic.h"
#include "scrVehEdit.h"
#include "scrVehicle.h"

#include "engine/DataSource.h"
#include "kit/DBGrid.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <ostream>

using namespace dw;
using namespace dw::test;

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Fixture giving every test its own temporary folder for CSV files, plus helpers to export, import
// and read the Options counters.
class CsvImportTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Every file a test writes goes into this folder, so a failure to create it ends the test
        // at once.
        ASSERT_TRUE(files.isValid());
    }

    QString pathOf(const QString& name) const { return QDir(files.path()).filePath(name); }

    // Writing over an existing file of the same name lets one test reuse "c.csv" for several
    // cases. The returned path is the one later passed to the open dialog.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(pathOf(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // Returns an empty array when the file cannot be opened, so a missing export shows up as an
    // empty comparison.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Queues the file name the save dialog will return, triggers the grid's export, and reads back
    // what was written.
    QByteArray exportGrid(DBGrid* grid, const QString& name)
    {
        dialogs->setNextFile(pathOf(name));
        grid->exportCsvAction()->trigger();
        return readFile(pathOf(name));
    }

    // Finds the import action by its object name among the grid's actions, or returns null when
    // the grid has none.
    static QAction* importAction(DBGrid* grid)
    {
        for (QAction* action : grid->actions())
            if (action->objectName() == QLatin1String("actImportCsv"))
                return action;
        return nullptr;
    }

    // What the import window showed and did.
    struct Run
    {
        bool shown = false;
        bool okEnabled = false;
        // The preview's message about columns, which also carries the "cannot be imported" text
        // when the file is refused as a whole.
        QString unmatched;
        QString result;
        QStringList refused; // "line: reason"
        QStringList titles;  // the preview's column titles
        int previewRows = 0;
    };

    // Imports the file through the grid's "Import from CSV…", pressing OK (or Cancel) in the window.
    Run importThroughGrid(DBGrid* grid, const QString& path, bool pressOk = true)
    {
        Run run;
        dialogs->setNextFile(path);
        dialogs->setNextModal([&run, pressOk](QDialog& dialog) {
            auto* window = qobject_cast<TfmCsvImport*>(&dialog);
            // An ASSERT inside the callback leaves only the callback, so a wrong window leaves
            // `run.shown` false.
            ASSERT_NE(window, nullptr);
            run.shown = true;
            run.okEnabled = window->btnOK->isEnabled();
            run.unmatched = window->lblUnmatched->text();
            run.previewRows = window->grdPreview->rowCount();
            for (int c = 0; c < window->grdPreview->columnCount(); ++c)
                run.titles << window->grdPreview->horizontalHeaderItem(c)->text();
            // On the cancel path, `result` and `refused` stay empty.
            if (!pressOk) {
                window->btnCancel->click();
                return;
            }
            window->btnOK->click();
            run.result = window->lblResult->text();
            // Each refused row is an item whose first column is the line number and second the
            // reason, joined as "line: reason".
            for (int i = 0; i < window->lvRefused->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = window->lvRefused->topLevelItem(i);
                run.refused << item->text(0) + ": " + item->text(1);
            }
            window->btnCancel->click();
        });
        QAction* action = importAction(grid);
        // EXPECT rather than ASSERT because the function returns a Run. A grid without the action
        // yields an empty Run.
        EXPECT_NE(action, nullptr);
        if (action)
            action->trigger();
        return run;
    }

    qint64 counter(const char* name) { return data().tbOptions->fieldByName(name)->asInteger(); }

    // Clears the counter so an emptied table is numbered again from the start, as on a fresh
    // database. Books without a counter pass an empty name and skip this.
    void resetCounter(const QString& name)
    {
        if (name.isEmpty())
            return;
        data().tbOptions->edit();
        data().tbOptions->fieldByName(name)->clear();
        data().tbOptions->post();
    }

    QTemporaryDir files;
};

// ---- round trips -----------------------------------------------------------------------------------

struct Book
{
    const char* name;
    // The grid and table are fetched through functions because the windows and data module exist
    // only after SetUp has run.
    std::function<DBGrid*()> grid;
    std::function<Table*(TdataMod&)> table;
    const char* counter; // the Options counter that numbers the book's rows; empty when none
    QList<Values> rows;
};

// Lets googletest print a failing parameter by its name instead of its bytes.
void PrintTo(const Book& book, std::ostream* out)
{
    *out << book.name;
}

// Rich text holding quotation marks and a comma, so an export must quote and escape it for the
// round trip to match.
const QString Rich =
    QStringLiteral("<!DOCTYPE HTML><html><body><p>Bought in <b>Paris</b>, \"on sale\"</p></body></html>");

// One entry per importable book. The rows carry commas, quotes, line breaks, non-ASCII text,
// binary data and omitted fields, so both the export quoting and the import parsing are exercised.
const QList<Book> Books = {
    {"inventory",
     [] { return fmInv->wwDBGrid1; },
     [](TdataMod& d) { return d.tbHomeInv; },
     "NextInvNo",
     {{{"Item", "Clock, mantel"},
       {"Quantity", 3},
       {"CostEA", 2.5},
       {"ValueEA", 1234.56},
       {"DatePurch", QDate(2019, 2, 28)},
       {"Receipt", true},
       {"Desc", Rich},
       {"User07", true},
       {"Photo", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)}},
      {{"Item", QString::fromUtf8("Cr\xC3\xA8me pot \"large\"")}, {"Room", "Kitchen"}, {"Desc", "one\ntwo"}},
      {{"Item", "Empty"}}}},
    {"vehicles",
     [] { return fmVehicle->wwDBGrid1; },
     [](TdataMod& d) { return d.tbVehicle; },
     "",
     {{{"VIN", "1HGCM82633A004352"},
       {"DESC", "Family car"},
       {"YEAR", "2003"},
       {"DTPURCH", QDate(2004, 5, 1)},
       {"ORIGODE", 12.5},
       {"COST", 18999.99}},
      {{"VIN", "JH4KA7561PC008269"}, {"MAKE", "Acura, Inc."}}}},
    {"vehicle history",
     [] { return fmVehEdit->wwDBGrid1; },
     [](TdataMod& d) { return d.tbVehHist; },
     "NextVehMaint",
     {{{"Category", "Oil"},
       {"Desc", "Oil change"},
       {"Date", QDate(2024, 1, 9)},
       {"ODE", 10500},
       {"Cost", 39.95},
       {"Notes", "Synthetic\r\n5W-30"}},
      {{"Desc", "Tyres, \"all season\""}, {"Cost", 400}}}},
    {"books",
     [] { return fmBooks->wwDBGrid1; },
     [](TdataMod& d) { return d.tbBooks; },
     "",
     {{{"Title", "Moby Dick"},
       {"ISBN", "978-0142437247"},
       {"Pages", 720},
       {"Cost", 12.5},
       {"Pubdate", QDate(1851, 10, 18)},
       {"Abstract", Rich.toUtf8()}},
      {{"Title", "Moby Dick"}, {"ISBN", "0-000"}, {"Author", QString::fromUtf8("M\xC3\xA9lville")}}}},
    {"music",
     [] { return fmMusic->wwDBGrid1; },
     [](TdataMod& d) { return d.tbMusic; },
     "",
     {{{"AlbumID", "A1"},
       {"Title", "Kind of Blue"},
       {"Genre", "Jazz"},
       {"Cost", 9.99},
       {"YearReleased", 1959}},
      {{"AlbumID", "A2"}, {"Title", "Abbey Road, remastered"}}}},
    {"coupons",
     [] { return fmCoupon->wwDBGrid1; },
     [](TdataMod& d) { return d.tbCoupon; },
     "NextCouponID",
     {{{"CouponItem", "Coffee"}, {"ExpireDate", QDate(2024, 4, 1)}, {"Value", 1.5}, {"Quantity", "2"}},
      {{"CouponItem", "Tea, green"}}}},
    {"accounts",
     [] { return fmAccounts->wwDBGrid1; },
     [](TdataMod& d) { return d.tbAccount; },
     "",
     {{{"Policy", "P-1"},
       {"Name", "Acme Insurance"},
       {"City", " Springfield "},
       {"State", "IL"},
       {"Zip", "62701"}},
      {{"Policy", "P-2"}, {"Notes", "short"}}}},
    {"address book",
     [] { return fmAddr->wwDBGrid1; },
     [](TdataMod& d) { return d.tbAddr; },
     "NextAddrNo",
     {{{"FirstName", "Ann"},
       {"LastName", "Smith"},
       {"City", "Boston"},
       {"BirthDate", QDate(1980, 7, 4)},
       {"SendCard", true},
       {"Notes", Rich}},
      {{"FirstName", QString::fromUtf8("Zo\xC3\xAB")},
       {"LastName", "O'Neil, Jr."},
       {"Anniv", QDate(2001, 6, 2)}}}},
};

class CsvRoundTripTest : public CsvImportTest, public ::testing::WithParamInterface<Book>
{
};

TEST_P(CsvRoundTripTest, ExportThenImportIntoAnEmptyBookGivesTheSameRows)
{
    const Book& book = GetParam();
    Table* table = book.table(data());
    // History rows belong to a vehicle, so one vehicle is added first and the history grid shows
    // its rows.
    if (table == data().tbVehHist) // history hangs on a vehicle
        addRow(data().tbVehicle, {{"VIN", "VIN-1"}});
    for (const Values& row : book.rows)
        addRow(table, row);
    table->first();

    const QByteArray before = exportGrid(book.grid(), "before.csv");
    ASSERT_FALSE(before.isEmpty());

    // Resetting the counter makes the imported rows receive the same numbers as the originals.
    // Otherwise numbered columns would differ between the two exports.
    table->emptyTable();
    resetCounter(QString::fromLatin1(book.counter));
    const Run run = importThroughGrid(book.grid(), pathOf("before.csv"));
    EXPECT_TRUE(run.okEnabled) << run.unmatched.toStdString();
    EXPECT_EQ(run.unmatched, QStringLiteral("Every column matches a field."));
    // The result names the number of rows and the caption bookFor gives the table. For example, 3
    // inventory rows give "3 rows imported into …, 0 refused."
    EXPECT_EQ(run.result, QStringLiteral("%1 rows imported into %2, 0 refused.")
                              .arg(book.rows.size())
                              .arg(books::CsvImporter::bookFor(data(), table).caption));
    EXPECT_EQ(table->recordCount(), book.rows.size());

    table->first();
    const QByteArray after = exportGrid(book.grid(), "after.csv");
    // Comparing as std::string makes googletest print both texts on a mismatch.
    EXPECT_EQ(after.toStdString(), before.toStdString());
}

// googletest test names allow only letters, digits and underscores, so "vehicle history" becomes
// "vehicle_history".
INSTANTIATE_TEST_SUITE_P(Books, CsvRoundTripTest, ::testing::ValuesIn(Books),
                         [](const ::testing::TestParamInfo<Book>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// ---- what a row goes through ---------------------------------------------------------------------

TEST_F(CsvImportTest, RowsAreNumberedDerivedAndCheckedAsAPostWould)
{
    addRow(data().tbHomeInv, {{"Item", "Already here"}}); // takes number 1
    // Traced by line: 2 Lamp imported with number 2; 3 too long; 4 'lots'; 5 out of range; 6 bad
    // cost (all refused, numbered 3–6); 7 empty row imported as 7; 8 Rug imported as 8; 9 refused
    // for its field count. That gives three imported, five refused, and eight preview rows.
    const QString path =
        writeFile("items.csv", "ITEM,quantity,CostEA,InvID,TotCost,Colour\r\n"
                               "Lamp,3,2.5,77,999,red\r\n"
                               "This item description is longer than fifty characters,1,,,,\r\n"
                               "Chair,lots,,,,\r\n"
                               "Table,40000,,,,\r\n"
                               "Sofa,1,1.234.5,,,\r\n"
                               ",,,,,\r\n"
                               "Rug,2,10,,,\r\n"
                               "Too,many,fields,in,this,row,here\r\n");
    const Run run = importThroughGrid(fmInv->wwDBGrid1, path);
    // Headers are matched to fields without regard to case (ITEM → Item). Program-set columns and
    // unknown columns are shown but not imported.
    EXPECT_EQ(run.titles,
              (QStringList{"ITEM\n\u2192 Item", "quantity\n\u2192 Quantity", "CostEA\n\u2192 CostEA",
                           "InvID\n(numbered or set by the program)",
                           "TotCost\n(numbered or set by the program)", "Colour\n(matches no field)"}));
    EXPECT_EQ(run.unmatched, QStringLiteral("Columns that match no field and are not imported: Colour"));
    EXPECT_EQ(run.previewRows, 8);
    EXPECT_EQ(run.result, QStringLiteral("3 rows imported into Household Inventory, 5 refused."));
    EXPECT_EQ(run.refused,
              (QStringList{
                  "3: Item holds at most 50 characters; the value has 53.",
                  "4: 'lots' is not a valid value for field 'Quantity'",
                  "5: 40000 is not a valid value for field 'Quantity'. The allowed range is -32768 to 32767",
                  "6: '1.234.5' is not a valid value for field 'Cost Each'",
                  "9: The row has 7 fields; the first line names 6."}));

    Table* items = data().tbHomeInv;
    ASSERT_TRUE(items->findKey({2}));
    EXPECT_EQ(items->fieldByName("Item")->asString(), QStringLiteral("Lamp"));
    // TotCost is derived from Quantity × CostEA = 3 × 2.5 = 7.5. The file's 999 is ignored.
    EXPECT_DOUBLE_EQ(items->fieldByName("TotCost")->asFloat(), 7.5);
    EXPECT_FALSE(items->fieldByName("Receipt")->asBoolean());
    EXPECT_FALSE(items->fieldByName("Receipt")->isNull()); // the new-record hook's default
    ASSERT_TRUE(items->findKey({7}));                      // refused rows used up the numbers they were given
    EXPECT_TRUE(items->fieldByName("Item")->isNull());
    ASSERT_TRUE(items->findKey({8}));
    EXPECT_EQ(items->fieldByName("Item")->asString(), QStringLiteral("Rug"));
    // Rug has no ValueEA in the file, so its derived total value is 0.
    EXPECT_DOUBLE_EQ(items->fieldByName("TotValue")->asFloat(), 0);
    EXPECT_EQ(counter("NextInvNo"), 8);
    // The file's InvID of 77 was not used as a key.
    EXPECT_FALSE(items->findKey({77}));
}

TEST_F(CsvImportTest, KeyViolationsAndRequiredValuesRefuseTheirRowOnly)
{
    addRow(data().tbMusic, {{"AlbumID", "A1"}, {"Title", "Old"}});
    const QString path = writeFile("music.csv", "AlbumID,Title,DatePurch\n"
                                                "A1,Clash,\n"
                                                "A2,New,2020-02-29\n"
                                                "A2,Twice,\n"
                                                "A3,Bad date,2021-02-30\n"
                                                "A4,Short date,3/4/2022\n");
    const Run run = importThroughGrid(fmMusic->wwDBGrid1, path);
    EXPECT_EQ(run.refused, (QStringList{"2: Key violation.", "4: Key violation.",
                                        "5: '2021-02-30' is not a valid date for field 'DatePurch'."}));
    Table* music = data().tbMusic;
    EXPECT_EQ(music->recordCount(), 3);
    ASSERT_TRUE(music->findKey({"A1"}));
    EXPECT_EQ(music->fieldByName("Title")->asString(), QStringLiteral("Old"));
    ASSERT_TRUE(music->findKey({"A4"}));
    // "3/4/2022" is read month first, giving 4 March 2022.
    EXPECT_EQ(music->fieldByName("DatePurch")->asDate(), QDate(2022, 3, 4));
}

TEST_F(CsvImportTest, DerivedFieldsOfAccountsAndAddressesAreComputed)
{
    // CityStZip is rebuilt from the trimmed city, the state and the zip. The file's "ignored"
    // value is discarded.
    importThroughGrid(
        fmAccounts->wwDBGrid1,
        writeFile("a.csv", "Policy,City,State,Zip,CityStZip\r\nP9, Salem ,OR,97301,ignored\r\n"));
    ASSERT_TRUE(data().tbAccount->findKey({"P9"}));
    EXPECT_EQ(data().tbAccount->fieldByName("CityStZip")->asString(), QStringLiteral("Salem, OR 97301"));

    importThroughGrid(fmAddr->wwDBGrid1,
                      writeFile("p.csv", "FirstName,LastName,Fullname\r\nAnn,Smith,x\r\n"));
    Table* people = data().tbAddr;
    ASSERT_EQ(people->recordCount(), 1);
    people->first();
    // Fullname is composed "Last, First", and Index takes the first number from NextAddrNo.
    EXPECT_EQ(people->fieldByName("Fullname")->asString(), QStringLiteral("Smith, Ann"));
    EXPECT_EQ(people->fieldByName("Index")->asInteger(), 1);
    EXPECT_EQ(counter("NextAddrNo"), 1);
}

// ---- vehicles with their history ------------------------------------------------------------------

TEST_F(CsvImportTest, HistoryRowsGoToTheVehicleTheyNameOrTheOneShown)
{
    addRow(data().tbVehicle, {{"VIN", "AAA"}});
    addRow(data().tbVehicle, {{"VIN", "BBB"}});
    // Makes AAA the vehicle the history grid currently shows.
    ASSERT_TRUE(data().tbVehicle->findKey({"AAA"}));

    // The BBB row goes to vehicle BBB as RecNo 1, ignoring the file's 50. ZZZ is refused but uses
    // up number 2. The row with no VIN goes to the shown vehicle AAA as 3.
    const Run named = importThroughGrid(fmVehEdit->wwDBGrid1, writeFile("h.csv", "VIN,Desc,RecNo\r\n"
                                                                                 "BBB,Brakes,50\r\n"
                                                                                 "ZZZ,Nowhere,\r\n"
                                                                                 ",Shown vehicle,\r\n"));
    EXPECT_EQ(named.refused, (QStringList{"3: There is no vehicle with VIN 'ZZZ'."}));
    const Run shown = importThroughGrid(fmVehEdit->wwDBGrid1, writeFile("h2.csv", "Desc\r\nWipers\r\n"));
    EXPECT_EQ(shown.result, QStringLiteral("1 row imported into Vehicle History, 0 refused."));

    Table* history = data().tbVehHist;
    // The history table holds only the current vehicle's rows, so the list changes once BBB is
    // made current.
    auto descriptions = [history] {
        QStringList out;
        for (history->first(); !history->eof(); history->next())
            out << history->fieldByName("Desc")->asString() + " " + history->fieldByName("RecNo")->asString();
        return out;
    };
    EXPECT_EQ(descriptions(), (QStringList{"Shown vehicle 3", "Wipers 4"})); // the grid shows vehicle AAA
    ASSERT_TRUE(data().tbVehicle->findKey({"BBB"}));
    EXPECT_EQ(descriptions(), (QStringList{"Brakes 1"}));
}

TEST_F(CsvImportTest, HistoryWithoutAVehicleIsRefused)
{
    // No vehicle exists, so a row without a VIN has no shown vehicle to fall back on.
    const Run run = importThroughGrid(fmVehEdit->wwDBGrid1, writeFile("h.csv", "Desc\r\nOrphan\r\n"));
    EXPECT_EQ(run.refused, (QStringList{"2: The row names no vehicle (VIN)."}));
    EXPECT_EQ(data().tbVehHist->recordCount(), 0);
}

// ---- hostile files and cancelling write nothing ---------------------------------------------------

struct Hostile
{
    const char* name;
    QByteArray damage; // what line `line` of the file holds
    const char* message;
};

void PrintTo(const Hostile& h, std::ostream* out)
{
    *out << h.name;
}

class CsvHostileTest : public CsvImportTest, public ::testing::WithParamInterface<Hostile>
{
protected:
    // The header, `good` good rows, then the damage.
    QString hostileFile(int good)
    {
        QByteArray bytes = "Item,Room\r\n";
        for (int i = 0; i < good; ++i)
            bytes += "Item " + QByteArray::number(i) + ",Attic\r\n";
        bytes += GetParam().damage;
        bytes += "\r\nLast,Attic\r\n";
        return writeFile("hostile.csv", bytes);
    }
};

TEST_P(CsvHostileTest, DamageSeenInThePreviewKeepsOkDisabled)
{
    const Run run = importThroughGrid(fmInv->wwDBGrid1, hostileFile(1));
    EXPECT_FALSE(run.okEnabled);
    EXPECT_EQ(run.unmatched, QStringLiteral("This file cannot be imported. Line 3: %1")
                                 .arg(QString::fromUtf8(GetParam().message)));
    EXPECT_EQ(data().tbHomeInv->recordCount(), 0);
}

TEST_P(CsvHostileTest, DamageFoundDuringTheImportWritesNothing)
{
    // Ten more good rows than the preview reads push the damage past it. OK is enabled, and the
    // damage is found only during the import.
    const int good = TfmCsvImport::PreviewRows + 10;
    const Run run = importThroughGrid(fmInv->wwDBGrid1, hostileFile(good));
    EXPECT_TRUE(run.okEnabled);
    const QString expected =
        QStringLiteral("Line %1: %2").arg(good + 2).arg(QString::fromUtf8(GetParam().message));
    // The same message appears both as a dialog and in the result label, with a line break in one
    // and a space in the other.
    EXPECT_EQ(dialogs->lastText(), "Nothing was imported.\n" + expected);
    EXPECT_EQ(run.result, "Nothing was imported. " + expected);
    EXPECT_EQ(data().tbHomeInv->recordCount(), 0);
    EXPECT_EQ(counter("NextInvNo"), 0); // the numbers taken were rolled back with the rows
}

// Four damaged files: an unclosed quote, a quote inside an unquoted field, a field over 1 MB, and
// bytes that are not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, CsvHostileTest,
    ::testing::Values(Hostile{"unclosedQuote", "\"Never closed,Attic",
                              "a quoted field that begins on this line is not closed"},
                      Hostile{"quoteInsideField", "Say \"hi\",Attic",
                              "a quotation mark inside a field that does not begin with one"},
                      Hostile{"tenMegabyteField", "\"" + QByteArray(10 * 1024 * 1024, 'x') + "\",Attic",
                              "a field is longer than 1 MB"},
                      Hostile{
                          "invalidUtf8", "Cr\xE8me,Attic",
                          "the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// Files refused as a whole keep OK disabled. The last case has only three leading bytes and blank
// lines, which counts as empty just like a zero-byte file.
TEST_F(CsvImportTest, FilesWithoutMatchingColumnsCannotBeImported)
{
    const struct
    {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"Foo,Bar\r\n1,2\r\n",
         "This file cannot be imported. No column of the file has the name of a field of "
         "Coupons. The first line of the file must name the fields."},
        {"CouponItem;Store\r\nSoap;Corner\r\n",
         "This file cannot be imported. The fields of the file are "
         "separated by semicolons. Save it as CSV with commas (CSV UTF-8) "
         "and try again."},
        {"", "This file cannot be imported. The file is empty."},
        {"\xEF\xBB\xBF\r\n\r\n", "This file cannot be imported. The file is empty."},
    };
    for (const auto& c : cases) {
        const Run run = importThroughGrid(fmCoupon->wwDBGrid1, writeFile("c.csv", c.bytes));
        EXPECT_FALSE(run.okEnabled);
        EXPECT_EQ(run.unmatched, c.shown);
    }
    // None of the four attempts wrote a coupon or took a number.
    EXPECT_EQ(data().tbCoupon->recordCount(), 0);
    EXPECT_EQ(counter("NextCouponID"), 0);
}

TEST_F(CsvImportTest, CancelBeforeOkWritesNothing)
{
    const Run run =
        importThroughGrid(fmCoupon->wwDBGrid1, writeFile("c.csv", "CouponItem\r\nSoap\r\n"), false);
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(data().tbCoupon->recordCount(), 0);
    EXPECT_EQ(counter("NextCouponID"), 0);
}

// The importer is run directly with 2000 rows so the progress observer is asked more than once.
TEST_F(CsvImportTest, CancelWhileTheRowsGoInRollsEverythingBack)
{
    QByteArray bytes = "CouponItem\r\n";
    for (int i = 0; i < 2000; ++i)
        bytes += "Soap " + QByteArray::number(i) + "\r\n";
    books::CsvImporter importer(books::CsvImporter::bookFor(data(), data().tbCoupon));
    int asked = 0;
    // The observer returns true on its first call and false on its second, which cancels the
    // import partway through.
    importer.setProgressObserver([&asked](qint64, qint64) { return ++asked < 2; });
    const books::CsvImporter::Result result = importer.run(writeFile("c.csv", bytes));
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.imported, 0);
    EXPECT_EQ(data().tbCoupon->recordCount(), 0);
    // Rows and numbers taken before the cancel are rolled back together.
    EXPECT_EQ(counter("NextCouponID"), 0);
}

// A pending edit on the target table stops the import with a message. The edit stays open with its
// unsaved value.
TEST_F(CsvImportTest, ARowBeingEditedStopsTheImportBeforeAnythingIsRead)
{
    addRow(data().tbBooks, {{"Title", "T"}, {"ISBN", "1"}});
    data().tbBooks->edit();
    data().tbBooks->fieldByName("Author")->setAsString("pending");
    importThroughGrid(fmBooks->wwDBGrid1, writeFile("b.csv", "Title,ISBN\r\nU,2\r\n"));
    EXPECT_EQ(dialogs->lastText(),
              QStringLiteral("Save or cancel the changes being made before importing into Books."));
    EXPECT_EQ(data().tbBooks->state(), TableState::Edit);
    data().tbBooks->cancel();
    EXPECT_EQ(data().tbBooks->recordCount(), 1);
}

TEST_F(CsvImportTest, GridsOfTheBooksOfferImportAfterExport)
{
    for (DBGrid* grid : {fmInv->wwDBGrid1, fmVehicle->wwDBGrid1, fmVehEdit->wwDBGrid1, fmBooks->wwDBGrid1,
                         fmMusic->wwDBGrid1, fmCoupon->wwDBGrid1, fmAccounts->wwDBGrid1, fmAddr->wwDBGrid1}) {
        ASSERT_GE(grid->actions().size(), 2) << grid->window()->objectName().toStdString();
        EXPECT_EQ(grid->actions().at(0), grid->exportCsvAction());
        // The export action comes first and the import action second on every importable grid.
        EXPECT_EQ(grid->actions().at(1)->text(), QStringLiteral("Import from CSV\u2026"));
    }
    // Every other grid offers the export, the cook book's too.
    EXPECT_EQ(fmCbook->wwDBGrid1->actions().value(0), fmCbook->wwDBGrid1->exportCsvAction());
}

// RefusalsListed + 5 rows are all refused. The list shows RefusalsListed of them plus one summary
// item for the rest.
TEST_F(CsvImportTest, AFileRefusedRowByRowListsTheFirstRefusals)
{
    QByteArray bytes = "AlbumID,YearReleased\r\n";
    for (int i = 0; i < TfmCsvImport::RefusalsListed + 5; ++i)
        bytes += "X" + QByteArray::number(i) + ",year\r\n";
    const Run run = importThroughGrid(fmMusic->wwDBGrid1, writeFile("m.csv", bytes));
    ASSERT_EQ(run.refused.size(), TfmCsvImport::RefusalsListed + 1);
    EXPECT_EQ(run.refused.first(), QStringLiteral("2: 'year' is not a valid value for field 'YearReleased'"));
    // The summary item has an empty line column, so the joined text begins with ": ".
    EXPECT_EQ(run.refused.last(), QStringLiteral(": ... and 5 more"));
    EXPECT_EQ(run.result, QStringLiteral("0 rows imported into Music, 1005 refused."));
}

} // namespace
