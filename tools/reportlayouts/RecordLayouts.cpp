/*
 * Builds the books, coupons, accounts, vehicle and medical report layouts from the LayoutKit
 * helpers, and addRecordLayouts stores each one in the layout map under its name. Each builder
 * starts from standardReport and adds its datasets. It then fills the body's detail band, any
 * groups and subsections, and a summary band. Two private helpers, groupHeading and totals, give
 * group headings and total lines one shared look. All geometry is in mil, and the list columns of
 * the top-level reports add up to Width.
 */
#include "LayoutKit.h"

namespace dw::layouts {

namespace {

// Blue-grey fill behind group headings, record title strips and grand totals.
const QColor GroupShade(0xe4, 0xea, 0xf2);
// Lighter grey fill behind group totals and the vehicle history footer.
const QColor TotalShade(0xf0, 0xf0, 0xf0);
// Full printable width: 8.5 inches of Letter less two half-inch margins. The column sets of the
// books, coupons and accounts lists sum to exactly this.
constexpr Micrometres Width = mil(7500);

// A 330-mil heading band with a shaded strip, the bold caption at the left and the grouped field's
// value from 1400 mil. emptyText shares the value's box and is shown only when that field is
// empty, so an empty group still reads as, say, "(none)".
Band groupHeading(const QString& caption, const QString& fieldName, const QString& emptyText)
{
    Band b;
    b.height = mil(330);
    b.items.append(shade(0, mil(60), Width, mil(240), GroupShade));
    b.items.append(text(mil(100), mil(90), mil(1300), mil(190), caption, boldFont(10)));
    b.items.append(
        field(mil(1400), mil(90), mil(5000), mil(190), fieldName, ValueFormat::Auto, boldFont(10)));
    // Kept as a named Item because when() changes it in place before it is appended.
    Item none = text(mil(1400), mil(90), mil(5000), mil(190), emptyText, captionFont(10));
    when(none, Visibility::WhenEmpty, fieldName);
    b.items.append(none);
    return b;
}

// A shaded line with a caption, an optional count and sums under the given columns.
Band totals(const QList<Column>& columns, const QString& caption, CalcScope scope, bool grand,
            const QStringList& summed)
{
    Band b;
    b.height = mil(320);
    // columnX with an index one past the last column gives where a further column would begin,
    // which is the total width. For bookSummary that is 2700 + 1700 + 900 + 1000 + 1200 = 7500
    // mil, so the shade spans exactly the columns.
    const Micrometres width = columnX(columns, static_cast<int>(columns.size()));
    // Grand totals take the stronger group colour and also get a 762 µm rule along the top of the
    // shade, three times the default 254.
    b.items.append(shade(0, mil(30), width, mil(230), grand ? GroupShade : TotalShade));
    if (grand)
        b.items.append(hline(0, mil(30), width, 762));
    b.items.append(text(mil(100), mil(60), mil(2100), mil(180), caption + ":", boldFont(9)));
    // A count with no field name, at a fixed 2200 mil right after the caption rather than under
    // any column.
    b.items.append(calc(mil(2200), mil(60), mil(800), mil(180), CalcFunction::Count, QString(), scope,
                        ValueFormat::Auto, boldFont(9), HAlign::Left));
    // Only columns whose field is listed in summed get a sum. It sits at that column's x and is 60
    // mil narrower than the column, keeping clear of the next one. An empty list, as in
    // booksByTitle, leaves just the caption and the count.
    for (int i = 0; i < columns.size(); ++i)
        if (summed.contains(columns[i].field))
            b.items.append(calc(columnX(columns, i), mil(60), columns[i].width - mil(60), mil(180),
                                CalcFunction::Sum, columns[i].field, scope, ValueFormat::Money));
    return b;
}

// ---- books ----

Report bookSummary()
{
    Report r = standardReport("BookSummary", "Books - Summary", "By category, with counts and values");
    // Sorted by Category first, the field the group breaks on, so each category's books are
    // adjacent; Title orders the books within a category.
    r.datasets << tableDataset("books", "books.DB", {{"Category", false}, {"Title", false}});
    const QList<Column> c = {Column{"Title", "Title", mil(2700)}, Column{"Author", "Author", mil(1700)},
                             Column{"Type", "Type", mil(900)}, Column{"Location", "Location", mil(1000)},
                             Column{"Value", "CurrentValue", mil(1200), ValueFormat::Money, HAlign::Right}};
    r.columnHeader = captionBand(c);
    r.body.dataset = "books";
    r.body.detail = rowBand(c);
    // A single group level on Category with keepTogether set. Its footer sums with Group scope,
    // while the summary repeats the same line with Report scope for the whole collection.
    Group g;
    g.name = "Category";
    g.field = "Category";
    g.keepTogether = true;
    g.header = groupHeading("Category:", "Category", "(none)");
    g.footer = totals(c, "Books", CalcScope::Group, false, {"CurrentValue"});
    r.body.groups << g;
    r.summary = totals(c, "Books in the collection", CalcScope::Report, true, {"CurrentValue"});
    return r;
}

// A flat list with no groups, sorted by Title and then Author. Its summary only counts, because no
// column is summed.
Report booksByTitle()
{
    Report r = standardReport("BooksByTitle", "Books by Title", "In alphabetical order of the title");
    r.datasets << tableDataset("books", "books.DB", {{"Title", false}, {"Author", false}});
    const QList<Column> c = {Column{"Title", "Title", mil(2300)},
                             Column{"Author", "Author", mil(1400)},
                             Column{"Publisher", "Publisher", mil(1000)},
                             Column{"Published", "Pubdate", mil(900), ValueFormat::Date},
                             Column{"Location", "Location", mil(1000)},
                             Column{"On Loan To", "OnLoanTo", mil(900)}};
    r.columnHeader = captionBand(c);
    r.body.dataset = "books";
    r.body.detail = rowBand(c);
    r.summary = totals(c, "Books", CalcScope::Report, true, {});
    return r;
}

// One block per book instead of a list row: a title strip, four columns of captioned values, then
// the abstract and a closing rule.
Report bookDetail()
{
    Report r = standardReport("BookDetail", "Books - Detail", "Every book with its abstract");
    r.datasets << tableDataset("books", "books.DB", {{"Title", false}, {"Author", false}});
    r.body.dataset = "books";
    Band& d = r.body.detail;
    d.items.append(shade(0, mil(40), Width, mil(260), GroupShade));
    d.items.append(field(mil(80), mil(75), mil(5200), mil(200), "Title", ValueFormat::Auto, boldFont(10)));
    d.items.append(field(mil(5300), mil(75), mil(2100), mil(200), "Author", ValueFormat::Auto, boldFont(9.5),
                         HAlign::Right));
    // One captioned value of the grid: caption, field name and format.
    struct F
    {
        const char* caption;
        const char* field;
        ValueFormat format;
    };
    // The outer list holds the four grid columns and each inner list its rows from top to bottom.
    // The first three columns have six entries and the last has four.
    const QList<QList<F>> cols = {
        {{"ISBN:", "ISBN", ValueFormat::Auto},
         {"Publisher:", "Publisher", ValueFormat::Auto},
         {"Published:", "Pubdate", ValueFormat::Date},
         {"Copyright:", "Copyright", ValueFormat::Auto},
         {"Edition:", "Edition", ValueFormat::Auto},
         {"Editor:", "Editor", ValueFormat::Auto}},
        {{"Type:", "Type", ValueFormat::Auto},
         {"Subject:", "Subject", ValueFormat::Auto},
         {"Category:", "Category", ValueFormat::Auto},
         {"Issue:", "Issue", ValueFormat::Auto},
         {"Volume:", "Volume", ValueFormat::Auto},
         {"Pages:", "Pages", ValueFormat::Auto}},
        {{"Condition:", "Condition", ValueFormat::Auto},
         {"Rating:", "Rating", ValueFormat::Auto},
         {"Location:", "Location", ValueFormat::Auto},
         {"On Loan To:", "OnLoanTo", ValueFormat::Auto},
         {"Acquired:", "DateAcquired", ValueFormat::Date},
         {"From:", "AcqFrom", ValueFormat::Auto}},
        {{"Cost:", "Cost", ValueFormat::Money},
         {"Value:", "CurrentValue", ValueFormat::Money},
         {"Valued On:", "CurrValDate", ValueFormat::Date},
         {"Replacement:", "Rcost", ValueFormat::Money}},
    };
    const Micrometres top = mil(360), row = mil(175);
    // colX holds the column starts and colW their widths. Each start is 50 mil past the previous
    // column's end (0 + 2100 → 2150), and the last column ends at 5800 + 1700 = 7500, which is
    // Width.
    const Micrometres colX[] = {0, mil(2150), mil(3950), mil(5800)};
    const Micrometres colW[] = {mil(2100), mil(1750), mil(1800), mil(1700)};
    // Each entry goes at its column's x and at top + i * row. The label is 800 mil wide and the
    // value colW − 820, so the pair is 20 mil short of the column: 800 + 1280 = 2080 in the first
    // column.
    for (int c = 0; c < cols.size(); ++c)
        for (int i = 0; i < cols[c].size(); ++i)
            labelled(d.items, colX[c], top + i * row, mil(800), colW[c] - mil(820), cols[c][i].caption,
                     cols[c][i].field, cols[c][i].format);
    // Six rows because the longest grid columns hold six entries: 360 + 6 * 175 + 60 = 1470 mil.
    const Micrometres abstractTop = top + 6 * row + mil(60);
    d.items.append(text(0, abstractTop, mil(800), mil(170), "Abstract:", captionFont()));
    // The rich memo runs from 800 mil to 7300 mil, which is Width less 1000.
    d.items.append(memo(mil(800), abstractTop, Width - mil(1000), mil(170), "Abstract", true));
    // The band height is fixed at 1470 + 300 = 1770 mil, and the separating rule sits 40 mil above
    // its bottom edge.
    d.height = abstractTop + mil(300);
    d.items.append(hline(0, d.height - mil(40), Width, 254));
    // No totals helper here: the summary is only a caption and a Report-scope count on a 300-mil
    // band.
    r.summary = Band{mil(300), {}, true};
    r.summary->items.append(text(0, mil(80), mil(2000), mil(180), "Books in the collection:", boldFont()));
    r.summary->items.append(calc(mil(2000), mil(80), mil(800), mil(180), CalcFunction::Count, QString(),
                                 CalcScope::Report, ValueFormat::Auto, boldFont(), HAlign::Left));
    return r;
}

// ---- coupons, accounts ----

Report coupons()
{
    Report r = standardReport("Coupons", "Coupons", "By expiry date, soonest first");
    // Expiry date comes first, and its false sort flag gives the "soonest first" order the
    // subtitle names; item names break ties.
    r.datasets << tableDataset("coupons", "Coupon.db", {{"ExpireDate", false}, {"CouponItem", false}});
    // The widths sum to 7500 mil, so the grand-total shade spans the full Width.
    const QList<Column> c = {Column{"Expires", "ExpireDate", mil(900), ValueFormat::Date},
                             Column{"Item", "CouponItem", mil(1800)},
                             Column{"Manufacturer", "Manufacturer", mil(1300)},
                             Column{"Store", "Store", mil(1300)},
                             Column{"Department", "Department", mil(1000)},
                             Column{"Qty", "Quantity", mil(400)},
                             Column{"Value", "Value", mil(800), ValueFormat::Money, HAlign::Right}};
    r.columnHeader = captionBand(c);
    r.body.dataset = "coupons";
    r.body.detail = rowBand(c);
    r.summary = totals(c, "Coupons", CalcScope::Report, true, {"Value"});
    return r;
}

// A hand-placed three-line detail. The column list feeds captionBand and the x positions from
// columnX, but not rowBand.
Report accounts()
{
    Report r = standardReport("Accounts", "Accounts and Insurance Policies", "By kind of account");
    r.datasets << tableDataset("accounts", "Account.DB", {{"AcctType", false}, {"Name", false}});
    r.body.dataset = "accounts";
    const QList<Column> c = {Column{"Company", "Name", mil(2300)},
                             Column{"Policy / Account No", "Policy", mil(1600)},
                             Column{"Address", "Address1", mil(2100)}, Column{"Phone", "Phone", mil(1500)}};
    r.columnHeader = captionBand(c);
    Band& d = r.body.detail;
    // Three lines at 20, 190 and 360 mil, each 170 mil tall, with the rule at 560 mil.
    d.height = mil(580);
    // Values are 60 mil narrower than their columns (2240 of 2300, 1540 of 1600, 2040 of 2100) to
    // keep a gap before the next column. Phone, the last column, uses its full 1500.
    d.items.append(field(0, mil(20), mil(2240), mil(170), "Name", ValueFormat::Auto, boldFont()));
    d.items.append(field(columnX(c, 1), mil(20), mil(1540), mil(170), "Policy"));
    d.items.append(field(columnX(c, 2), mil(20), mil(2040), mil(170), "Address1"));
    // The second address line works together with the third line below, which is shown only while
    // Address2 holds a value.
    Item a2 = field(columnX(c, 2), mil(190), mil(2040), mil(170), "ifEmpty(Address2, CityStZip)");
    d.items.append(a2);
    Item csz = field(columnX(c, 2), mil(360), mil(2040), mil(170), "CityStZip");
    // Shown only when Address2 is not empty; when it is empty, the line above is the one whose
    // expression names CityStZip.
    when(csz, Visibility::WhenNotEmpty, "Address2");
    d.items.append(csz);
    // The literal prefixes label the numbers. The fax and notes lines below are hidden when their
    // field is empty, so no bare prefix is printed.
    d.items.append(field(columnX(c, 3), mil(20), mil(1500), mil(170), "'Phone ' + Phone"));
    Item fax = field(columnX(c, 3), mil(190), mil(1500), mil(170), "'Fax ' + Fax");
    when(fax, Visibility::WhenNotEmpty, "Fax");
    d.items.append(fax);
    d.items.append(field(0, mil(190), mil(2240), mil(170), "Email", ValueFormat::Auto, captionFont(8)));
    Item notes = field(columnX(c, 1), mil(190), mil(1540), mil(170), "'Notes: ' + Notes", ValueFormat::Auto,
                       captionFont(8));
    when(notes, Visibility::WhenNotEmpty, "Notes");
    d.items.append(notes);
    // A thin rule of 127 µm, half the default, between accounts.
    d.items.append(hline(0, mil(560), Width, 127));
    // The group is on AcctType, the dataset's first sort key. It has a heading but no footer, so
    // no per-type totals are printed.
    Group g;
    g.name = "AcctType";
    g.field = "AcctType";
    g.header = groupHeading("Account Type:", "AcctType", "(none)");
    r.body.groups << g;
    Band summary;
    summary.height = mil(300);
    summary.items.append(text(0, mil(80), mil(2000), mil(180), "Accounts and policies:", boldFont()));
    summary.items.append(calc(mil(2000), mil(80), mil(800), mil(180), CalcFunction::Count, QString(),
                              CalcScope::Report, ValueFormat::Auto, boldFont(), HAlign::Left));
    r.summary = summary;
    return r;
}

// ---- vehicles ----

Report vehicleMaintenance()
{
    Report r =
        standardReport("VehicleMaintenance", "Vehicle Maintenance", "Each vehicle with its service history");
    // Vehicles are ordered by DESC with VIN breaking ties. History rows come from a detail dataset
    // linked on VIN and sorted by Date, then RecNo.
    r.datasets << tableDataset("vehicles", "Vehicle.db", {{"DESC", false}, {"VIN", false}});
    r.datasets << detailDataset("history", "Vehhist.DB", "vehicles", {{"VIN", "VIN"}},
                                {{"Date", false}, {"RecNo", false}});
    r.body.dataset = "vehicles";
    Band& d = r.body.detail;
    d.items.append(shade(0, mil(40), Width, mil(260), GroupShade));
    d.items.append(field(mil(80), mil(75), mil(3500), mil(200), "DESC", ValueFormat::Auto, boldFont(10.5)));
    // trim removes spaces at the ends of the joined text, so an empty YEAR leaves no leading space
    // before the make.
    d.items.append(field(mil(3600), mil(75), mil(3800), mil(200), "trim(YEAR + ' ' + MAKE + ' ' + MODEL)",
                         ValueFormat::Auto, boldFont(10), HAlign::Right));
    const Micrometres top = mil(360), row = mil(175);
    // Three rows of three captioned values, at x = 0, 2600 and 5100 mil.
    labelled(d.items, 0, top, mil(800), mil(1700), "VIN:", "VIN");
    labelled(d.items, 0, top + row, mil(800), mil(1700), "Purchased:", "DTPURCH", ValueFormat::Date);
    labelled(d.items, 0, top + 2 * row, mil(800), mil(1700), "From:", "PLACE");
    labelled(d.items, mil(2600), top, mil(900), mil(1500), "Cost:", "COST", ValueFormat::Money);
    labelled(d.items, mil(2600), top + row, mil(900), mil(1500), "Odometer:", "ORIGODE", ValueFormat::Number);
    // Applies to the last item appended by the ORIGODE call, so the odometer reading prints as a
    // whole number.
    d.items.last().decimals = 0;
    labelled(d.items, mil(2600), top + 2 * row, mil(900), mil(1500), "Condition:", "CONDITION");
    labelled(d.items, mil(5100), top, mil(800), mil(1600), "Colour:", "COLOR");
    labelled(d.items, mil(5100), top + row, mil(800), mil(1600), "Style:", "STYLE");
    labelled(d.items, mil(5100), top + 2 * row, mil(800), mil(1600), "Policy:", "IPOLICY");
    // 360 + 3 * 175 + 60 = 945 mil.
    d.height = top + 3 * row + mil(60);

    // The blank-captioned 100-mil columns are spacers. With the 300-mil indent the columns end at
    // 7200 mil, and Cost starts at 6200.
    const QList<Column> c = {Column{"Date", "Date", mil(900), ValueFormat::Date},
                             Column{"No", "RecNo", mil(450), ValueFormat::Auto, HAlign::Right},
                             Column{"", "", mil(100)},
                             Column{"Category", "Category", mil(1300)},
                             Column{"Description", "Desc", mil(2150)},
                             Column{"Odometer", "ODE", mil(900), ValueFormat::Number, HAlign::Right},
                             Column{"", "", mil(100)},
                             Column{"Cost", "Cost", mil(1000), ValueFormat::Money, HAlign::Right}};
    // A subsection after each vehicle's detail. It lists that vehicle's history rows under
    // captions and closes with a footer of count and cost.
    Section history;
    history.dataset = "history";
    Band header = captionBand(c, mil(300));
    history.header = header;
    history.detail = rowBand(c, mil(300));
    // rowBand takes no decimals, so the odometer item is found by its field name and set to whole
    // numbers.
    for (Item& i : history.detail.items)
        if (i.field == QLatin1String("ODE"))
            i.decimals = 0;
    // The notes start at columnX(c, 3, 300) = 1750 mil, the Category column, and run to 7300 mil.
    // They are shown only when not empty.
    Item notes = memo(mil(1750), mil(195), mil(5550), mil(10), "Notes", false, captionFont(8));
    when(notes, Visibility::WhenNotEmpty);
    history.detail.items.append(notes);
    // Raised from rowBand's 190-mil default to 200 so the notes memo placed at 195 mil lies inside
    // the band.
    history.detail.height = mil(200);
    Band footer;
    footer.height = mil(360);
    // The shade starts at the history columns' 300-mil indent and runs to Width.
    footer.items.append(shade(mil(300), mil(30), Width - mil(300), mil(230), TotalShade));
    footer.items.append(text(mil(400), mil(60), mil(2600), mil(180), "Maintenance entries:", boldFont()));
    footer.items.append(calc(mil(2100), mil(60), mil(700), mil(180), CalcFunction::Count, QString(),
                             CalcScope::Group, ValueFormat::Auto, boldFont(), HAlign::Left));
    footer.items.append(text(mil(3500), mil(60), mil(2300), mil(180),
                             "Total cost of maintenance:", boldFont(), HAlign::Right));
    // The sum sits under the Cost column at 300 + 900 + 450 + 100 + 1300 + 2150 + 900 + 100 = 6200
    // mil, with Group scope like the count.
    footer.items.append(calc(columnX(c, 7, mil(300)), mil(60), mil(940), mil(180), CalcFunction::Sum, "Cost",
                             CalcScope::Group, ValueFormat::Money));
    history.footer = footer;
    r.body.subsections.push_back(history);
    return r;
}

// ---- medical records ----

Section medicalSection(const QString& dataset, const QString& heading, const QList<Column>& columns,
                       const QString& memoField = {}, bool memoRich = false)
{
    // One subsection of the medical report: a heading, column captions under it, a row per detail
    // record, an optional memo line, and a 120-mil footer.
    Section s;
    s.dataset = dataset;
    Band header;
    header.height = mil(520);
    header.items.append(text(0, mil(60), mil(4000), mil(200), heading, boldFont(10.5)));
    // Captions are indented 200 mil like the rows. Each copied item is moved 280 mil down to clear
    // the heading, and the 520-mil header holds both.
    Band captions = captionBand(columns, mil(200));
    for (Item i : captions.items) {
        i.y += mil(280);
        header.items.append(i);
    }
    s.header = header;
    s.detail = rowBand(columns, mil(200));
    if (!memoField.isEmpty()) {
        // The memo runs from the second column's start to the right edge. For doctors it starts at
        // 200 + 2600 = 2800 mil and is 7500 − 2800 = 4700 mil wide.
        Item m = memo(columnX(columns, 1, mil(200)), mil(195), Width - columnX(columns, 1, mil(200)), mil(10),
                      memoField, memoRich, captionFont(8));
        when(m, Visibility::WhenNotEmpty);
        s.detail.items.append(m);
        // The height is raised to 200 only when a memo is added, so the memo at 195 mil falls
        // inside the band; otherwise rowBand's height stands.
        s.detail.height = mil(200);
    }
    s.footer = Band{mil(120), {}, true};
    return s;
}

Report medical()
{
    Report r = standardReport("Medical", "Medical Records",
                              "Each person with insurance, doctors, medications, history and contacts");
    // One master dataset of people plus four detail datasets, each linked to it on Name.
    r.datasets << tableDataset("people", "MRBase.DB", {{"Name", false}});
    r.datasets << detailDataset("doctors", "MRDoctors.DB", "people", {{"Name", "Name"}}, {{"DrName", false}});
    r.datasets << detailDataset("medications", "MRMeds.DB", "people", {{"Name", "Name"}},
                                {{"PerDate", true}, {"PerscriptionID", false}});
    r.datasets << detailDataset("history", "MRHistory.db", "people", {{"Name", "Name"}}, {{"HDate", true}});
    r.datasets << detailDataset("contacts", "MREmerContact.DB", "people", {{"Name", "Name"}},
                                {{"ContactName", false}});
    r.body.dataset = "people";
    // newPage on the Name group starts each person on a fresh page.
    Group person;
    person.name = "Name";
    person.field = "Name";
    person.newPage = true;
    r.body.groups << person;

    Band& d = r.body.detail;
    d.items.append(shade(0, mil(40), Width, mil(300), GroupShade));
    d.items.append(field(mil(80), mil(75), mil(5000), mil(230), "Name", ValueFormat::Auto, boldFont(12)));
    const Micrometres top = mil(420), row = mil(175);
    labelled(d.items, 0, top, mil(750), mil(2700), "Address:", "Address");
    labelled(d.items, 0, top + row, mil(750), mil(2700), "Phone:", "Phone");
    labelled(d.items, 0, top + 2 * row, mil(750), mil(2700), "SS No:", "SSNO");
    labelled(d.items, mil(3600), top, mil(900), mil(1200), "Born:", "DOB", ValueFormat::Date);
    labelled(d.items, mil(3600), top + row, mil(900), mil(1200), "Marital:", "MStatus");
    labelled(d.items, mil(3600), top + 2 * row, mil(900), mil(1200), "Blood Type:", "BloodType");
    labelled(d.items, mil(5900), top, mil(700), mil(900), "Height:", "Height");
    labelled(d.items, mil(5900), top + row, mil(700), mil(900), "Weight:", "Weight");

    // The insurance blocks start 120 mil below the three rows: 420 + 3 * 175 + 120 = 1065 mil.
    const Micrometres ins = top + 3 * row + mil(120);
    // Two identical blocks: medical at x = 0 and dental at 3800 mil. Their field names are built
    // from the MI_ or DI_ prefix, such as MI_Name and DI_Name, and each block is 900 + 2700 = 3600
    // mil wide.
    for (int k = 0; k < 2; ++k) {
        const QString p = k == 0 ? "MI_" : "DI_";
        const Micrometres x = k == 0 ? 0 : mil(3800);
        d.items.append(text(x, ins, mil(3600), mil(190), k == 0 ? "Medical Insurance" : "Dental Insurance",
                            boldFont(9.5)));
        d.items.append(hline(x, ins + mil(200), mil(3600), 254));
        labelled(d.items, x, ins + mil(240), mil(900), mil(2700), "Insurer:", p + "Name");
        labelled(d.items, x, ins + mil(240) + row, mil(900), mil(2700), "Address:", p + "Address");
        labelled(d.items, x, ins + mil(240) + 2 * row, mil(900), mil(2700), "Phone:", p + "Phone");
        labelled(d.items, x, ins + mil(240) + 3 * row, mil(900), mil(2700), "Group:", p + "Group");
        labelled(d.items, x, ins + mil(240) + 4 * row, mil(900), mil(2700), "Policy:", p + "Policy");
        labelled(d.items, x, ins + mil(240) + 5 * row, mil(900), mil(2700), "Effective:", p + "EffDate",
                 ValueFormat::Date);
    }
    // Six rows of insurance values below the 240-mil block heading: 1065 + 240 + 1050 + 100 = 2455
    // mil.
    d.height = ins + mil(240) + 6 * row + mil(100);

    r.body.subsections.push_back(medicalSection(
        "doctors", "Doctors", {Column{"Doctor", "DrName", mil(2600)}, Column{"Kind", "Kind", mil(4700)}},
        "Notes", true));
    // The memo for medications is an expression that joins the prescription number, type, pharmacy
    // and cautions on one line.
    r.body.subsections.push_back(medicalSection(
        "medications", "Medications",
        {Column{"Prescribed", "PerDate", mil(900), ValueFormat::Date},
         Column{"Medication", "DrugName", mil(1500)}, Column{"Dosage", "DrugDosage", mil(1200)},
         Column{"Purpose", "DrugPurpose", mil(1500)}, Column{"Doctor", "Doctor", mil(1200)},
         Column{"Status", "Status", mil(1000)}},
        "'Rx ' + PerscriptionID + '   ' + MedType + '   ' + Pharmacy + '   ' + DrugCautions"));
    r.body.subsections.push_back(medicalSection(
        "history", "Medical History",
        {Column{"Date", "HDate", mil(900), ValueFormat::Date}, Column{"Reason", "Reason", mil(6400)}},
        "Comments"));
    // Contacts pass no memo field, so their rows keep rowBand's default height.
    r.body.subsections.push_back(medicalSection(
        "contacts", "Emergency Contacts",
        {Column{"Contact", "ContactName", mil(2000)}, Column{"Address", "Address", mil(2700)},
         Column{"Phone", "Pri_phone", mil(1300)}, Column{"Alternate", "Alt_Phone", mil(1300)}}));
    return r;
}

} // namespace

void addRecordLayouts(Layouts& layouts)
{
    // Stores each report under its name, so a later report with an equal name would replace an
    // earlier one. The map keeps them sorted by name whatever the call order.
    auto add = [&layouts](Report r) { layouts[r.name] = std::move(r); };
    add(bookSummary());
    add(bookDetail());
    add(booksByTitle());
    add(coupons());
    add(accounts());
    add(vehicleMaintenance());
    add(medical());
}

} // namespace dw::layouts
