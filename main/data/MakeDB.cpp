/*
 * Declares the layout of every table file: build lists each table's file name, language driver,
 * fields with their type and size, a primary key over the leading fields, and named secondary
 * indexes. allTables builds that list once and keeps it. table finds one definition by file name,
 * ignoring case. createMissingTables creates in a directory each listed file that does not exist
 * yet and leaves existing files untouched.
 */
#include "MakeDB.h"

#include "base/Error.h"
#include "engine/TableFile.h"

namespace dw::schema {

namespace {

FieldDef alpha(const char* name, int width)
{
    // Alpha fields carry their width in characters; the fixed-size types below pass 1.
    return {QString::fromLatin1(name), FieldType::Alpha, width};
}
FieldDef number(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Number, 1};
}
FieldDef money(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Money, 1};
}
FieldDef date(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Date, 1};
}
FieldDef shortint(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Short, 1};
}
FieldDef memo(const char* name, int inRow)
{
    // Memo and blob fields pass the number they are given, 1 or 10 in the tables below.
    return {QString::fromLatin1(name), FieldType::Memo, inRow};
}
FieldDef blob(const char* name, int inRow)
{
    return {QString::fromLatin1(name), FieldType::Blob, inRow};
}
FieldDef logical(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Logical, 1};
}

// A secondary index: its name, its number and the field positions it covers, counted from 1 in the
// order the fields are listed.
struct Secondary
{
    const char* name;
    int number;
    QList<int> fields;
};

