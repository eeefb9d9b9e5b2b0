/*
 * Tests the data provider behind reports, which opens datasets over the program's tables and its
 * named pipelines. Each test fills tables through the fixture and opens a dataset with
 * provider().open(spec, master). The master argument is the dataset whose current row a detail
 * follows, or null. The test then walks the rows with first, next, atEnd and value. The checks
 * cover field kinds and values, sorting and filtering, master-detail links, the exact messages for
 * unknown names, and pipelines that publish the rows on screen or the report repository.
 */
#include "ReportsFixture.h"

#include "base/Error.h"

using namespace dw;
using namespace dw::test;
using report::FieldKind;

namespace {

using DataProviderTest = ReportsTest;

TEST_F(DataProviderTest, TableDatasetPublishesTheChosenFieldsWithTheirKindsAndValues)
{
    // With quantity 2 here, the row's TotValue reads back as 20.0 below; the returned key is not
    // needed.
    const double lamp = addItem("Lamp", "Light", 2, 10);
    Table* items = data().tbHomeInv;
    // The edit fills the date, logical, rich text and blob columns, so every field kind below has
    // a value to read.
    items->edit();
    items->fieldByName("DatePurch")->setAsDate(QDate(2023, 4, 5));
    items->fieldByName("Receipt")->setAsBoolean(true);
    items->fieldByName("Desc")->setAsString("<html><body>A <b>lamp</b></body></html>");
    items->fieldByName("Photo")->setAsBytes(QByteArray("\x89PNG", 4));
    items->post();

    // Names match without regard to case: "item" is asked for, published as "Item" and read back
    // with "ITEM".
    auto ds = provider().open(tableSpec("HOMEINV.db", {"item", "DatePurch", "Quantity", "TotValue", "CostEA",
                                                       "Receipt", "Desc", "Photo"}),
                              nullptr);
    const QList<report::FieldInfo> fields = ds->fields();
    ASSERT_EQ(fields.size(), 8);
    // Each entry is a name, a kind and a width; only the text field reports a width, and the
    // others report 0.
    const QList<std::tuple<QString, FieldKind, int>> expected = {
        {"Item", FieldKind::Text, 50},       {"DatePurch", FieldKind::Date, 0},
        {"Quantity", FieldKind::Integer, 0}, {"TotValue", FieldKind::Number, 0},
        {"CostEA", FieldKind::Number, 0},    {"Receipt", FieldKind::Logical, 0},
        {"Desc", FieldKind::RichText, 0},    {"Photo", FieldKind::Blob, 0}};
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(fields[i].kind, std::get<1>(expected[i])) << i;
        EXPECT_EQ(fields[i].width, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(ds->rowCountHint(), 1);
    ds->first();
    ASSERT_FALSE(ds->atEnd());
    EXPECT_EQ(ds->value("ITEM"), QVariant(QStringLiteral("Lamp")));
    EXPECT_EQ(ds->value("DatePurch"), QVariant(QDate(2023, 4, 5)));
    EXPECT_EQ(ds->value("Quantity"), QVariant(2));
    EXPECT_EQ(ds->value("TotValue"), QVariant(20.0));
    EXPECT_EQ(ds->value("Receipt"), QVariant(true));
    EXPECT_EQ(ds->value("Desc").typeId(), QMetaType::QString);
    EXPECT_EQ(ds->value("Photo"), QVariant(QByteArray("\x89PNG", 4)));
    EXPECT_TRUE(ds->value("InvID").isNull()) << "a field the dataset does not read";
    ds->next();
    EXPECT_TRUE(ds->atEnd());
    (void)lamp;

    // Every field in physical order when none are named; money and rich text held in a blob.
    auto recipes = provider().open(tableSpec("cbook.db"), nullptr);
    EXPECT_EQ(recipes->fields().size(), 11);
    EXPECT_EQ(recipes->fields().at(6).kind, FieldKind::RichText); // Mix
    auto music = provider().open(tableSpec("music.db", {"Cost"}), nullptr);
    EXPECT_EQ(music->fields().at(0).kind, FieldKind::Money);
}

TEST_F(DataProviderTest, SortTermsAndFilter)
{
    addItem("Lamp", "Light", 1, 30);
    addItem("Sofa", "Furniture", 1, 500);
    addItem("Bulb", "Light", 10, 2);
    addItem("Desk", "Furniture", 1, 120);

    struct Case
    {
        QList<report::SortTerm> order;
        QString filter;
        QStringList items;
    };
    // Descending TotValue puts Sofa (500) before Desk (120), then Lamp (30) and Bulb. Lower-case
    // "category" still matches, and sorting it descending puts Light before Furniture. In the ">=
    // 30" filter, Lamp's total of exactly 30 is kept, Sofa is removed by the NOT, and Bulb is
    // below the bound. A filter that matches nothing gives an empty list, not an error.
    const QList<Case> cases = {
        {{}, {}, {"Lamp", "Sofa", "Bulb", "Desk"}}, // key order: InvID
        {{{"Item", false}}, {}, {"Bulb", "Desk", "Lamp", "Sofa"}},
        {{{"TotValue", true}}, {}, {"Sofa", "Desk", "Lamp", "Bulb"}},
        {{{"Category", false}, {"TotValue", true}}, {}, {"Sofa", "Desk", "Lamp", "Bulb"}},
        {{{"category", true}, {"Item", false}}, {}, {"Bulb", "Lamp", "Desk", "Sofa"}},
        {{{"Item", false}}, "Category = 'Light'", {"Bulb", "Lamp"}},
        {{}, "TotValue >= 30 AND NOT (Item = 'Sofa')", {"Lamp", "Desk"}},
        {{}, "Item = 'Nothing'", {}},
    };
    // Only Item is published, yet the order and the filter use Category and TotValue, so both may
    // name fields outside the published list.
    for (const Case& c : cases) {
        auto ds = provider().open(tableSpec("Homeinv.db", {"Item"}, c.order, c.filter), nullptr);
        EXPECT_EQ(column(*ds, "Item"), c.items) << c.filter.toStdString();
    }
}

TEST_F(DataProviderTest, DetailDatasetFollowsTheMastersCurrentRow)
{
    addRecipe(1, "Soup", {{"Broth", "water"}, {"", "salt"}, {"Broth", "bones"}});
    addRecipe(2, "Bread", {{"", "flour"}});
    addRecipe(3, "Ice", {});

    // The master is ordered by title, so the recipes come as Bread, Ice, Soup whatever order they
    // were added in.
    report::DatasetSpec master = tableSpec("cbook.DB", {"RecID", "Title", "Yeild"}, {{"Title", false}});
    master.name = "recipes";
    report::DatasetSpec detail = tableSpec("Cbooki.db", {"Group", "Ingred"});
    detail.name = "ingredients";
    detail.master = "recipes";
    // Each link pairs a master field with a detail field; on the master side, "RECID" matches the
    // published "RecID" regardless of case.
    detail.links = {{"RECID", "RecID"}};

    auto recipes = provider().open(master, nullptr);
    QStringList seen;
    for (recipes->first(); !recipes->atEnd(); recipes->next()) {
        // A detail is opened again for every master row and takes its link values from the
        // master's row at that moment.
        auto ingredients = provider().open(detail, recipes.get());
        seen << recipes->value("Title").toString() + ": " + column(*ingredients, "Ingred").join(",");
        // Starting again gives the same rows.
        EXPECT_EQ(column(*ingredients, "Ingred").size(), ingredients->rowCountHint());
    }
    // Ingredients in key order: group, then number.
    EXPECT_EQ(seen, QStringList({"Bread: flour", "Ice: ", "Soup: salt,water,bones"}));
    // A master at its end has no row to link to; neither has an empty link value.
    EXPECT_TRUE(provider().open(detail, recipes.get())->atEnd());
    // Yeild is empty, as is the group of the ingredients without one: still no rows.
    report::DatasetSpec byEmpty = detail;
    byEmpty.links = {{"Yeild", "Group"}};
    recipes->first();
    EXPECT_TRUE(provider().open(byEmpty, recipes.get())->atEnd());

    // A link to a field the master does not publish, or a detail without its master row.
    detail.links = {{"Category", "RecID"}};
    recipes->first();
    // Category is not among RecID, Title and Yeild, the fields the master publishes, so the open
    // fails.
    EXPECT_EQ(openError(detail, recipes.get()),
              "Dataset 'ingredients' links to field 'Category', which its master dataset does not have");
    // With no master passed, a detail over a table is refused.
    EXPECT_EQ(openError(detail),
              "Dataset 'ingredients' is a detail of 'recipes' and was opened without its master row");
}

TEST_F(DataProviderTest, UnknownNamesAreRefusedWithAClearMessage)
{
    const QString hostile = "Item\" FROM dw_rows; DROP TABLE dw_rows; --";
    // Table names outside the program's set are refused, including a relative path. The name built
    // from SQL text is reported as an unknown field both in the field list and as a sort term, and
    // its text is quoted back in full.
    const QList<std::pair<report::DatasetSpec, QString>> cases = {
        {tableSpec("Nowhere.db"),
         "Dataset 'ds' names the table 'Nowhere.db', which the program does not have"},
        {tableSpec("rbItem.DB"), "Dataset 'ds' names the table 'rbItem.DB', which the program does not have"},
        {tableSpec("../Homeinv.db"),
         "Dataset 'ds' names the table '../Homeinv.db', which the program does not have"},
        {tableSpec("Homeinv.db", {"Item", "Colour"}), "Field 'Colour' not found in table Homeinv.DB"},
        {tableSpec("Homeinv.db", {hostile}), "Field '" + hostile + "' not found in table Homeinv.DB"},
        {tableSpec("Homeinv.db", {}, {{hostile, true}}),
         "Field '" + hostile + "' not found in table Homeinv.DB"},
        {tableSpec("Homeinv.db", {}, {}, "Colour = 'red'"), ""},
        {tableSpec("Homeinv.db", {}, {}, "Item = 'a'; DROP TABLE dw_rows"), ""},
        {pipelineSpec("plEverything"),
         "Dataset 'plEverything' names the data pipeline 'plEverything', which the program does not publish"},
        {report::DatasetSpec{}, "Dataset '' names neither a table nor a data pipeline"},
    };
    for (const auto& [definition, message] : cases) {
        // Every case must fail; the exact message is compared only where one is given, so the two
        // filter cases need only some error.
        const QString error = openError(definition);
        EXPECT_FALSE(error.isEmpty())
            << definition.table.toStdString() << " " << definition.filter.toStdString();
        if (!message.isEmpty()) {
            EXPECT_EQ(error, message);
        }
    }
    // Nothing above reached the table.
    addItem("Lamp", "Light", 1, 1);
    EXPECT_EQ(column(*provider().open(tableSpec("Homeinv.db"), nullptr), "Item"), QStringList({"Lamp"}));
}

TEST_F(DataProviderTest, InventoryPipelinesPublishOnlyTheItemOnScreenAndItsPictures)
{
    auto inven = provider().open(pipelineSpec("plInven"), nullptr);
    EXPECT_TRUE(inven->atEnd()) << "no item, no row";
    // A picture pipeline that names plInven as its master but is given null is not refused, unlike
    // a table detail; it just has no rows here.
    EXPECT_TRUE(provider().open(pipelineSpec("plInvenPic", "plInven"), nullptr)->atEnd());

    const double lamp = addItem("Lamp", "Light", 1, 30);
    addPicture(lamp, "top");
    const double sofa = addItem("Sofa", "Furniture", 1, 500);
    addPicture(sofa, "side");
    addPicture(sofa, "front");
    // Positioning the inventory table on the lamp makes it the item on screen, so the picture
    // pipeline on its own gives only the lamp's picture.
    ASSERT_TRUE(data().tbHomeInv->findKey({lamp}));
    EXPECT_EQ(column(*provider().open(pipelineSpec("plInvenPic"), nullptr), "Desc"), QStringList({"top"}));
    ASSERT_TRUE(data().tbHomeInv->findKey({sofa}));

    // Opened again after the move to the sofa; its field names must equal the list the provider
    // publishes for this pipeline.
    inven = provider().open(pipelineSpec("plInven"), nullptr);
    QStringList names;
    for (const report::FieldInfo& f : inven->fields())
        names << f.name;
    EXPECT_EQ(names, reports::EngineDataProvider::inventoryPipelineFields());
    EXPECT_EQ(column(*inven, "Item"), QStringList({"Sofa"}));
    inven->first();
    EXPECT_EQ(inven->value("InvID"), QVariant(sofa));

    // As a detail of plInven, and on its own: the pictures of the item on screen, ascending.
    auto pictures = provider().open(pipelineSpec("plInvenPic", "plInven"), inven.get());
    // Ascending by description: "front" comes before "side" although it was added second.
    EXPECT_EQ(column(*pictures, "Desc"), QStringList({"front", "side"}));
    EXPECT_EQ(column(*provider().open(pipelineSpec("plInvenPic"), nullptr), "Desc"),
              QStringList({"front", "side"}));

    // The item as it stands on screen, changes not yet posted included.
    data().tbHomeInv->edit();
    data().tbHomeInv->fieldByName("Item")->setAsString("Couch");
    EXPECT_EQ(column(*provider().open(pipelineSpec("plInven"), nullptr), "Item"), QStringList({"Couch"}));
    data().tbHomeInv->cancel();
}

TEST_F(DataProviderTest, RecipePipelinesPublishTheCurrentRecipeAndItsIngredients)
{
    addRecipe(1, "Soup", {{"", "water"}, {"", "salt"}});
    addRecipe(2, "Bread", {{"Dough", "flour"}, {"", "yeast"}});
    ASSERT_TRUE(data().tbCbook->findKey({"Bread"})); // the data module orders recipes by title

    auto recipe = provider().open(pipelineSpec("plCbook"), nullptr);
    EXPECT_EQ(recipe->fields().size(), 11);
    EXPECT_EQ(column(*recipe, "Title"), QStringList({"Bread"}));
    recipe->first();
    // Bread's ingredients come with the empty group first: yeast, then flour from the Dough group.
    EXPECT_EQ(column(*provider().open(pipelineSpec("plCbooki", "plCbook"), recipe.get()), "Ingred"),
              QStringList({"yeast", "flour"}));
    EXPECT_EQ(column(*provider().open(pipelineSpec("plCbooki"), nullptr), "Ingred"),
              QStringList({"yeast", "flour"}));
}

TEST_F(DataProviderTest, RepositoryPipelinesPublishEveryRow)
{
    // Before packRepository the item table is missing, and the error ends with rbItem.DB.
    EXPECT_TRUE(openError(pipelineSpec("plItem")).startsWith("Table does not exist: "));
    EXPECT_TRUE(openError(pipelineSpec("plItem")).endsWith("rbItem.DB"));

    packRepository({{"Recipie", "{}"}, {"InventoryDetail", "{\"a\":1}"}});
    auto items = provider().open(pipelineSpec("plItem"), nullptr);
    EXPECT_EQ(column(*items, "Name"), QStringList({"Recipie", "InventoryDetail"})); // as numbered
    EXPECT_EQ(items->fields().at(5).kind, FieldKind::DateTime);                     // Modified
    EXPECT_TRUE(provider().open(pipelineSpec("plFolder"), nullptr)->atEnd());
    EXPECT_EQ(provider().open(pipelineSpec("Table"), nullptr)->rowCountHint(), 30);
    auto fields = provider().open(pipelineSpec("Field"), nullptr);
    EXPECT_EQ(fields->fields().size(), 9);
    EXPECT_GT(fields->rowCountHint(), 250);
}

} // namespace
