/*
 * Exercises the data module that opens the program's tables from a temporary program directory
 * while scripted dialogs answer its messages. Some tests start from the schema alone or from a
 * bare module whose creation routine they call themselves. Most use the fixture's module to append
 * and post rows, then read back the counters, key numbers, derived fields and master-detail links
 * its hooks set. They often check a second, unlinked Table on the same file to see what was really
 * stored.
 */
#include "ErrorText.h"
#include "MakeDB.h"
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "engine/TableFile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dw;
using namespace dw::test;

namespace {

// Members are built in declaration order, so the scripted dialogs exist before the program
// directory, and SetUp opens the data module only after both.
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { dm = &program.openDataModule(); }

    // Shorthands for a named field of a table's current row, read as text or as a number, or set
    // from a QVariant.
    static QString text(Table* t, const char* field) { return t->fieldByName(field)->asString(); }
    static double number(Table* t, const char* field) { return t->fieldByName(field)->asFloat(); }
    void set(Table* t, const char* field, const QVariant& v) { t->fieldByName(field)->setValue(v); }

    // Appends and posts one inventory item and returns the InvID it was given when the row was
    // started, which the counter tests compare with the Options counter.
    double newItem()
    {
        dm->tbHomeInv->append();
        const double id = number(dm->tbHomeInv, "InvID");
        dm->tbHomeInv->post();
        return id;
    }

    ScriptedDialogs dialogs;
    TempProgramDir program;
    TdataMod* dm = nullptr;
};

// Every table but Options.DB has a primary key, and Options.DB has no index at all; nine tables
// ignore letter case. The cookbook's third index lists its fields by number in index order, field
// 3 before field 2.
TEST(SchemaTest, ThirtyTablesInRegistrationOrderWithTheirKeys)
{
    const QList<TableDef>& tables = schema::allTables();
    ASSERT_EQ(tables.size(), 30);
    EXPECT_EQ(tables.first().name, "Account.DB");
    EXPECT_EQ(tables.last().name, "Warranty.DB");
    int winUs = 0;
    for (const TableDef& def : tables) {
        winUs += def.ignoresCase();
        if (def.name == "Options.DB")
            EXPECT_EQ(def.indexes.size(), 0);
        else
            ASSERT_TRUE(def.primaryKey()) << def.name.toStdString();
    }
    EXPECT_EQ(winUs, 9);
    const TableDef& cbook = schema::table("CBOOK.db");
    ASSERT_EQ(cbook.indexes.size(), 4);
    EXPECT_EQ(cbook.indexes[2].name, "idxcattitle");
    EXPECT_EQ(cbook.indexes[2].number, 257);
    EXPECT_EQ(cbook.indexes[2].fields, QList<int>({3, 2}));
    EXPECT_EQ(schema::table("Homeinv.db").fields.size(), 36);
    EXPECT_EQ(schema::table("Addr.DB").fields.size(), 28);
    EXPECT_EQ(schema::table("MRMeds.db").primaryKey()->fields, QList<int>({1, 2, 3}));
}

// The first run adds the alias and reports it in a single dialog, and every table in the opening
// order is active afterwards. A fresh Session on the configuration file reads the alias as saved,
// not as held by the running instance.
TEST(DataModuleCreateTest, FirstRunAddsTheAliasSaysSoAndStillOpensEveryTable)
{
    ScriptedDialogs dialogs;
    TempProgramDir program;
    TdataMod dm(program.path());
    dm.DataModuleCreate();
    EXPECT_EQ(dialogs.texts(), QStringList({"BDE Alias Added"}));
    for (Table* t : dm.openingOrder())
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
    EXPECT_EQ(Session(program.engineConfigPath()).aliasDirectory("dw"), program.path());

    // A later run quietly points the alias at wherever the program now is.
    Session::instance().modifyAlias("dw", {"PATH=/elsewhere/"});
    Session::instance().saveConfigFile();
    // Forget the first run's dialog so the second run can be checked for silence.
    dialogs.clear();
    TdataMod again(program.path());
    again.DataModuleCreate();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(Session(program.engineConfigPath()).aliasDirectory("dw"), program.path());
}

