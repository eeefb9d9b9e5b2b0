#include "SampleData.h"

#include "dmDwell.h"
#include "base/Clock.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDate>
#include <QVariant>

namespace {

using Values = QList<QPair<const char*, QVariant>>;

void add(dw::Table* table, const Values& values)
{
    table->append();
    for (const auto& [name, value] : values)
        table->fieldByName(QString::fromLatin1(name))->setValue(value);
    table->post();
}

void addAll(dw::Table* table, const char* field, const QStringList& values)
{
    for (const QString& value : values)
        add(table, {{field, value}});
}

} // namespace

void fillSampleData(TdataMod& data)
{
    const QDate today = dw::Clock::today();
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

    for (const char* c : {"Appliances", "Electronics", "Furniture", "Jewelry", "Kitchen", "Tools"}) {
        add(data.tbCategory, {{"Category", QString::fromLatin1(c)}});
    }
    addAll(data.tbRoom, "ROOM",
           {"Basement", "Dining Room", "Garage", "Kitchen", "Living Room", "Master Bedroom"});
    addAll(data.tbStatus, "STATUS", {"In use", "Stored", "Lent out", "Sold"});
    addAll(data.tbCondition, "CONDITION", {"New", "Like new", "Good", "Fair", "Poor"});
    addAll(data.tbPlace, "PLACE",
           {"Corner Hardware", "Gardner's Furniture", "Main Street Jewelers", "Online order", "Yard sale"});
    addAll(data.tbMedia, "Media", {"CD", "Cassette", "LP", "DVD"});
    addAll(data.tbGenre, "Genre", {"Blues", "Classical", "Country", "Folk", "Jazz"});
    addAll(data.tbArtist, "Artist", {"Ella Fitzgerald", "Johnny Cash", "The Chieftains"});
    addAll(data.tbBookType, "BookType", {"Hardcover", "Paperback", "Reference"});
    add(data.tbWarranty,
        {{"Warranty", QStringLiteral("Manufacturer")}, {"Desc", QStringLiteral("One year parts")}});
    add(data.tbWarranty,
        {{"Warranty", QStringLiteral("Extended")}, {"Desc", QStringLiteral("Store plan, 3 years")}});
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

    struct Recipe
    {
        const char* title;
        const char* category;
    };
    const Recipe recipes[] = {{"Apple Crisp", "Desserts, Fruit"},
                              {"Beef Stew", "Main dish, Stews"},
                              {"Cornbread", "Breads"},
                              {"Minestrone", "Soups, Vegetarian"},
                              {"Potato Leek Soup", "soups"}};
    for (const Recipe& r : recipes)
        add(data.tbCbook, {{"Title", QString::fromLatin1(r.title)},
                           {"Category", QString::fromLatin1(r.category)},
                           {"Yeild", QStringLiteral("6 servings")}});
    data.tbCbook->first();
    data.tbHomeInv->first();
    for (dw::Table* lookup : {data.tbCategory, data.tbRoom, data.tbPlace, data.tbMfgr})
        lookup->first();
}
