/*
 * Defines three report layouts over the address table: a master list grouped by the initial of
 * each person's name, and two label sheets built by one function, the second filtered to the
 * holiday list. Each builder fills a Report value with page settings, a dataset, bands and
 * positioned items, and addAddressLayouts collects them under their names.
 */
#include "LayoutKit.h"

namespace dw::layouts {

namespace {

const QColor GroupShade(0xe4, 0xea, 0xf2);
constexpr Micrometres Width = mil(7500);

Report addressMaster()
{
    Report r = standardReport("NameAddressMaster", "Name and Address Master List",
                              "Everyone in the address book, by name");
    r.datasets << tableDataset("people", "Addr.DB",
                               {{"LastName", false}, {"FirstName", false}, {"Index", false}});
    r.body.dataset = "people";
    Group letter;
    letter.name = "Letter";
    // The group key is the uppercased first character of the trimmed last name, with FirstName
    // standing in when the last name is empty: "de Vries" gives "D".
    letter.expression = "upper(left(trim(ifEmpty(LastName, FirstName)), 1))";
    Band h;
    h.height = mil(360);
    h.items.append(shade(0, mil(70), Width, mil(260), GroupShade));
    // The header shows the group's own expression, so the printed letter is always the key of the
    // group below it.
    h.items.append(
        field(mil(100), mil(90), mil(600), mil(230), letter.expression, ValueFormat::Auto, boldFont(12)));
    letter.header = h;
    r.body.groups << letter;

    Band& d = r.body.detail;
    const Micrometres row = mil(170);
    d.items.append(field(0, mil(50), mil(2700), mil(190), "trim(LastName + ', ' + FirstName)",
                         ValueFormat::Auto, boldFont(9.5)));
    // The name line is 190 tall, so the nickname starts 200 below its top and the category one row
    // further down.
    Item nick = field(0, mil(50) + mil(200), mil(2700), row, "'\"' + NickName + '\"'", ValueFormat::Auto,
                      captionFont());
    when(nick, Visibility::WhenNotEmpty, "NickName");
    d.items.append(nick);
    Item cat =
        field(0, mil(50) + mil(200) + row, mil(2700), row, "Category", ValueFormat::Auto, captionFont());
    d.items.append(cat);
    // The address, with no gap where the second line is empty.
    const Micrometres ax = mil(2800);
    d.items.append(field(ax, mil(50), mil(2400), row, "Address1"));
    // With Address2 set, the rows read Address1, Address2, CityStPost, Country. Without it they
    // read Address1, CityStPost, Country. The two items on the third row are alternatives chosen
    // by Address2.
    d.items.append(field(ax, mil(50) + row, mil(2400), row, "ifEmpty(Address2, CityStPost)"));
    Item csz = field(ax, mil(50) + 2 * row, mil(2400), row, "CityStPost");
    when(csz, Visibility::WhenNotEmpty, "Address2");
    d.items.append(csz);
    Item country = field(ax, mil(50) + 2 * row, mil(2400), row, "Country");
    when(country, Visibility::WhenEmpty, "Address2");
    d.items.append(country);
    Item countryBelow = field(ax, mil(50) + 3 * row, mil(2400), row, "Country");
    when(countryBelow, Visibility::WhenNotEmpty, "Address2");
    d.items.append(countryBelow);
    const Micrometres px = mil(5300);
    struct Phone
    {
        const char* caption;
        const char* field;
    };
    const Phone phones[] = {{"Home:", "HomePh"}, {"Work:", "WorkPh"}, {"Ext:", "WorkExt"}, {"Fax:", "FaxNo"}};
    // Four phone rows at px, one row apart: Fax sits at 50 + 3·170 = 560.
    for (int i = 0; i < 4; ++i)
        labelled(d.items, px, mil(50) + i * row, mil(500), mil(1700), phones[i].caption, phones[i].field);
    // The second block starts below the four phone rows with a gap of 40: 50 + 4·170 + 40 = 770.
    const Micrometres second = mil(50) + 4 * row + mil(40);
    labelled(d.items, 0, second, mil(600), mil(2100), "Email:", "Email");
    labelled(d.items, ax, second, mil(600), mil(1800), "Spouse:", "Spous");
    labelled(d.items, px, second, mil(500), mil(1700), "Born:", "BirthDate", ValueFormat::Date);
    labelled(d.items, 0, second + row, mil(600), mil(2100), "Children:", "Children");
    labelled(d.items, ax, second + row, mil(600), mil(1800), "Holiday:", "SendHoliday", ValueFormat::YesNo);
    labelled(d.items, px, second + row, mil(500), mil(1700), "Anniv:", "Anniv", ValueFormat::Date);
    // Two more rows and 80 of space: 770 + 340 + 80 = 1190. The rule sits 30 above the band's
    // bottom.
    d.height = second + 2 * row + mil(80);
    d.items.append(hline(0, d.height - mil(30), Width, 127));

    Band summary;
    summary.height = mil(300);
    summary.items.append(text(0, mil(80), mil(2000), mil(180), "People in the address book:", boldFont()));
    // A Count over the whole report totals the people listed.
    summary.items.append(calc(mil(2000), mil(80), mil(800), mil(180), CalcFunction::Count, QString(),
                              CalcScope::Report, ValueFormat::Auto, boldFont(), HAlign::Left));
    r.summary = summary;
    return r;
}

// Avery 5160 and its kind: 30 labels of 2⅝ × 1 inch on Letter, three across and ten down, the first
// ½ inch from the top and 3⁄16 inch from the left edge, 2¾ inch apart across and 1 inch apart down.
// The sheet prints to its edges: no page header or footer, and the margins are the sheet's.
Report labels(const QString& name, const QString& filter)
{
    Report r;
    r.name = name;
    r.page.documentName = name;
    r.page.marginTop = inches(1, 2);
    r.page.marginLeft = inches(3, 16);
    r.page.columns.count = 3;
    r.page.columns.width = inches(21, 8);
    // The gap between columns is 2¾ − 2⅝ = ⅛ inch.
    r.page.columns.gap = inches(11, 4) - inches(21, 8);
    // The right margin is whatever three columns and two gaps leave: on 8½-inch paper, 8.5 −
    // 0.1875 − 7.875 − 0.25 = 0.1875 inch, the same as the left.
    r.page.marginRight =
        r.page.paperWidth - r.page.marginLeft - 3 * r.page.columns.width - 2 * r.page.columns.gap;
    // Ten rows of one inch below the top margin; what is left of the sheet is the bottom margin.
    r.page.marginBottom = r.page.paperHeight - r.page.marginTop - 10 * inches(1);
    r.datasets << tableDataset("people", "Addr.DB",
                               {{"LastName", false}, {"FirstName", false}, {"Index", false}}, filter);
    r.body.dataset = "people";
    Band& d = r.body.detail;
    d.height = inches(1);
    // Text is inset 3/16 inch inside each label, leaving 2⅝ − ⅜ = 2¼ inch of width.
    const Micrometres x = inches(3, 16), w = inches(21, 8) - 2 * inches(3, 16), row = mil(175),
                      top = mil(150);
    d.items.append(
        field(x, top, w, row, "trim(FirstName + ' ' + LastName)", ValueFormat::Auto, boldFont(10)));
    d.items.append(field(x, top + row + mil(10), w, row, "Address1", ValueFormat::Auto, bodyFont(9.5)));
    d.items.append(field(x, top + 2 * row + mil(10), w, row, "ifEmpty(Address2, CityStPost)",
                         ValueFormat::Auto, bodyFont(9.5)));
    Item csz = field(x, top + 3 * row + mil(10), w, row, "CityStPost", ValueFormat::Auto, bodyFont(9.5));
    when(csz, Visibility::WhenNotEmpty, "Address2");
    d.items.append(csz);
    return r;
}

} // namespace

void addAddressLayouts(Layouts& layouts)
{
    // Layouts are stored by name, so a later report with the same name replaces an earlier one.
    auto add = [&layouts](Report r) { layouts[r.name] = std::move(r); };
    add(addressMaster());
    add(labels("Address Label - 5160", QString()));
    // The holiday labels go to the people on the holiday-card list.
    add(labels("Holiday Label - 5160", "SendHoliday = TRUE"));
}

} // namespace dw::layouts