// Tables open one by one in the module's order, and opening stops at the first missing file with
// the engine's error. tbCoupon, opened before Homeinv, is active, while Homeinv and tbMRHistory
// after it are not.
TEST(DataModuleCreateTest, AMissingTableStopsTheOpeningThere)
{
    ScriptedDialogs dialogs;
    TempProgramDir program;
    QFile::remove(program.filePath("Homeinv.DB"));
    TdataMod dm(program.path());
    EXPECT_TRUE(errorOf([&] { dm.DataModuleCreate(); }).startsWith("Table does not exist"));
    EXPECT_TRUE(dm.tbCoupon->isActive());
    EXPECT_FALSE(dm.tbHomeInv->isActive());
    EXPECT_FALSE(dm.tbMRHistory->isActive());
}

// Field objects are looked up by the table component's name joined with the field name. The last
// display field of the manufacturers table shows that the declared field order is kept.
TEST_F(DataModuleTest, FieldObjectsCarryLabelsSizesAndVisibility)
{
    EXPECT_EQ(dm->field("tbHomeInvInvID")->displayLabel(), "Inventory ID");
    EXPECT_EQ(dm->field("tbCbookiIngred")->displayLabel(), "Ingredient's");
    EXPECT_EQ(dm->field("tbAccountAcctType")->displayLabel(), "Account Type");
    EXPECT_FALSE(dm->field("tbHomeInvPhoto")->isVisible());
    EXPECT_FALSE(dm->field("tbCouponCouponID")->isVisible());
    EXPECT_TRUE(dm->field("tbHomeInvItem")->isVisible());
    EXPECT_EQ(dm->field("tbGenreGenre")->size(), 15);
    QStringList mfgr;
    for (Field* f : dm->tbMfgr->displayFields())
        mfgr << f->fieldName();
    EXPECT_EQ(mfgr.last(), "POSTAL");
}

// Counters live in the single Options row, which is created on first use, so the first item on an
// empty Options table is 1. A number is taken when a row is started, not when it is posted, so the
// cancelled append uses up 2. Receipt starts as false, not null.
TEST_F(DataModuleTest, CountersStartOnAnEmptyOptionsTableAndSkipCancelledRows)
{
    EXPECT_TRUE(dm->tbOptions->isEmpty());
    EXPECT_EQ(newItem(), 1);
    EXPECT_EQ(dm->tbOptions->recordCount(), 1);
    EXPECT_EQ(number(dm->tbOptions, "NextInvNo"), 1);
    EXPECT_FALSE(dm->tbHomeInv->fieldByName("Receipt")->asBoolean());
    EXPECT_FALSE(dm->tbHomeInv->fieldByName("Receipt")->isNull());

    dm->tbHomeInv->append(); // takes 2, then abandoned
    dm->tbHomeInv->cancel();
    EXPECT_EQ(newItem(), 3);

    // Counters are independent of each other.
    dm->tbCoupon->append();
    // The coupon counter starts at 1 while NextInvNo stays at 3.
    EXPECT_EQ(number(dm->tbCoupon, "CouponID"), 1);
    dm->tbCoupon->post();
    EXPECT_EQ(number(dm->tbOptions, "NextInvNo"), 3);

    // History entries of two vehicles share one counter.
    for (const char* vin : {"V1", "V2"}) {
        dm->tbVehicle->append();
        set(dm->tbVehicle, "VIN", vin);
        dm->tbVehicle->post();
        dm->tbVehHist->append();
        EXPECT_EQ(text(dm->tbVehHist, "VIN"), vin); // from the master link, before the hook ran
        dm->tbVehHist->post();
    }
    // Two history rows under two different vehicles are numbered 1 and 2, not 1 and 1.
    EXPECT_EQ(number(dm->tbVehHist, "RecNo"), 2);
}