QList<TableDef> build()
{
    QList<TableDef> tables;
    // keyFields: how many leading fields form the primary key (0: no key).
    auto add = [&tables](const char* name, const char* driver, int keyFields,
                         const QList<Secondary>& secondary, const QList<FieldDef>& fields) {
        TableDef def;
        def.name = QString::fromLatin1(name);
        def.languageDriver = QString::fromLatin1(driver);
        def.fields = fields;
        // The primary key covers fields 1 to keyFields; for Cbooki.db with 3 these are RecID,
        // Group and IngredNo. It gets no name or number, and a key of 0 adds no primary index.
        if (keyFields > 0) {
            IndexDef key;
            for (int i = 1; i <= keyFields; ++i)
                key.fields << i;
            def.indexes << key;
        }
        for (const Secondary& s : secondary)
            def.indexes << IndexDef{QString::fromLatin1(s.name), s.number, s.fields};
        tables << def;
    };

    add("Account.DB", AsciiDriver, 1, {},
        {alpha("Policy", 20), alpha("Name", 40), alpha("AcctType", 10), alpha("Address1", 40),
         alpha("Address2", 40), alpha("City", 30), alpha("State", 2), alpha("Zip", 9), alpha("CityStZip", 40),
         alpha("Phone", 16), alpha("Fax", 16), alpha("Email", 50), alpha("Notes", 10)});
    // The Name index covers field 4, Fullname.
    add("Addr.DB", AsciiDriver, 1, {{"Name", 256, {4}}},
        {number("Index"),         alpha("FirstName", 50), alpha("LastName", 50),  alpha("Fullname", 40),
         alpha("Category", 15),   alpha("Spous", 50),     alpha("Children", 254), alpha("Address1", 50),
         alpha("Address2", 50),   alpha("City", 50),      alpha("State", 20),     alpha("Postal", 20),
         alpha("CityStPost", 40), alpha("Country", 50),   alpha("Email", 50),     alpha("HomePh", 30),
         alpha("WorkPh", 30),     alpha("WorkExt", 20),   alpha("FaxNo", 30),     date("BirthDate"),
         logical("SendCard"),     alpha("NickName", 30),  date("Anniv"),          logical("SendAnniv"),
         logical("SendHoliday"),  memo("Notes", 1),       alpha("Hobbies", 254),  alpha("Health", 254)});
    // Key over INDEX and YEAR: one row per address and year.
    add("Addrcard.db", AsciiDriver, 2, {},
        {number("INDEX"), shortint("YEAR"), logical("SENT"), logical("RECEIVED")});
    add("artist.DB", WinUsDriver, 1, {}, {alpha("Artist", 40)});
    add("books.DB", AsciiDriver, 2, {},
        {alpha("Title", 70),     alpha("ISBN", 20),      alpha("Publisher", 40), date("Pubdate"),
         alpha("Type", 10),      alpha("Author", 30),    alpha("Subject", 40),   alpha("Category", 25),
         alpha("Copyright", 10), alpha("Issue", 10),     alpha("Volume", 10),    alpha("Edition", 20),
         shortint("Pages"),      alpha("Condition", 15), alpha("Rating", 10),    alpha("Editor", 30),
         number("Cost"),         date("DateAcquired"),   alpha("AcqFrom", 30),   number("CurrentValue"),
         date("CurrValDate"),    number("Rcost"),        blob("Abstract", 1),    alpha("Location", 25),
         alpha("OnLoanTo", 25)});
    add("BookType.db", WinUsDriver, 1, {}, {alpha("BookType", 10)});
    add("Category.DB", AsciiDriver, 1, {},
        {alpha("Category", 25), logical("Dwell"), logical("Vehicle"), logical("Books")});
    // Indexes 256 to 258: idxtitle on Title (field 2), idxcattitle on Category then Title (fields
    // 3 and 2), and cat on Category alone (field 3).
    add("cbook.DB", AsciiDriver, 1, {{"cat", 258, {3}}, {"idxcattitle", 257, {3, 2}}, {"idxtitle", 256, {2}}},
        {number("RecID"), alpha("Title", 70), alpha("Category", 70), alpha("Yeild", 40), alpha("Contrib", 40),
         number("PrepTime"), blob("Mix", 1), shortint("Calories"), shortint("Fat"), logical("Tag"),
         number("Rating")});
    // With RecID, Group and IngredNo as the key, ingredient numbers need only be unique within one
    // group of one recipe.
    add("Cbooki.db", AsciiDriver, 3, {},
        {number("RecID"), alpha("Group", 20), number("IngredNo"), alpha("Qty", 10), alpha("Measure", 12),
         alpha("Ingred", 80)});
    add("Condition.db", AsciiDriver, 1, {}, {alpha("CONDITION", 15)});
    add("Coupon.db", AsciiDriver, 1, {},
        {shortint("CouponID"), alpha("CouponItem", 30), alpha("Manufacturer", 30), alpha("Store", 30),
         alpha("Department", 30), date("ExpireDate"), money("Value"), alpha("Quantity", 10)});
    add("genre.DB", WinUsDriver, 1, {}, {alpha("Genre", 25)});
    add("Homeinv.DB", AsciiDriver, 1, {},
        {number("InvID"),        alpha("Status", 15),    alpha("Item", 50),     alpha("Category", 25),
         alpha("Condition", 25), alpha("Room", 25),      alpha("Manufact", 30), alpha("Model", 20),
         alpha("ModelNum", 20),  alpha("SerialNum", 30), date("DatePurch"),     alpha("PlacePurch", 30),
         shortint("Quantity"),   number("CostEA"),       number("TotCost"),     number("ValueEA"),
         number("TotValue"),     logical("Receipt"),     alpha("ApprBy", 25),   date("ApprDate"),
         number("ApprValue"),    logical("Insured"),     logical("MarkedEng"),  alpha("WarrantyType", 25),
         date("WarrandyDate"),   alpha("IPolicy", 20),   memo("Desc", 1),       blob("Photo", 1),
         alpha("User01", 15),    alpha("User02", 15),    alpha("User03", 15),   alpha("User04", 15),
         alpha("User05", 15),    alpha("User06", 15),    logical("User07"),     logical("User08")});
    add("HomeInvMaint.db", WinUsDriver, 2, {},
        {number("Invid"), date("MaintDate"), money("Cost"), alpha("What", 40), alpha("Who", 40)});
    add("HomeInvPic.DB", WinUsDriver, 2, {},
        {number("InvID"), alpha("Desc", 40), blob("Pic", 10), alpha("FilePath", 80)});
    add("media.db", WinUsDriver, 1, {}, {alpha("Media", 15)});
    add("mfgr.db", AsciiDriver, 1, {},
        {alpha("MANUFACT", 30), alpha("ADDRESS", 30), alpha("CITY", 25), alpha("STATE", 10),
         alpha("POSTAL", 10), alpha("COUNTRY", 25), alpha("PHONE", 17), alpha("FAX", 17), alpha("EMAIL", 50),
         alpha("HTTP", 50)});
    add("MRBase.DB", AsciiDriver, 1, {},
        {alpha("Name", 40),     alpha("Address", 40),    alpha("Phone", 20),
         alpha("SSNO", 11),     alpha("MStatus", 10),    date("DOB"),
         alpha("Height", 6),    alpha("Weight", 6),      alpha("BloodType", 6),
         alpha("MI_Name", 50),  alpha("MI_Address", 50), alpha("MI_Phone", 25),
         alpha("MI_Group", 40), alpha("MI_Policy", 40),  date("MI_EffDate"),
         alpha("DI_Name", 50),  alpha("DI_Address", 50), alpha("DI_Phone", 25),
         alpha("DI_Group", 40), alpha("DI_Policy", 40),  date("DI_EffDate")});
    // Key over Name and DrName; the doctorname index orders by DrName alone.
    add("MRDoctors.DB", AsciiDriver, 2, {{"doctorname", 256, {2}}},
        {alpha("Name", 40), alpha("DrName", 40), alpha("Kind", 30), blob("Notes", 10)});
    add("MREmerContact.DB", AsciiDriver, 2, {},
        {alpha("Name", 40), alpha("ContactName", 50), alpha("Address", 50), alpha("Pri_phone", 20),
         alpha("Alt_Phone", 20)});
    // The three key fields take in the memo Comments.
    add("MRHistory.db", WinUsDriver, 3, {},
        {alpha("Name", 40), date("HDate"), alpha("Reason", 50), memo("Comments", 10)});
    add("MRMeds.DB", WinUsDriver, 3, {},
        {alpha("Name", 40), date("PerDate"), number("PerscriptionID"), alpha("MedType", 30),
         alpha("Status", 10), alpha("DrugName", 40), alpha("DrugPurpose", 60), alpha("DrugDosage", 40),
         alpha("DrugCautions", 60), alpha("Pharmacy", 50), alpha("Doctor", 40)});
    add("Music.DB", AsciiDriver, 1, {},
        {alpha("AlbumID", 8), alpha("Title", 40), alpha("Artist", 40), alpha("Media", 10), alpha("Genre", 25),
         date("DatePurch"), money("Cost"), alpha("AlbumLabel", 20), alpha("AlbumCatalogNo", 20),
         shortint("YearReleased"), alpha("Location", 15)});
    // keyFields 0 and no secondaries: this table has no index at all.
    add("Options.DB", AsciiDriver, 0, {},
        {alpha("Name", 25),      alpha("Address", 30),     alpha("CitySTZip", 30),
         alpha("Phone", 17),     alpha("City", 10),        shortint("NextInvNo"),
         shortint("NextRecID"),  shortint("NextRecIng"),   shortint("NextVehMaint"),
         shortint("NextAddrNo"), shortint("NextCouponID"), alpha("Label01", 20),
         alpha("Label02", 20),   alpha("Label03", 20),     alpha("Label04", 20),
         alpha("Label05", 20),   alpha("Label06", 20),     alpha("Label07", 20),
         alpha("Label08", 20),   memo("Immunizations", 10)});
    add("rooms.db", AsciiDriver, 1, {}, {alpha("ROOM", 25)});
    add("source.db", AsciiDriver, 1, {}, {alpha("PLACE", 30)});
    add("status.db", AsciiDriver, 1, {}, {alpha("STATUS", 15)});
    add("Vehhist.DB", AsciiDriver, 2, {},
        {alpha("VIN", 20), shortint("RecNo"), alpha("Category", 25), alpha("Desc", 30), date("Date"),
         number("ODE"), number("Cost"), memo("Notes", 1)});
    add("Vehicle.db", AsciiDriver, 1, {},
        {alpha("VIN", 20), alpha("DESC", 25), alpha("YEAR", 10), alpha("MAKE", 20), alpha("MODEL", 10),
         date("DTPURCH"), alpha("PLACE", 20), number("ORIGODE"), number("COST"), alpha("CONDITION", 15),
         alpha("COLOR", 10), alpha("STYLE", 10), alpha("IPOLICY", 20)});
    add("Warranty.DB", WinUsDriver, 1, {}, {alpha("Warranty", 25), alpha("Desc", 50)});
    return tables;
}

} // namespace

const QList<TableDef>& allTables()
{
    // A function-local static: built on the first call, initialised once even with several
    // threads, and the returned reference stays valid for the rest of the program.
    static const QList<TableDef> tables = build();
    return tables;
}

const TableDef& table(const QString& fileName)
{
    // A linear search with case ignored, so "CBOOK.db" finds "cbook.DB".
    for (const TableDef& def : allTables())
        if (def.name.compare(fileName, Qt::CaseInsensitive) == 0)
            return def;
    // An unknown name throws instead of returning, so callers never receive an empty definition.
    throw Error(QStringLiteral("Unknown table: %1").arg(fileName));
}

void createMissingTables(const QString& directory)
{
    // Only the existence of each file is checked; a file that exists with another layout is left
    // as it is.
    for (const TableDef& def : allTables())
        if (!TableFile::exists(directory, def.name))
            TableFile::create(directory, def);
}

} // namespace dw::schema
