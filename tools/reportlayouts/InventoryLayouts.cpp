/*
 * Builds the household-inventory report layouts and registers them by name. Most reports start
 * from standardReport and read the Homeinv.DB table. The list and grouped reports lay out their
 * bands from one column list, so captions, rows and totals line up through columnX. The detail and
 * sheet reports instead place items absolutely from itemTitle, itemFields and customFields.
 * Pictures come from subsections whose datasets are linked back to the item on InvID.
 */
#include "LayoutKit.h"

namespace dw::layouts {

namespace {

// Fill for group headings, item title strips and grand totals.
const QColor GroupShade(0xe4, 0xea, 0xf2);
// Lighter fill for group subtotals.
const QColor TotalShade(0xf0, 0xf0, 0xf0);

const QString Inventory = QStringLiteral("Homeinv.DB");

// The columns of the inventory lists.
QList<Column> listColumns(bool withCategory, bool withRoom)
{
    // The item's description takes what the other columns leave of the 7½ inches.
    const Micrometres itemWidth = mil(4350) - (withCategory ? mil(1250) : 0) - (withRoom ? mil(1250) : 0);
    QList<Column> c;
    c << Column{"ID", "InvID", mil(550), ValueFormat::Auto, HAlign::Right};
    // Spacer column: its caption is empty, and rowBand skips it because it has no field.
    c << Column{"", "", mil(100)};
    c << Column{"Item", "Item", itemWidth};
    if (withCategory)
        c << Column{"Category", "Category", mil(1250)};
    if (withRoom)
        c << Column{"Room", "Room", mil(1250)};
    c << Column{"Qty", "Quantity", mil(400), ValueFormat::Auto, HAlign::Right};
    c << Column{"Total Cost", "TotCost", mil(1050), ValueFormat::Money, HAlign::Right};
    c << Column{"Total Value", "TotValue", mil(1050), ValueFormat::Money, HAlign::Right};
    return c;
}

// "Items: n" with the sums of cost and value under the money columns of `columns`.
Band totalsBand(const QList<Column>& columns, const QString& caption, CalcScope scope, bool grand)
{
    Band b;
    b.height = grand ? mil(320) : mil(300);
    // columnX with index equal to the column count returns the total width of every column.
    const Micrometres width = columnX(columns, static_cast<int>(columns.size()));
    b.items.append(shade(0, mil(30), width, mil(230), grand ? GroupShade : TotalShade));
    if (grand)
        b.items.append(hline(0, mil(30), width, 762));
    b.items.append(text(mil(100), mil(60), mil(2100), mil(180), caption + ":", boldFont(9)));
    Item count = calc(mil(2200), mil(60), mil(800), mil(180), CalcFunction::Count, QString(), scope,
                      ValueFormat::Auto, boldFont(9), HAlign::Left);
    count.text = QString();
    count.name = QStringLiteral("count");
    b.items.append(count);
    const int n = static_cast<int>(columns.size());
    for (int i = 0; i < n; ++i)
        if (columns[i].format == ValueFormat::Money)
            b.items.append(calc(columnX(columns, i), mil(60), columns[i].width - mil(60), mil(180),
                                CalcFunction::Sum, columns[i].field, scope, ValueFormat::Money));
    return b;
}

// The sort order is passed to the dataset unchanged; the two flags only choose the columns.
Report inventoryList(const QString& name, const QString& title, const QString& subtitle,
                     std::initializer_list<SortTerm> order, bool withCategory, bool withRoom)
{
    Report r = standardReport(name, title, subtitle);
    r.datasets << tableDataset("inventory", Inventory, order);
    const QList<Column> columns = listColumns(withCategory, withRoom);
    r.columnHeader = captionBand(columns);
    r.body.dataset = "inventory";
    r.body.detail = rowBand(columns);
    r.summary = totalsBand(columns, "Items in the inventory", CalcScope::Report, true);
    // The count sits under the item column: "Items in the inventory   12".
    return r;
}

Report groupedInventory(const QString& name, const QString& title, const QString& groupField,
                        const QString& groupCaption)
{
    Report r = standardReport(name, title,
                              QStringLiteral("Grouped by %1, with subtotals").arg(groupCaption.toLower()));
    // Sorting on the group field first keeps each group's rows together; within a group the rows
    // go by item.
    r.datasets << tableDataset("inventory", Inventory, {{groupField, false}, {"Item", false}});
    const bool byCategory = groupField == QLatin1String("Category");
    // Grouping by Category drops the category column and shows the room column, and the other way
    // round, since the heading already names the group. Any other field keeps category and drops
    // room.
    const QList<Column> columns = listColumns(!byCategory, byCategory);
    r.columnHeader = captionBand(columns);
    r.body.dataset = "inventory";
    r.body.detail = rowBand(columns);

    Group g;
    g.name = groupField;
    g.field = groupField;
    g.keepTogether = true;
    Band header;
    header.height = mil(330);
    header.items.append(shade(0, mil(60), mil(7500), mil(240), GroupShade));
    header.items.append(text(mil(100), mil(90), mil(1100), mil(190), groupCaption + ":", boldFont(10)));
    Item value = field(mil(1200), mil(90), mil(5000), mil(190), groupField, ValueFormat::Auto, boldFont(10));
    header.items.append(value);
    // Printed at the same place as the value, only when the group field is empty, so an empty
    // group reads "(none)".
    Item none = text(mil(1200), mil(90), mil(5000), mil(190), "(none)", captionFont(10));
    when(none, Visibility::WhenEmpty, groupField);
    header.items.append(none);
    g.header = header;
    g.footer = totalsBand(columns, "Subtotal (items)", CalcScope::Group, false);
    // The rule at 290 falls inside the 300-high subtotal band and separates one group from the
    // next.
    g.footer->items.append(hline(0, mil(290), mil(7500), 254));
    r.body.groups << g;
    r.summary = totalsBand(columns, "Grand total (items)", CalcScope::Report, true);
    return r;
}

// The item's fields as a record sheet: three columns of captions and values.
QList<Item> itemFields(Micrometres top)
{
    QList<Item> items;
    const Micrometres lw = mil(1000), vw = mil(1450), col = mil(2500), row = mil(175);
    struct F
    {
        const char* caption;
        const char* field;
        ValueFormat format;
    };
    const QList<QList<F>> columns = {
        {{"Category:", "Category", ValueFormat::Auto},
         {"Room:", "Room", ValueFormat::Auto},
         {"Status:", "Status", ValueFormat::Auto},
         {"Condition:", "Condition", ValueFormat::Auto},
         {"Manufacturer:", "Manufact", ValueFormat::Auto},
         {"Model:", "Model", ValueFormat::Auto},
         {"Model No:", "ModelNum", ValueFormat::Auto},
         {"Serial No:", "SerialNum", ValueFormat::Auto}},
        {{"Purchased:", "DatePurch", ValueFormat::Date},
         {"Place:", "PlacePurch", ValueFormat::Auto},
         {"Quantity:", "Quantity", ValueFormat::Auto},
         {"Cost Each:", "CostEA", ValueFormat::Money},
         {"Total Cost:", "TotCost", ValueFormat::Money},
         {"Value Each:", "ValueEA", ValueFormat::Money},
         {"Total Value:", "TotValue", ValueFormat::Money},
         {"Receipt:", "Receipt", ValueFormat::YesNo}},
        {{"Insured:", "Insured", ValueFormat::YesNo},
         {"Policy:", "IPolicy", ValueFormat::Auto},
         {"Engraved:", "MarkedEng", ValueFormat::YesNo},
         {"Warranty:", "WarrantyType", ValueFormat::Auto},
         {"Warranty To:", "WarrandyDate", ValueFormat::Date},
         {"Appraised By:", "ApprBy", ValueFormat::Auto},
         {"Appr. Date:", "ApprDate", ValueFormat::Date},
         {"Appr. Value:", "ApprValue", ValueFormat::Money}},
    };
    for (int c = 0; c < columns.size(); ++c)
        for (int i = 0; i < columns[c].size(); ++i)
            labelled(items, c * col, top + i * row, lw, vw, columns[c][i].caption, columns[c][i].field,
                     columns[c][i].format);
    return items;
}

// The custom fields in one line, captioned by number (the owner's captions live in the preferences).
QList<Item> customFields(Micrometres top)
{
    QList<Item> items;
    items.append(text(0, top, mil(1000), mil(170), "Custom:", captionFont()));
    for (int i = 0; i < 6; ++i)
        items.append(
            field(mil(1000) + i * mil(1080), top, mil(1030), mil(170), QStringLiteral("User0%1").arg(i + 1)));
    items.append(text(0, top + mil(175), mil(1000), mil(170), "Flags 7 / 8:", captionFont()));
    items.append(field(mil(1000), top + mil(175), mil(500), mil(170), "User07", ValueFormat::YesNo));
    items.append(field(mil(1500), top + mil(175), mil(500), mil(170), "User08", ValueFormat::YesNo));
    return items;
}

// The title line of an item: number and description on a shaded strip.
QList<Item> itemTitle(Micrometres width)
{
    QList<Item> items;
    items.append(shade(0, mil(40), width, mil(260), GroupShade));
    items.append(text(mil(80), mil(75), mil(450), mil(200), "Item", boldFont(10)));
    items.append(field(mil(500), mil(75), mil(700), mil(200), "InvID", ValueFormat::Auto, boldFont(10)));
    // The description starts at 1200 and ends 100 before the given width.
    items.append(
        field(mil(1200), mil(75), width - mil(1300), mil(200), "Item", ValueFormat::Auto, boldFont(10)));
    return items;
}

Report inventoryDetail()
{
    Report r =
        standardReport("InventoryDetail", "Household Inventory - Detail", "Every item with all its fields");
    r.datasets << tableDataset("inventory", Inventory, {{"InvID", false}});
    r.body.dataset = "inventory";
    Band& d = r.body.detail;
    d.items = itemTitle(mil(7500));
    d.items += itemFields(mil(360));
    // Custom fields start below the eight field rows: 360 + 1400 + 40 = 1800, with their second
    // line at 1975.
    d.items += customFields(mil(360) + 8 * mil(175) + mil(40));
    // 360 + 1750 + 80 = 2190, below both custom lines; the band ends at 2190 + 170 + 150 = 2510,
    // and the rule is drawn at 2470.
    const Micrometres descTop = mil(360) + 10 * mil(175) + mil(80);
    d.items.append(text(0, descTop, mil(1000), mil(170), "Description:", captionFont()));
    Item desc = memo(mil(1000), descTop, mil(6300), mil(170), "Desc", true);
    d.items.append(desc);
    d.height = descTop + mil(170) + mil(150);
    d.items.append(hline(0, d.height - mil(40), mil(7500), 254));

    // Columns that are never printed, used only to place the grand totals. 550 + 100 + 3650 + 900
    // puts Total Cost at 5200 and Total Value at 6350, and the widths add up to 7500.
    const QList<Column> totals = {Column{"", "", mil(550)},
                                  Column{"", "", mil(100)},
                                  Column{"", "", mil(3650)},
                                  Column{"", "", mil(900)},
                                  Column{"", "TotCost", mil(1150), ValueFormat::Money, HAlign::Right},
                                  Column{"", "TotValue", mil(1150), ValueFormat::Money, HAlign::Right}};
    Band summary = totalsBand(totals, "Items in the inventory", CalcScope::Report, true);
    // Taller than totalsBand's 320, so the captions at 330 (ending at 500) fit under the sums;
    // this report has no column header to name them.
    summary.height = mil(560);
    summary.items.append(
        text(columnX(totals, 4), mil(330), mil(1090), mil(170), "Total Cost", captionFont(), HAlign::Right));
    summary.items.append(
        text(columnX(totals, 5), mil(330), mil(1090), mil(170), "Total Value", captionFont(), HAlign::Right));
    r.summary = summary;
    return r;
}

// Pictures of an item, one to a row, scaled to the row keeping their shape, with their description.
Section pictureSection(const QString& dataset, Micrometres pictureWidth, Micrometres pictureHeight,
                       const QString& pictureField = QStringLiteral("Pic"),
                       const QString& caption = QString())
{
    Section s;
    s.dataset = dataset;
    s.detail.height = pictureHeight + mil(120);
    s.detail.items.append(
        picture(mil(100), mil(40), pictureWidth, pictureHeight, pictureField, HAlign::Center));
    const Micrometres x = pictureWidth + mil(300), w = mil(7200) - pictureWidth - mil(300);
    if (!caption.isEmpty()) {
        s.detail.items.append(text(x, mil(60), w, mil(190), caption, boldFont(9)));
        return s;
    }
    s.detail.items.append(field(x, mil(60), w, mil(190), "Desc", ValueFormat::Auto, boldFont(9)));
    s.detail.items.append(field(x, mil(260), w, mil(170), "FilePath", ValueFormat::Auto, captionFont(7.5)));
    return s;
}

// The item's own photograph, as a row of its own when it has one: the item's row once more, taken only
// when its photograph is there, so that an item without one leaves no empty space.
DatasetSpec photoDataset(const QString& master)
{
    // Reads the inventory table again, linked on InvID and limited to the id and photo. The IS NOT
    // NULL filter gives an item without a photograph no row.
    DatasetSpec d = detailDataset("photo", Inventory, master, {{"InvID", "InvID"}});
    d.fields = QStringList{"InvID", "Photo"};
    d.filter = "Photo IS NOT NULL";
    return d;
}

Report inventoryDetailPhoto()
{
    Report r = standardReport("InventoryDetailPhoto", "Household Inventory - Detail with Photos",
                              "Every item with its fields and pictures");
    r.datasets << tableDataset("inventory", Inventory, {{"InvID", false}});
    r.datasets << photoDataset("inventory");
    r.datasets << detailDataset("pictures", "HomeInvPic.DB", "inventory", {{"InvID", "InvID"}},
                                {{"Desc", false}});
    r.body.dataset = "inventory";
    Band& d = r.body.detail;
    d.items = itemTitle(mil(7500));
    d.items += itemFields(mil(360));
    d.items.append(
        text(0, mil(360) + 8 * mil(175) + mil(40), mil(1000), mil(170), "Description:", captionFont()));
    d.items.append(memo(mil(1000), mil(360) + 8 * mil(175) + mil(40), mil(6300), mil(170), "Desc", true));
    d.height = mil(360) + 9 * mil(175) + mil(140);
    d.keepTogether = true;
    // The item's own photograph comes before the pictures from the picture table.
    r.body.subsections.push_back(pictureSection("photo", mil(2600), mil(1800), "Photo", "Photograph"));
    Section pictures = pictureSection("pictures", mil(2600), mil(1800));
    // A rule after each item's pictures separates it from the next item.
    pictures.footer = Band{mil(120), {hline(0, mil(60), mil(7500), 254)}, true};
    r.body.subsections.push_back(pictures);
    return r;
}

Report inventoryByTotalValue()
{
    Report r = standardReport("InventoryByTotalValue", "Household Inventory by Total Value",
                              "Highest value first, with a running total");
    // Highest total value first; true marks a descending term, and Item breaks ties.
    r.datasets << tableDataset("inventory", Inventory, {{"TotValue", true}, {"Item", false}});
    QList<Column> c;
    // The "#" column has no field, so rowBand leaves it empty and the rank calc below fills it.
    c << Column{"#", "", mil(400), ValueFormat::Auto, HAlign::Right};
    c << Column{"", "", mil(100)};
    c << Column{"ID", "InvID", mil(500), ValueFormat::Auto, HAlign::Right};
    c << Column{"", "", mil(100)};
    c << Column{"Item", "Item", mil(2600)};
    c << Column{"Category", "Category", mil(1300)};
    c << Column{"Total Value", "TotValue", mil(1200), ValueFormat::Money, HAlign::Right};
    c << Column{"Running Total", "", mil(1300), ValueFormat::Money, HAlign::Right};
    r.columnHeader = captionBand(c);
    r.body.dataset = "inventory";
    r.body.detail = rowBand(c);
    // A report-scope count placed in the detail band, printed under "#" as the row's rank.
    Item rank = calc(0, mil(15), mil(340), mil(170), CalcFunction::Count, QString(), CalcScope::Report,
                     ValueFormat::Auto, bodyFont(), HAlign::Right);
    rank.name = "rank";
    r.body.detail.items.append(rank);
    // A report-scope sum of TotValue placed under the last column, at 7500 - 1300 = 6200.
    Item running = calc(columnX(c, 7), mil(15), c[7].width - mil(60), mil(170), CalcFunction::Sum, "TotValue",
                        CalcScope::Report, ValueFormat::Money, bodyFont(), HAlign::Right);
    running.name = "runningTotal";
    r.body.detail.items.append(running);
    Band total;
    total.height = mil(320);
    total.items.append(shade(0, mil(30), mil(7500), mil(230), GroupShade));
    total.items.append(hline(0, mil(30), mil(7500), 762));
    total.items.append(
        text(mil(100), mil(60), mil(3000), mil(180), "Total value of the inventory", boldFont()));
    total.items.append(calc(columnX(c, 6), mil(60), c[6].width - mil(60), mil(180), CalcFunction::Sum,
                            "TotValue", CalcScope::Report, ValueFormat::Money));
    r.summary = total;
    return r;
}

Report inventorySheet()
{
    Report r = standardReport("InventorySheet", "Inventory Sheet", "The item with all its pictures");
    r.datasets << pipelineDataset("plInven");
    r.datasets << pipelineDataset("plInvenPic", "plInven");
    r.datasets.last().links = {{"InvID", "InvID"}};
    r.body.dataset = "plInven";
    Band& d = r.body.detail;
    d.items = itemTitle(mil(7500));
    d.items += itemFields(mil(360));
    d.items += customFields(mil(360) + 8 * mil(175) + mil(40));
    // 20 lower than in inventoryDetail; the band ends at 2210 + 300 = 2510.
    const Micrometres descTop = mil(360) + 10 * mil(175) + mil(100);
    d.items.append(text(0, descTop, mil(1000), mil(170), "Description:", captionFont()));
    d.items.append(memo(mil(1000), descTop, mil(6300), mil(170), "Desc", true));
    d.height = descTop + mil(300);
    d.keepTogether = false;
    // Index 2 places the photo dataset after the two pipeline datasets, linked to the item
    // pipeline.
    r.datasets.insert(2, photoDataset("plInven"));
    r.body.subsections.push_back(pictureSection("photo", mil(4200), mil(3000), "Photo", "Photograph"));
    r.body.subsections.push_back(pictureSection("plInvenPic", mil(4200), mil(3000)));
    return r;
}

} // namespace

void addInventoryLayouts(Layouts& layouts)
{
    // Stores each report under its name; a later report with the same name replaces an earlier
    // one.
    auto add = [&layouts](Report r) { layouts[r.name] = std::move(r); };
    add(inventoryDetail());
    add(inventoryDetailPhoto());
    add(groupedInventory("InventoryByCategory", "Household Inventory by Category", "Category", "Category"));
    add(groupedInventory("InventoryByRoom", "Household Inventory by Room", "Room", "Room"));
    add(inventoryList("InventoryByInventoryID", "Household Inventory by Inventory ID",
                      "In order of inventory number", {{"InvID", false}}, true, true));
    add(inventoryList("InventoryByItemName", "Household Inventory by Item Name",
                      "In alphabetical order of the item", {{"Item", false}, {"InvID", false}}, true, true));
    add(inventoryByTotalValue());
    add(inventorySheet());
}

} // namespace dw::layouts