// NextInvNo only holds -32768 to 32767: from 32766 one more item takes 32767, and the next append
// fails on 32768. The inventory table stays in Browse, and Options stays in Edit with its last
// stored value.
TEST_F(DataModuleTest, TheLastCounterValueIsRefusedWithOptionsLeftInEdit)
{
    dm->tbOptions->edit();
    set(dm->tbOptions, "NextInvNo", 32766);
    dm->tbOptions->post();
    EXPECT_EQ(newItem(), 32767);
    EXPECT_EQ(errorOf([&] { dm->tbHomeInv->append(); }),
              "32768 is not a valid value for field 'NextInvNo'. The allowed range is -32768 to 32767");
    EXPECT_EQ(dm->tbHomeInv->state(), TableState::Browse);
    EXPECT_EQ(dm->tbOptions->state(), TableState::Edit);
    EXPECT_EQ(number(dm->tbOptions, "NextInvNo"), 32767);
}

// Options is left in Edit with an unposted Name. Taking the next inventory number posts the whole
// Options row, so the refresh reads Pat back from the file.
TEST_F(DataModuleTest, PendingPreferencesArePostedTogetherWithTheCounter)
{
    dm->tbOptions->edit();
    set(dm->tbOptions, "Name", "Pat");
    newItem();
    dm->tbOptions->refresh();
    EXPECT_EQ(text(dm->tbOptions, "Name"), "Pat");
}

// A new recipe gets the RecID of the row before it in the current index order plus one, or 1 when
// nothing comes before it. Under RecID order the row after 41 gets 42. Under Title order "Apple
// pie" sorts first and gets 1. "Almond cake" then sorts before it, also gets 1 and is refused.
TEST_F(DataModuleTest, RecipesAreNumberedFromTheirNeighbourInTheCurrentOrder)
{
    Table* cb = dm->tbCbook;
    auto addRecipe = [&](const QString& title) {
        cb->append();
        set(cb, "Title", title);
        cb->post();
        return number(cb, "RecID");
    };
    EXPECT_EQ(addRecipe("Minestrone"), 1); // the first recipe of an empty cook book

    cb->setIndexFieldNames("RecID");
    cb->edit();
    set(cb, "RecID", 41);
    cb->post();
    EXPECT_EQ(addRecipe("Zucchini bread"), 42);

    cb->setIndexFieldNames("Title"); // Minestrone(41), Zucchini bread(42)
    EXPECT_EQ(addRecipe("Apple pie"), 1);
    EXPECT_EQ(errorOf([&] { addRecipe("Almond cake"); }), "Key violation."); // comes first; 1 is taken
    // The refused renumbering leaves the new row in Edit, although it was already stored under the
    // placeholder.
    EXPECT_EQ(cb->state(), TableState::Edit);
    cb->cancel();
    // Cancel ends the edit and refresh rereads the file, so findKey searches the stored rows by
    // Title, the current index.
    cb->refresh();
    EXPECT_TRUE(cb->findKey({"Almond cake"}));
    EXPECT_EQ(number(cb, "RecID"), TdataMod::NewRecipeId); // stays stored under its placeholder
    EXPECT_TRUE(cb->findKey({"Minestrone"}));
    EXPECT_EQ(number(cb, "RecID"), 41); // renumbering changes only the new row
}

