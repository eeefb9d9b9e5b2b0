/*
 * Builds the data module: thirty tables, each made from the schema definition of its file name,
 * each with its own data source and index order. On top of these come master-detail links,
 * cascades from masters to details, field labels and hidden fields, and hooks bound to member
 * functions. DataModuleCreate, called after construction, points the engine's alias and every
 * table at the program directory. It then opens the tables in openingOrder_, masters before
 * details, and the destructor closes them in the reverse order. The hooks do four jobs: number new
 * rows from counters kept in the Options table, renumber recipes and ingredients after posting,
 * number medications per person and date, and fill derived totals and joined texts before posting.
 */
#include "dmDwell.h"

#include "MakeDB.h"
#include "base/Error.h"
#include "engine/DataSource.h"
#include "engine/Field.h"
#include "engine/JournalFiles.h"
#include "engine/Session.h"
#include "engine/Table.h"
#include "kit/DialogService.h"

#include <QDir>
#include <QScopedValueRollback>

#include <algorithm>

// The destructor clears this when it points at the module being destroyed.
TdataMod* dataMod = nullptr;

using dw::DataSource;
using dw::Field;
using dw::Table;

namespace {

// cleanPath drops a trailing slash, except for the root, so one slash is always put back:
// "/data/dwell/" and "/data/dwell" both give "/data/dwell/", and "/" stays "/".
QString withSeparator(const QString& directory)
{
    const QString clean = QDir::cleanPath(directory);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

// A field name paired with the display label to give it.
struct Label
{
    const char* field;
    const char* label;
};

void setLabels(Table* table, std::initializer_list<Label> labels)
{
    for (const Label& l : labels)
        table->fieldByName(QString::fromLatin1(l.field))->setDisplayLabel(QString::fromLatin1(l.label));
}

void hide(Table* table, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        table->fieldByName(QString::fromLatin1(f))->setVisible(false);
}

// Sets fields of the row being inserted to false rather than leaving them null.
void setFalse(Table& table, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        table.fieldByName(QString::fromLatin1(f))->setAsBoolean(false);
}

} // namespace

// The stored directory always ends in a separator. makeTable looks up each file name in the
// schema, so construction throws when a name is unknown there. The last argument of makeTable
// names the index fields, with several fields separated by semicolons.
TdataMod::TdataMod(const QString& programDirectory, QObject* parent)
    : QObject(parent), programDirectory_(withSeparator(programDirectory))
{
    setObjectName(QStringLiteral("dataMod"));
    tbOptions = makeTable("tbOptions", "Options.db", &dsOptions, "dsOptions", "");
    tbCategory = makeTable("tbCategory", "Category.db", &dsCategory, "dsCategory", "CATEGORY");
    tbRoom = makeTable("tbRoom", "rooms.db", &dsRoom, "dsRoom", "ROOM");
    tbStatus = makeTable("tbStatus", "status.db", &dsStatus, "dsStatus", "STATUS");
    tbMfgr = makeTable("tbMfgr", "mfgr.db", &dsMfgr, "dsMfgr", "MANUFACT");
    tbPlace = makeTable("tbPlace", "source.db", &dsPlace, "dsPlace", "PLACE");
    tbCondition = makeTable("tbCondition", "Condition.db", &dsCondition, "dsCondition", "CONDITION");
    tbWarranty = makeTable("tbWarranty", "Warranty.DB", &dsWarranty, "dsWarranty", "Warranty");
    tbMedia = makeTable("tbMedia", "media.db", &dsMedia, "dsMedia", "Media");
    tbGenre = makeTable("tbGenre", "genre.db", &dsGenre, "dsGenre", "Genre");
    tbArtist = makeTable("tbArtist", "artist.DB", &dsArtist, "dsArtist", "Artist");
    tbBookType = makeTable("tbBookType", "BookType.db", &dsBookType, "dsBookType", "BookType");
    tbHomeInv = makeTable("tbHomeInv", "Homeinv.db", &dsHomeInv, "dsHomeInv", "INVID");
    tbHomeInvMaint =
        makeTable("tbHomeInvMaint", "HomeInvMaint.db", &dsHomeInvMaint, "dsHomeInvMaint", "Invid;MaintDate");
    tbHomeInvPic = makeTable("tbHomeInvPic", "HomeInvPic.db", &dsHomeInvPic, "dsHomeInvPic", "InvID");
    tbVehicle = makeTable("tbVehicle", "Vehicle.db", &dsVehicle, "dsVehicle", "VIN");
    tbVehHist = makeTable("tbVehHist", "Vehhist.DB", &dsVehHist, "dsVehHist", "VIN;RecNo");
    tbBooks = makeTable("tbBooks", "books.DB", &dsBooks, "dsBooks", "Title;ISBN");
    tbMusic = makeTable("tbMusic", "Music.db", &dsMusic, "dsMusic", "AlbumID");
    tbCoupon = makeTable("tbCoupon", "Coupon.db", &dsCoupon, "dsCoupon", "CouponID");
    tbAccount = makeTable("tbAccount", "Account.db", &dsAccounts, "dsAccounts", "POLICY");
    tbAddr = makeTable("tbAddr", "Addr.DB", &dsAddr, "dsAddr", "");
    tbAddrCard = makeTable("tbAddrCard", "Addrcard.db", &dsAddrCard, "dsAddrCard", "INDEX;YEAR");
    tbMRBase = makeTable("tbMRBase", "MRBase.db", &dsMRBase, "dsMRBase", "Name");
    tbMRDoctors = makeTable("tbMRDoctors", "MRDoctors.db", &dsMRDoctors, "dsMRDoctors", "Name;DrName");
    tbMREmerContact = makeTable("tbMREmerContact", "MREmerContact.db", &dsMREmerContact, "dsMREmerContact",
                                "Name;ContactName");
    tbMRMeds = makeTable("tbMRMeds", "MRMeds.db", &dsMRMeds, "dsMRMeds", "Name");
    tbMRHistory = makeTable("tbMRHistory", "MRHistory.db", &dsMRHistory, "dsMRHistory", "Name");
    tbCbook = makeTable("tbCbook", "cbook.DB", &dsCbook, "dsCbook", "Title");
    tbCbooki = makeTable("tbCbooki", "Cbooki.db", &dsCbooki, "dsCbooki", "RecID");

    // Each detail table follows its master's data source through the named key field.
    tbHomeInvMaint->setMasterSource(dsHomeInv, QStringLiteral("InvID"));
    tbHomeInvPic->setMasterSource(dsHomeInv, QStringLiteral("InvID"));
    tbVehHist->setMasterSource(dsVehicle, QStringLiteral("VIN"));
    tbAddrCard->setMasterSource(dsAddr, QStringLiteral("INDEX"));
    tbMRDoctors->setMasterSource(dsMRBase, QStringLiteral("Name"));
    tbMREmerContact->setMasterSource(dsMRBase, QStringLiteral("Name"));
    tbMRMeds->setMasterSource(dsMRBase, QStringLiteral("Name"));
    tbMRHistory->setMasterSource(dsMRBase, QStringLiteral("Name"));
    tbCbooki->setMasterSource(dsCbook, QStringLiteral("RECID"));

    // Detail rows follow their master row: a changed number or name is carried to them, and deleting
    // the master deletes them, so that no detail is left behind for a later master of the same key.
    tbVehicle->addCascade(tbVehHist, QStringLiteral("VIN"), QStringLiteral("VIN"));
    // The field names are given per table as each table spells them, for example "InvID" on the
    // master and "Invid" on the maintenance detail.
    tbHomeInv->addCascade(tbHomeInvMaint, QStringLiteral("InvID"), QStringLiteral("Invid"));
    tbHomeInv->addCascade(tbHomeInvPic, QStringLiteral("InvID"), QStringLiteral("InvID"));
    tbAddr->addCascade(tbAddrCard, QStringLiteral("Index"), QStringLiteral("INDEX"));
    for (Table* detail : {tbMRDoctors, tbMREmerContact, tbMRMeds, tbMRHistory})
        tbMRBase->addCascade(detail, QStringLiteral("Name"), QStringLiteral("Name"));
    tbCbook->addCascade(tbCbooki, QStringLiteral("RecID"), QStringLiteral("RecID"));

    // The recipe editor's grid edits the measure with the window's own combo box.
    tbCbooki->setControlType({QStringLiteral("MEASURE;CustomEdit;cbMeasure")});

    // Each master opens before its details.
    openingOrder_ = {tbOptions,  tbRoom,    tbStatus,       tbMfgr,          tbPlace,   tbCondition,
                     tbCategory, tbArtist,  tbGenre,        tbBookType,      tbMedia,   tbWarranty,
                     tbCoupon,   tbHomeInv, tbHomeInvMaint, tbHomeInvPic,    tbAccount, tbAddr,
                     tbAddrCard, tbCbook,   tbCbooki,       tbVehicle,       tbVehHist, tbBooks,
                     tbMusic,    tbMRBase,  tbMRDoctors,    tbMREmerContact, tbMRMeds,  tbMRHistory};

    // Both steps need every table made above: the labels and hooks are attached to the tables by
    // their pointers.
    configureFields();
    connectHooks();
}

// Runs through openingOrder_ backwards.
TdataMod::~TdataMod()
{
    if (dataMod == this)
        dataMod = nullptr;
    // Details close first so that no master notification reaches a half-destroyed detail.
    for (auto it = openingOrder_.crbegin(); it != openingOrder_.crend(); ++it)
        (*it)->close();
}

// Each field's object name is the component name followed by the field name, for example
// "tbHomeInv" + "InvID" gives "tbHomeInvInvID", the form of name that field() looks up. tables_
// keeps the order of creation for tableByFileName.
Table* TdataMod::makeTable(const char* component, const char* fileName, DataSource** source,
                           const char* sourceName, const char* order)
{
    auto* table = new Table(dw::schema::table(QString::fromLatin1(fileName)), this);
    table->setObjectName(QString::fromLatin1(component));
    table->setTableName(QString::fromLatin1(fileName));
    table->setIndexFieldNames(QString::fromLatin1(order));
    for (Field* f : table->fields())
        f->setObjectName(table->objectName() + f->fieldName());
    *source = new DataSource(this);
    (*source)->setObjectName(QString::fromLatin1(sourceName));
    (*source)->setDataSet(table);
    tables_ << table;
    return table;
}

// Sets display labels, the manufacturer table's column order, size limits and hidden columns; none
// of this changes the table files.
void TdataMod::configureFields()
{
    setLabels(tbRoom, {{"ROOM", "Room"}});
    setLabels(tbStatus, {{"STATUS", "Status"}});
    setLabels(tbPlace, {{"PLACE", "Place"}});
    setLabels(tbCondition, {{"CONDITION", "Condition"}});
    tbCondition->fieldByName(QStringLiteral("CONDITION"))->setDisplayWidth(27);
    setLabels(tbMfgr, {{"MANUFACT", "Mfgr"}, {"ADDRESS", "Address"}});
    tbMfgr->setDisplayOrder(
        {"MANUFACT", "ADDRESS", "CITY", "STATE", "COUNTRY", "PHONE", "FAX", "EMAIL", "HTTP", "POSTAL"});
    setLabels(tbHomeInv, {{"InvID", "Inventory ID"},
                          {"Item", "Item Description"},
                          {"Manufact", "Manufacturer"},
                          {"ModelNum", "Model Number"},
                          {"SerialNum", "Serial Number"},
                          {"DatePurch", "Date Purchased"},
                          {"PlacePurch", "Place Purchased"},
                          {"CostEA", "Cost Each"},
                          {"TotCost", "Total Cost"},
                          {"ValueEA", "Value Each"},
                          {"TotValue", "Total Value"},
                          {"ApprValue", "Appr Value"},
                          {"IPolicy", "Insurance Policy"},
                          {"Desc", "Description"}});
    setLabels(tbAccount,
              {{"AcctType", "Account Type"}, {"Address1", "Address (1)"}, {"Address2", "Address (2)"}});
    setLabels(tbAddr, {{"FirstName", "First Name"},
                       {"LastName", "Last Name"},
                       {"Spous", "Spouse"},
                       {"Address1", "Address (1)"},
                       {"Address2", "Address (2)"},
                       {"HomePh", "Home Phone"},
                       {"WorkPh", "Work Phone"},
                       {"WorkExt", "Work Ext"},
                       {"FaxNo", "Fax No"},
                       {"BirthDate", "Birth Date"},
                       {"SendCard", "Send Card"},
                       {"NickName", "Nick Name"},
                       {"Anniv", "Anniversary"},
                       {"SendAnniv", "Send Anniv"}});
    setLabels(tbAddrCard, {{"INDEX", "Index"}, {"YEAR", "Year"}, {"SENT", "Sent"}, {"RECEIVED", "Received"}});
    setLabels(tbMRDoctors, {{"DrName", "Doctor Name"}});
    setLabels(tbMREmerContact,
              {{"ContactName", "Contact Name"}, {"Pri_phone", "Primary Phone"}, {"Alt_Phone", "Alt Phone"}});
    setLabels(tbCbook, {{"RecID", "Recipe ID"},
                        {"Title", "Recipe Title"},
                        {"Contrib", "Contributor"},
                        {"PrepTime", "Prep Time"},
                        {"Mix", "MIX"}});
    setLabels(tbCbooki, {{"IngredNo", "Ingred No"},
                         {"Qty", "Quantity"},
                         {"Measure", "Measurement"},
                         {"Ingred", "Ingredient's"}});

    // The program writes at most 15 characters of a genre, although the column holds 25.
    tbGenre->fieldByName(QStringLiteral("Genre"))->setSize(15);
    tbGenre->fieldByName(QStringLiteral("Genre"))->setRequired(true);
    // Matches the limit set on the genre list's own column.
    tbMusic->fieldByName(QStringLiteral("Genre"))->setSize(15);

    // Hidden fields stay in the table and are still written. CityStZip, CityStPost, Fullname and
    // PerscriptionID are filled by the beforePost hooks below.
    hide(tbHomeInv, {"MarkedEng", "WarrantyType", "WarrandyDate", "Photo", "ApprBy", "ApprDate", "User01",
                     "User02", "User03", "User04", "User05", "User06", "User07", "User08"});
    hide(tbAccount, {"CityStZip"});
    hide(tbAddr, {"Fullname", "CityStPost", "SendHoliday"});
    hide(tbAddrCard, {"INDEX"});
    hide(tbCbook, {"Calories", "Fat"});
    hide(tbCbooki, {"RECID"});
    hide(tbCoupon, {"CouponID"});
    hide(tbMRDoctors, {"Name", "Kind", "Notes"});
    hide(tbMREmerContact, {"Name"});
    hide(tbMRMeds, {"PerscriptionID", "Name"});
    hide(tbMRHistory, {"Comments", "Name"});
    hide(tbHomeInvPic, {"InvID", "Pic", "FilePath"});
}

// bind turns a member hook into a callable that takes the table. Each callable captures this; the
// tables are children of the module, so they never outlive it.
void TdataMod::connectHooks()
{
    auto bind = [this](void (TdataMod::*hook)(Table&)) {
        return [this, hook](Table& t) { (this->*hook)(t); };
    };
    tbHomeInv->onNewRecord = bind(&TdataMod::tbHomeInvNewRecord);
    tbHomeInv->beforePost = bind(&TdataMod::tbHomeInvBeforePost);
    tbVehHist->onNewRecord = bind(&TdataMod::tbVehHistNewRecord);
    tbAddr->onNewRecord = bind(&TdataMod::tbAddrNewRecord);
    tbAddr->beforePost = bind(&TdataMod::tbAddrBeforePost);
    tbMRMeds->beforePost = bind(&TdataMod::tbMRMedsBeforePost);
    tbCoupon->onNewRecord = bind(&TdataMod::tbCouponNewRecord);
    tbCategory->onNewRecord = bind(&TdataMod::tbCategoryNewRecord);
    tbAddrCard->onNewRecord = bind(&TdataMod::tbAddrCardNewRecord);
    tbAccount->beforePost = bind(&TdataMod::tbAccountBeforePost);
    tbCbook->onNewRecord = bind(&TdataMod::tbCbookNewRecord);
    tbCbook->afterPost = bind(&TdataMod::tbCbookAfterPost);
    tbCbooki->onNewRecord = bind(&TdataMod::tbCbookiNewRecord);
    tbCbooki->afterPost = bind(&TdataMod::tbCbookiAfterPost);
}

// On the first run the alias is made with the standard Paradox driver at the program directory. On
// later runs its path is rewritten to the current directory, so a moved program finds its data.
// Both branches save the configuration.
void TdataMod::DataModuleCreate()
{
    dw::Session& session = dw::Session::instance();
    const QString alias = QString::fromLatin1(AliasName);
    if (!session.isAlias(alias)) {
        session.addStandardAlias(alias, programDirectory_, QStringLiteral("PARADOX"));
        session.saveConfigFile();
        dw::DialogService::showMessage(QString::fromLatin1(AliasAddedMessage));
        // A first run goes on to open the tables, so that a new user gets a working program at once.
    } else {
        session.modifyAlias(alias, {QStringLiteral("PATH=") + programDirectory_});
        session.saveConfigFile();
    }

    // Every table is closed before any directory changes, and stale super-journals are removed
    // while no table is open. Only then are the tables opened again, masters first.
    for (Table* table : openingOrder_)
        table->close();
    for (Table* table : openingOrder_)
        table->setDirectory(programDirectory_);
    // A crash in the middle of a commit across tables can leave a super-journal that nothing names.
    dw::removeStaleSuperJournals(programDirectory_);
    for (Table* table : openingOrder_)
        table->open();
}

// File names are compared without regard to case, so "ADDR.db" finds the table of "Addr.DB"; null
// when no table matches.
Table* TdataMod::tableByFileName(const QString& fileName) const
{
    for (Table* table : tables_)
        if (table->tableName().compare(fileName, Qt::CaseInsensitive) == 0)
            return table;
    return nullptr;
}

// Looks the field up by the object name that makeTable gave it, such as "tbAddrFirstName"; null
// when none has that name.
Field* TdataMod::field(const QString& objectName) const
{
    return findChild<Field*>(objectName);
}

// ---- numbering --------------------------------------------------------------------------------------

void TdataMod::takeNumber(Table& row, const char* counter, const char* numberField)
{
    // The Options row keeps the last number handed out. With NextInvNo at 41, the counter is
    // posted as 42 and the new row gets InvID 42. The counter is posted before the new row is, so
    // a new row that is later cancelled still uses up its number.
    tbOptions->edit(); // on an empty Options table this starts its first row
    Field* count = tbOptions->fieldByName(QString::fromLatin1(counter));
    count->setAsInteger(count->asInteger() + 1);
    tbOptions->post();
    // Reads the counter after the post, so the row gets the value that was stored.
    row.fieldByName(QString::fromLatin1(numberField))->setAsInteger(count->asInteger());
}

// Numbers the inventory row and starts its flags as false.
void TdataMod::tbHomeInvNewRecord(Table& table)
{
    takeNumber(table, "NextInvNo", "InvID");
    setFalse(table, {"Receipt", "Insured", "User07", "User08"});
}

void TdataMod::tbVehHistNewRecord(Table& table)
{
    takeNumber(table, "NextVehMaint", "RecNo");
}

void TdataMod::tbAddrNewRecord(Table& table)
{
    takeNumber(table, "NextAddrNo", "Index");
    setFalse(table, {"SendCard", "SendAnniv", "SendHoliday"});
}

void TdataMod::tbCouponNewRecord(Table& table)
{
    takeNumber(table, "NextCouponID", "CouponID");
}

void TdataMod::tbCategoryNewRecord(Table& table)
{
    setFalse(table, {"Dwell", "Vehicle", "Books"});
}

void TdataMod::tbAddrCardNewRecord(Table& table)
{
    setFalse(table, {"SENT", "RECEIVED"});
}

// Gives a new recipe the marker number that tbCbookAfterPost recognises and replaces.
void TdataMod::tbCbookNewRecord(Table& table)
{
    table.fieldByName(QStringLiteral("RecID"))->setAsFloat(NewRecipeId);
}

// Gives a new ingredient the marker number that tbCbookiAfterPost recognises and replaces.
void TdataMod::tbCbookiNewRecord(Table& table)
{
    table.fieldByName(QStringLiteral("IngredNo"))->setAsFloat(NewIngredientNo);
}

// Acts only on a row that still holds the marker, and never inside its own renumbering post. The
// guard sets the flag for the nested post and restores it on return. If the row before holds 7,
// the recipe becomes 8; with no row before, it becomes 0 + 1 = 1.
void TdataMod::tbCbookAfterPost(Table& table)
{
    Field* id = table.fieldByName(QStringLiteral("RecID"));
    if (id->asFloat() != NewRecipeId || renumberingRecipe_)
        return;
    // The posted row stays current even when a filter leaves it out; its neighbour is looked up
    // regardless of the filter, so that a filtered view never yields a number that is taken.
    const double before = table.valueBefore(id).toDouble(); // 0 when no row comes before
    const QScopedValueRollback<bool> guard(renumberingRecipe_, true);
    table.edit();
    id->setAsFloat(before + 1);
    table.post();
}

void TdataMod::tbCbookiAfterPost(Table& table)
{
    Field* number = table.fieldByName(QStringLiteral("IngredNo"));
    // With a row before holding 3, the ingredient becomes 4. With no row before, the base is the
    // marker itself, so the number becomes the marker + 1.
    if (number->asFloat() == NewIngredientNo && !renumberingIngredient_) {
        const QVariant before = table.valueBefore(number);
        const double base = before.isNull() ? NewIngredientNo : before.toDouble();
        const QScopedValueRollback<bool> guard(renumberingIngredient_, true);
        table.edit();
        number->setAsFloat(base + 1);
        table.post();
    }
    // The marker + 1 means there was no real number to follow, and it is turned into 1. This step
    // also runs inside the nested afterPost that the post above triggers; by the time the outer
    // call reaches it, the number is already 1, so it does nothing more.
    if (number->asFloat() == NewIngredientNo + 1) {
        table.edit();
        number->setAsFloat(1);
        table.post();
    }
}

// A medication's key is the person, the date and the prescription number, which no screen shows:
// numbering it here lets a person have several medications of one date, and a medication moved to a
// date whose number it would share takes the next number of that date. The medications of one person
// are few, and the view holds those of the current person, so they are read where they are.
void TdataMod::tbMRMedsBeforePost(Table& table)
{
    Field* id = table.fieldByName(QStringLiteral("PerscriptionID"));
    // A new row with a number keeps it. An edited row, or a new row with no number, is checked
    // against the other rows of its person and date.
    const bool editing = table.state() == dw::TableState::Edit;
    if (!id->isNull() && !editing)
        return; // a new row numbered by its writer keeps its number
    const Field* name = table.fieldByName(QStringLiteral("Name"));
    const Field* date = table.fieldByName(QStringLiteral("PerDate"));
    // Column positions for reading other rows through valueAt without moving the current row.
    const int nameAt = table.fields().indexOf(name);
    const int dateAt = table.fields().indexOf(date);
    const int idAt = table.fields().indexOf(id);
    const QString person = name->asString();
    const QVariant day = date->value();
    const QVariant own = id->value();
    double highest = 0;
    bool shared = false;
    const int rows = table.recordCount();
    for (int row = 0; row < rows; ++row) {
        // An edited row is skipped, so it never clashes with its own stored number.
        if (editing && table.rowIdAt(row) == table.currentRowId())
            continue;
        // The person is compared without regard to case, the date exactly.
        if (table.valueAt(row, nameAt).toString().compare(person, Qt::CaseInsensitive) != 0 ||
            table.valueAt(row, dateAt) != day)
            continue;
        const QVariant taken = table.valueAt(row, idAt);
        if (taken.isNull())
            continue;
        highest = std::max(highest, taken.toDouble());
        // A clash needs a number of our own; a row without a number always takes the next one.
        shared = shared || (!own.isNull() && taken.toDouble() == own.toDouble());
    }
    // Say a person has numbers 1 and 2 on a date. A new row with no number gets 3, an edited row
    // with number 2 gets 3, and an edited row with number 5 keeps 5. With no other rows of that
    // day, highest stays 0 and the row gets 1.
    if (own.isNull() || shared)
        id->setAsFloat(highest + 1);
}

// ---- derived fields ---------------------------------------------------------------------------------

void TdataMod::tbHomeInvBeforePost(Table& table)
{
    const double quantity = table.fieldByName(QStringLiteral("Quantity"))->asFloat();
    table.fieldByName(QStringLiteral("TotCost"))
        ->setAsFloat(quantity * table.fieldByName(QStringLiteral("CostEA"))->asFloat());
    table.fieldByName(QStringLiteral("TotValue"))
        ->setAsFloat(quantity * table.fieldByName(QStringLiteral("ValueEA"))->asFloat());
}

// Each part is trimmed, so City "Town ", State "ST" and Zip "12345" give "Town, ST 12345". When
// all three are empty the result is only the separators, a comma and two spaces.
void TdataMod::tbAccountBeforePost(Table& table)
{
    auto part = [&table](const char* name) {
        return table.fieldByName(QString::fromLatin1(name))->asString().trimmed();
    };
    table.fieldByName(QStringLiteral("CityStZip"))
        ->setAsString(part("City") + QStringLiteral(", ") + part("State") + QLatin1Char(' ') + part("Zip"));
}

// The parts are not trimmed here, unlike in the account hook, so any padding in the fields is kept
// in CityStPost and in Fullname, which reads "Last, First".
void TdataMod::tbAddrBeforePost(Table& table)
{
    auto part = [&table](const char* name) {
        return table.fieldByName(QString::fromLatin1(name))->asString();
    };
    table.fieldByName(QStringLiteral("CityStPost"))
        ->setAsString(part("City") + QStringLiteral(", ") + part("State") + QLatin1Char(' ') +
                      part("Postal"));
    table.fieldByName(QStringLiteral("Fullname"))
        ->setAsString(part("LastName") + QStringLiteral(", ") + part("FirstName"));
}
