/*
 * Tests the report packer. Each test writes layout files into a temporary directory, reads them
 * back with readLayouts, packs them with a dictionary into an output folder, and reads the packed
 * tables row by row through TableReader to compare them with the files. The dictionary checks
 * write JSON to a file and capture the message of the Error that readDictionary throws. All
 * helpers work below the one QTemporaryDir owned by the fixture.
 */
#include "ReportPacker.h"

#include "RepositoryTables.h"
#include "base/Error.h"
#include "engine/TableReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;
using namespace dw::reportpack;

namespace {

class PackerTest : public ::testing::Test
{
protected:
    // Every helper writes below the temporary directory, so a directory that could not be made
    // stops the test before anything is written.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void write(const QString& name, const QByteArray& bytes)
    {
        // mkpath also succeeds when the folder already exists, so every call can make sure of it
        // before writing its own file.
        QDir().mkpath(dir.filePath("layouts"));
        QFile file(dir.filePath("layouts/" + name));
        // ASSERT_TRUE inside this void helper returns only from the helper, leaving that layout
        // unwritten while the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every row of a packed table, its fields joined by '|'.
    QStringList rows(const char* table)
    {
        // Reads from the out folder that pack writes into; start, atEnd and next visit each record
        // once.
        TableReader reader(dir.filePath("out"), QString::fromLatin1(table));
        QStringList out;
        for (reader.start(); !reader.atEnd(); reader.next()) {
            QStringList values;
            // Each value goes through toString, so a null field becomes an empty string and leaves
            // two '|' side by side, as in the "|1|||" of the time stamp columns expected below.
            for (int c = 0; c < reader.fields().size(); ++c)
                values << reader.value(c).toString();
            out << values.join('|');
        }
        return out;
    }

    // Returns the message of the Error thrown by readDictionary for the given JSON, or an empty
    // string when it reads without one.
    QString packError(const QString& dictionary)
    {
        QFile file(dir.filePath("dictionary.json"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dictionary.toUtf8());
        // Closing flushes the text before readDictionary opens the same file by name.
        file.close();
        try {
            readDictionary(file.fileName());
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    // Removed with its contents when the fixture is destroyed, so each test starts from an empty
    // directory.
    QTemporaryDir dir;
};

TEST_F(PackerTest, PackedTablesHoldWhatTheFilesSay)
{
    // 13 bytes long, the size expected in its item row.
    write("InventoryDetail.json", "{\"bands\": []}");
    // The explicit length 21 keeps the leading zero byte, which a plain C string would end at.
    write("Address Label - 5160.json", QByteArray("\x00\x01 bytes as they are", 21));
    // Not a .json file, so only two item rows are expected.
    write("notes.txt", "not a layout");
    pack(readLayouts(dir.filePath("layouts")), readDictionary(DW_REPORT_DICTIONARY), dir.filePath("out"));

    // Items in name order: number, folder 0, name, size, item type 1, no time stamps, the bytes.
    EXPECT_EQ(rows(reports::repository::ItemFile),
              QStringList({"1|0|Address Label - 5160|21|1|||" +
                               QString::fromUtf8(QByteArray("\x00\x01 bytes as they are", 21)),
                           "2|0|InventoryDetail|13|1|||{\"bands\": []}"}));
    // Packing layouts alone yields no folders and no joins.
    EXPECT_TRUE(rows(reports::repository::FolderFile).isEmpty());
    EXPECT_TRUE(rows(reports::repository::JoinFile).isEmpty());

    const QStringList tables = rows(reports::repository::TableFile);
    // 30 tables, the same count the dictionary check below demands of a complete dictionary.
    EXPECT_EQ(tables.size(), 30);
    EXPECT_TRUE(tables.contains("Homeinv.DB|Household Inventory"));
    EXPECT_TRUE(tables.contains("cbook.DB|Recipes"));
    const QStringList fields = rows(reports::repository::FieldFile);
    // TableName, FieldName, FieldAlias, DataType, Selectable, Searchable, Sortable, AutoSearch, Mandatory
    for (const char* row : {"Homeinv.DB|DatePurch|Date Purchased|Date|true|true|true|false|false",
                            "Homeinv.DB|InvID|Inventory ID|Number|true|true|true|false|true",
                            "Homeinv.DB|Desc|Description|RichText|true|false|false|false|false",
                            "Homeinv.DB|Photo|Photo|Blob|true|false|false|false|false",
                            "Cbooki.db|Qty|Quantity|Text|true|true|true|false|false",
                            "Coupon.db|Value|Value|Money|true|true|true|false|false"})
        EXPECT_TRUE(fields.contains(QString::fromLatin1(row))) << row;

    // Packing again replaces the tables: a layout taken away is gone.
    QFile::remove(dir.filePath("layouts/InventoryDetail.json"));
    // This time the dictionary comes from defaultDictionary instead of the file.
    pack(readLayouts(dir.filePath("layouts")), defaultDictionary(), dir.filePath("out"));
    EXPECT_EQ(rows(reports::repository::ItemFile).size(), 1);
    // Five equals the number of tables read above, and hidden files are counted too, so the rerun
    // leaves nothing else in the folder.
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              5);
}

TEST_F(PackerTest, TheSuppliedLayoutsAndDictionaryPack)
{
    // DW_REPORT_LAYOUTS names the folder of layouts supplied with the program.
    const QList<Layout> layouts = readLayouts(DW_REPORT_LAYOUTS);
    EXPECT_FALSE(layouts.isEmpty());
    EXPECT_NO_THROW(pack(layouts, readDictionary(DW_REPORT_DICTIONARY), dir.filePath("out")));
}

TEST_F(PackerTest, DictionaryMustCoverTheProgramsTablesExactly)
{
    // %1 takes the table file name and %2 the fields array, giving one-table dictionaries that
    // each break a single rule.
    const QString table =
        "{\"format\": 1, \"tables\": [{\"table\": \"%1\", \"alias\": \"X\", \"fields\": [%2]}]}";
    // Each pair holds a dictionary and text its error must contain. 'Room' against the program's
    // 'ROOM' is reported as a misspelling rather than an unknown field. The last case has empty
    // text, which any message contains, so it only requires that an error occurs.
    const QList<std::pair<QString, QString>> cases = {
        {table.arg("Nowhere.db", ""), "'Nowhere.db' is not a table of the program"},
        {table.arg("rooms.db", "{\"field\": \"Colour\", \"alias\": \"C\"}"),
         "'Colour' is not a field of table 'rooms.db'"},
        {table.arg("rooms.db", "{\"field\": \"Room\", \"alias\": \"R\"}"),
         "field 'Room' of table 'rooms.db' is spelt 'ROOM' there"},
        {table.arg("rooms.db", "{\"field\": \"ROOM\", \"alias\": \"\"}"),
         "field 'ROOM' of table 'rooms.db' has no alias"},
        {table.arg("rooms.db", "{\"field\": \"ROOM\", \"alias\": \"Room\"}"),
         "1 of the program's 30 tables are listed"},
        {table.arg("Homeinv.DB", "{\"field\": \"Item\", \"alias\": \"Item\"}"),
         "table 'Homeinv.DB' lists 1 of its 36 fields"},
        {"{\"format\": 2}", "unknown format"},
        {"{", ""},
    };
    for (const auto& [json, problem] : cases) {
        const QString error = packError(json);
        EXPECT_FALSE(error.isEmpty()) << json.toStdString();
        EXPECT_TRUE(error.contains(problem)) << error.toStdString();
    }
    // The JSON written from defaultDictionary must read back with no error.
    EXPECT_EQ(packError(QString::fromUtf8(dictionaryJson(defaultDictionary()))), QString());
}

TEST_F(PackerTest, LayoutNamesThatTheLookupCouldNotTellApartAreRefused)
{
    write("Coupons.json", "{}");
    write("Recipie.json", "{}");
    // Two distinct names give two layouts.
    EXPECT_EQ(readLayouts(dir.filePath("layouts")).size(), 2);
    write("COUPONS.json", "{}");
    // COUPONS.json differs from Coupons.json only in case, so reading the folder now throws.
    EXPECT_THROW(readLayouts(dir.filePath("layouts")), Error);
}

} // namespace