// Ingredients are numbered from 1 within their recipe and take the recipe's RecID through the
// master link.
TEST_F(DataModuleTest, IngredientsAreNumberedWithinTheirRecipe)
{
    dm->tbCbook->append();
    set(dm->tbCbook, "Title", "Soup");
    dm->tbCbook->post();
    Table* in = dm->tbCbooki;
    auto add = [&](const char* group) {
        in->append();
        set(in, "Group", group);
        in->post();
        return number(in, "IngredNo");
    };
    EXPECT_EQ(add("A"), 1);
    EXPECT_EQ(add("A"), 2);
    EXPECT_EQ(add("A"), 3);
    EXPECT_EQ(add("A"), 4);
    EXPECT_EQ(number(in, "RecID"), number(dm->tbCbook, "RecID"));

    // A new one that lands on the placeholder itself keeps it rather than renumbering forever, and
    // the one after an ingredient numbered 9999 starts again at 1.
    in->edit();
    set(in, "IngredNo", 9998);
    // After 9998 the next ingredient is 9999, the placeholder, and the one after that starts again
    // at 1, making six rows in all.
    in->post();
    EXPECT_EQ(add("A"), 9999);
    EXPECT_EQ(add("B"), 1);
    EXPECT_EQ(in->recordCount(), 6);
}

// The before-post hook fills the derived fields. TotCost is Quantity times CostEA: 3 × 2.5 = 7.5.
// With Quantity cleared TotCost is 0, not null. TotValue is 0 when no value was given.
TEST_F(DataModuleTest, DerivedFieldsAreSetBeforeEveryPost)
{
    dm->tbHomeInv->append();
    set(dm->tbHomeInv, "Quantity", 3);
    set(dm->tbHomeInv, "CostEA", 2.5);
    dm->tbHomeInv->post();
    EXPECT_EQ(number(dm->tbHomeInv, "TotCost"), 7.5);
    EXPECT_EQ(number(dm->tbHomeInv, "TotValue"), 0);
    dm->tbHomeInv->edit();
    dm->tbHomeInv->fieldByName("Quantity")->clear();
    dm->tbHomeInv->post();
    EXPECT_EQ(number(dm->tbHomeInv, "TotCost"), 0);
    EXPECT_FALSE(dm->tbHomeInv->fieldByName("TotCost")->isNull());

    dm->tbAccount->append();
    set(dm->tbAccount, "Policy", "P-1");
    set(dm->tbAccount, "City", " Boston ");
    set(dm->tbAccount, "State", "MA");
    dm->tbAccount->post();
    EXPECT_EQ(text(dm->tbAccount, "CityStZip"), "Boston, MA "); // trimmed parts; separators always

    dm->tbAddr->append();
    set(dm->tbAddr, "City", " Boston ");
    set(dm->tbAddr, "LastName", "Smith");
    set(dm->tbAddr, "FirstName", "Ann");
    dm->tbAddr->post();
    // Unlike CityStZip, CityStPost keeps the city untrimmed, followed by the separators around an
    // empty state and postal code.
    EXPECT_EQ(text(dm->tbAddr, "CityStPost"), " Boston ,  ");
    EXPECT_EQ(text(dm->tbAddr, "Fullname"), "Smith, Ann");
    EXPECT_FALSE(dm->tbAddr->fieldByName("SendHoliday")->asBoolean());

    dm->tbAddr->edit();
    set(dm->tbAddr, "LastName", QString(30, 'L'));
    set(dm->tbAddr, "FirstName", QString(30, 'F'));
    dm->tbAddr->post();
    // 30 L's, the ", " and 8 F's make 40 characters, so the first name loses 22.
    EXPECT_EQ(text(dm->tbAddr, "Fullname"), QString(30, 'L') + ", " + QString(8, 'F')); // cut to 40
}

// Genre is cut to 15 characters as soon as it is set, before any post. A post without a Genre is
// refused and leaves the row in Insert.
TEST_F(DataModuleTest, GenresKeepFifteenCharactersAndMustHaveAValue)
{
    dm->tbGenre->append();
    set(dm->tbGenre, "Genre", "Progressive Rock Fusion");
    EXPECT_EQ(text(dm->tbGenre, "Genre"), "Progressive Roc");
    dm->tbGenre->post();
    dm->tbGenre->append();
    EXPECT_EQ(errorOf([&] { dm->tbGenre->post(); }), "Field 'Genre' must have a value");
    EXPECT_EQ(dm->tbGenre->state(), TableState::Insert);
}

// Each detail here is keyed on more than its master field: maintenance on item and date, books on
// title and ISBN, and medications on name, date and prescription number. So "Emma" under a second
// ISBN is accepted.
TEST_F(DataModuleTest, SchemaKeysRefuseDuplicatesWhereTheyShould)
{
    const double item = newItem();
    auto maint = [&](const QDate& day) {
        dm->tbHomeInvMaint->append();
        dm->tbHomeInvMaint->fieldByName("MaintDate")->setAsDate(day);
        dm->tbHomeInvMaint->post();
    };
    maint({2024, 1, 1});
    EXPECT_EQ(errorOf([&] { maint({2024, 1, 1}); }), "Key violation.");
    // Cancel the refused row so the read sees the posted entry, whose Invid came from the master
    // item.
    dm->tbHomeInvMaint->cancel();
    EXPECT_EQ(number(dm->tbHomeInvMaint, "Invid"), item);

    auto book = [&](const char* title, const char* isbn) {
        dm->tbBooks->append();
        set(dm->tbBooks, "Title", title);
        set(dm->tbBooks, "ISBN", isbn);
        dm->tbBooks->post();
    };
    book("Emma", "1");
    book("Emma", "2");
    EXPECT_EQ(errorOf([&] { book("Emma", "1"); }), "Key violation.");
    dm->tbBooks->cancel();

    dm->tbMRBase->append();
    set(dm->tbMRBase, "Name", "Ann");
    dm->tbMRBase->post();
    auto meds = [&] {
        dm->tbMRMeds->append();
        dm->tbMRMeds->fieldByName("PerDate")->setAsDate({2024, 3, 1});
        dm->tbMRMeds->post();
    };
    meds();
    meds(); // a second medication of the date takes the next prescription number
    EXPECT_EQ(dm->tbMRMeds->fieldByName("PerscriptionID")->asInteger(), 2);
    // A prescription number set by hand to one already used for that date is refused.
    EXPECT_EQ(errorOf([&] {
                  dm->tbMRMeds->append();
                  dm->tbMRMeds->fieldByName("PerDate")->setAsDate({2024, 3, 1});
                  dm->tbMRMeds->fieldByName("PerscriptionID")->setAsInteger(1);
                  dm->tbMRMeds->post();
              }),
              "Key violation.");
    dm->tbMRMeds->cancel();
}

// The module is closed before a second Table opens the data under an all-capitals file name. It
// finds the one Options row, and fieldByName matches "name" to Name.
TEST_F(DataModuleTest, OptionsIsOneTableUnderAnyLetterCase)
{
    set((dm->tbOptions->edit(), dm->tbOptions), "Name", "Pat");
    dm->tbOptions->post();
    program.closeDataModule();
    TableDef def = schema::table("Options.db");
    def.name = "OPTIONS.DB";
    Table upper(def);
    upper.setDirectory(program.path());
    upper.open();
    EXPECT_EQ(upper.recordCount(), 1);
    EXPECT_EQ(upper.fieldByName("name")->asString(), "Pat");
}

// Numbering follows the unfiltered RecID order. With 1 and 2 stored and only Soups shown, Corn
// bread follows the hidden row 2 and gets 3. It stays the current row although the filter excludes
// it, and Banana bread then gets 4.
TEST_F(DataModuleTest, ANewRecipeThatTheFilterLeavesOutIsNumberedItselfFromTheUnfilteredOrder)
{
    Table* cb = dm->tbCbook;
    cb->setIndexFieldNames("RecID");
    auto addRecipe = [&](const QString& title, const QString& category) {
        cb->append();
        set(cb, "Title", title);
        set(cb, "Category", category);
        cb->post();
        return number(cb, "RecID");
    };
    EXPECT_EQ(addRecipe("Minestrone", "Soups"), 1);
    EXPECT_EQ(addRecipe("Rye bread", "Breads"), 2);
    cb->setFilter("Category = 'Soups'");
    cb->setFiltered(true);
    EXPECT_EQ(addRecipe("Corn bread", "Breads"), 3); // after 2, which the filter hides
    EXPECT_EQ(text(cb, "Title"), "Corn bread");      // still the current row
    EXPECT_EQ(addRecipe("Banana bread", "Breads"), 4);
    cb->setFiltered(false);
    QStringList numbered;
    for (cb->first(); !cb->eof(); cb->next())
        numbered << QString("%1 %2").arg(number(cb, "RecID")).arg(text(cb, "Title"));
    EXPECT_EQ(numbered, QStringList({"1 Minestrone", "2 Rye bread", "3 Corn bread", "4 Banana bread"}));
}

// Deleting a recipe deletes its ingredients from the file, not only from the linked view. It also
// frees its RecID, which the next recipe on the now empty cook book takes.
TEST_F(DataModuleTest, ADeletedRecipeTakesItsIngredientsAlong)
{
    Table* cb = dm->tbCbook;
    Table* in = dm->tbCbooki;
    cb->setIndexFieldNames("RecID");
    auto addRecipe = [&](const char* title, int ingredients) {
        cb->append();
        set(cb, "Title", title);
        cb->post();
        for (int i = 0; i < ingredients; ++i) {
            in->append();
            set(in, "Ingred", QString("%1 %2").arg(title).arg(i));
            in->post();
        }
    };
    addRecipe("Stew", 3);
    cb->deleteRecord();
    EXPECT_TRUE(cb->isEmpty());
    addRecipe("Salad", 0); // takes the freed number 1
    EXPECT_EQ(number(cb, "RecID"), 1);
    EXPECT_EQ(in->recordCount(), 0);
    Table all(schema::table("Cbooki.db"));
    all.setDirectory(program.path());
    all.open();
    EXPECT_EQ(all.recordCount(), 0);
}

// An ingredient posted while its recipe is still being inserted is stored under the recipe's
// placeholder. Posting the recipe moves it to the real RecID, here 1.
TEST_F(DataModuleTest, IngredientsAddedBeforeTheRecipeIsNumberedFollowItsNumber)
{
    Table* cb = dm->tbCbook;
    cb->append();
    set(cb, "Title", "Soup");
    dm->tbCbooki->append(); // the recipe is still new: the ingredient takes its placeholder
    set(dm->tbCbooki, "Ingred", "water");
    dm->tbCbooki->post();
    cb->post();
    EXPECT_EQ(number(cb, "RecID"), 1);
    ASSERT_EQ(dm->tbCbooki->recordCount(), 1);
    EXPECT_EQ(number(dm->tbCbooki, "RecID"), 1);
    EXPECT_EQ(text(dm->tbCbooki, "Ingred"), "water");
}

// Each master and detail pair: how to start a master row under a key, and a detail row under it.
struct CascadePair
{
    const char* master;
    const char* masterKey;
    const char* detail;
    const char* detailKey;
    // A null key leaves the master's own numbering to choose it; newKey is the value the master
    // key is changed to.
    QVariant key, newKey;
    // Fills the detail fields that, together with the master key, keep the two detail rows' keys
    // apart.
    std::function<void(Table&)> fillDetail;
};

// For each pair: start a master row and post two detail rows under it, then change the master key
// and expect both rows under the new key. Finally delete the master and expect them gone. The
// counts come from an unlinked Table on the detail's file, so the master link cannot hide rows.
TEST_F(DataModuleTest, DetailRowsFollowTheirMasterRowsKeyAndGoWithIt)
{
    // Shared by every fill function, so each detail row gets its own date, description, year or
    // name.
    int n = 0;
    auto dated = [&n](const char* field) {
        return [field, &n](Table& t) { t.fieldByName(field)->setAsDate(QDate(2024, 1, 1).addDays(++n)); };
    };
    const CascadePair pairs[] = {
        {"tbVehicle", "VIN", "tbVehHist", "VIN", "VIN-1", "VIN-2", [](Table&) {}},
        {"tbHomeInv", "InvID", "tbHomeInvMaint", "Invid", QVariant(), 500.0, dated("MaintDate")},
        {"tbHomeInv", "InvID", "tbHomeInvPic", "InvID", QVariant(), 501.0,
         [&n](Table& t) { t.fieldByName("Desc")->setAsString(QString("picture %1").arg(++n)); }},
        {"tbAddr", "Index", "tbAddrCard", "INDEX", QVariant(), 600.0,
         [&n](Table& t) { t.fieldByName("YEAR")->setAsInteger(2000 + ++n); }},
        {"tbMRBase", "Name", "tbMRDoctors", "Name", "Ann", "Anne",
         [&n](Table& t) { t.fieldByName("DrName")->setAsString(QString("Dr %1").arg(++n)); }},
        {"tbMRBase", "Name", "tbMREmerContact", "Name", "Bo", "Bob",
         [&n](Table& t) { t.fieldByName("ContactName")->setAsString(QString("Contact %1").arg(++n)); }},
        {"tbMRBase", "Name", "tbMRMeds", "Name", "Cy", "Cyd",
         [&n](Table& t) {
             t.fieldByName("PerDate")->setAsDate({2024, 3, 1});
             t.fieldByName("PerscriptionID")->setAsInteger(++n);
         }},
        {"tbMRBase", "Name", "tbMRHistory", "Name", "Di", "Dina",
         [&n](Table& t) {
             t.fieldByName("HDate")->setAsDate({2024, 3, 1});
             t.fieldByName("Reason")->setAsString(QString("visit %1").arg(++n));
         }},
        {"tbCbook", "RecID", "tbCbooki", "RecID", QVariant(), 700.0, [](Table&) {}},
    };
    for (const CascadePair& p : pairs) {
        SCOPED_TRACE(p.detail);
        Table* master = dm->findChild<Table*>(p.master);
        Table* detail = dm->findChild<Table*>(p.detail);
        ASSERT_TRUE(master && detail);
        auto storedUnder = [&](const QVariant& key) {
            Table all(detail->definition());
            all.setDirectory(program.path());
            all.open();
            int count = 0;
            for (all.first(); !all.eof(); all.next())
                count += all.fieldByName(p.detailKey)->value() == key;
            return count;
        };
        master->append();
        if (!p.key.isNull())
            master->fieldByName(p.masterKey)->setValue(p.key);
        master->post();
        // Read the key back, since the master's hooks may have assigned it.
        const QVariant key = master->fieldByName(p.masterKey)->value();
        for (int i = 0; i < 2; ++i) {
            detail->append();
            p.fillDetail(*detail);
            detail->post();
        }
        ASSERT_EQ(storedUnder(key), 2);

        master->edit();
        master->fieldByName(p.masterKey)->setValue(p.newKey);
        master->post();
        const QVariant newKey = master->fieldByName(p.masterKey)->value();
        EXPECT_EQ(storedUnder(key), 0);
        EXPECT_EQ(storedUnder(newKey), 2);
        EXPECT_EQ(detail->recordCount(), 2) << "the detail's view follows";

        master->deleteRecord();
        EXPECT_EQ(storedUnder(newKey), 0);
    }
}

// The ingredient table has one control entry: the MEASURE field is edited through a custom control
// named cbMeasure.
TEST_F(DataModuleTest, TheIngredientGridEditsTheMeasureWithTheEditorsComboBox)
{
    EXPECT_EQ(dm->tbCbooki->controlType(), QStringList({"MEASURE;CustomEdit;cbMeasure"}));
}

} // namespace
