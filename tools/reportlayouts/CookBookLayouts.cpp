/*
 * Builds the cook-book report layouts and registers each one by its name. The full, marked and
 * single-recipe reports share one body: each recipe row prints the head band from recipeHead, then
 * an ingredients subsection and a directions subsection. Those subsections read datasets linked to
 * the recipe row on RecID. A section finds its dataset by the name string, so the names passed to
 * ingredients() and directions() must match the dataset names. recipeIndex differs: it lists
 * titles in columns, grouped under their first letter, with a count at the end.
 */
#include "LayoutKit.h"

namespace dw::layouts {

namespace {

// Fill of the title strip behind each recipe's title.
const QColor GroupShade(0xe4, 0xea, 0xf2);
// Full band width, shared by the title strip, the directions memo and the closing rule.
constexpr Micrometres Width = mil(7500);

// The recipe's head: title on a shaded strip, then category, yield, time, contributor and figures.
Band recipeHead()
{
    Band d;
    d.items.append(shade(0, mil(60), Width, mil(300), GroupShade));
    d.items.append(field(mil(80), mil(95), mil(6300), mil(240), "Title", ValueFormat::Auto, boldFont(12)));
    // The '+' makes field() store this as an expression rather than a field name, so "No. " is
    // printed before the id.
    d.items.append(field(mil(6400), mil(110), mil(1020), mil(200), "'No. ' + RecID", ValueFormat::Auto,
                         captionFont(8), HAlign::Right));
    // The three rows of captions sit at 430, 605 and 780; the last ends at 950, inside the band
    // height of 430 + 525 + 60 = 1015.
    const Micrometres top = mil(430), row = mil(175);
    labelled(d.items, 0, top, mil(800), mil(3000), "Category:", "Category");
    labelled(d.items, 0, top + row, mil(800), mil(3000), "Yield:", "Yeild");
    labelled(d.items, 0, top + 2 * row, mil(800), mil(3000), "From:", "Contrib");
    labelled(d.items, mil(4000), top, mil(900), mil(700), "Prep Time:", "PrepTime");
    labelled(d.items, mil(4000), top + row, mil(900), mil(700), "Rating:", "Rating");
    labelled(d.items, mil(5800), top, mil(800), mil(900), "Calories:", "Calories");
    labelled(d.items, mil(5800), top + row, mil(800), mil(900), "Fat:", "Fat");
    d.height = top + 3 * row + mil(60);
    d.keepTogether = true;
    return d;
}

// The ingredients, in sections by their group: quantity, measure and ingredient.
Section ingredients(const QString& dataset)
{
    Section s;
    s.dataset = dataset;
    Band header;
    header.height = mil(260);
    header.items.append(text(0, mil(50), mil(3000), mil(190), "Ingredients", boldFont(10)));
    header.items.append(hline(0, mil(245), mil(3000), 254));
    s.header = header;
    Group g;
    g.name = "Group";
    g.field = "Group";
    Band gh;
    // The heading takes room only when the section has a name: ingredients without one follow the
    // caption directly.
    gh.height = mil(40);
    // Height 0 with canGrow set lets the group name take only the height its text needs.
    Item name = field(mil(150), mil(20), mil(5000), 0, "Group", ValueFormat::Auto, boldFont(9));
    name.font.italic = true;
    name.canGrow = true;
    gh.items.append(name);
    g.header = gh;
    s.groups << g;
    // Each ingredient row is 180 high, and its 170-high fields start at 5.
    s.detail.height = mil(180);
    s.detail.items.append(
        field(mil(300), mil(5), mil(600), mil(170), "Qty", ValueFormat::Auto, bodyFont(), HAlign::Right));
    s.detail.items.append(field(mil(1000), mil(5), mil(1000), mil(170), "Measure"));
    s.detail.items.append(field(mil(2050), mil(5), mil(5400), mil(170), "Ingred"));
    return s;
}

// The directions, after the ingredients: the recipe's own row once more, as a detail of itself.
Section directions(const QString& dataset)
{
    Section s;
    s.dataset = dataset;
    s.detail.height = mil(560);
    // Lets a long directions memo run over a page break instead of being moved whole to the next
    // page.
    s.detail.keepTogether = false;
    s.detail.items.append(text(0, mil(80), mil(3000), mil(190), "Directions", boldFont(10)));
    s.detail.items.append(hline(0, mil(275), mil(3000), 254));
    // Word-wrapped rich text, indented 150 and ending 200 short of the band's right edge (7150
    // wide).
    s.detail.items.append(memo(mil(150), mil(330), Width - mil(350), mil(170), "Mix", true, bodyFont(9.5)));
    return s;
}

Report cookBook(const QString& name, const QString& title, const QString& subtitle, const QString& filter)
{
    Report r = standardReport(name, title, subtitle);
    // Recipes in title order, with RecID breaking ties; false is ascending, as the descending
    // sorts elsewhere use true.
    r.datasets << tableDataset("recipes", "cbook.DB", {{"Title", false}, {"RecID", false}}, filter);
    r.datasets << detailDataset("ingredients", "Cbooki.db", "recipes", {{"RecID", "RecID"}});
    // The recipe table read a second time as a detail of itself, so the Mix memo prints after the
    // ingredients.
    r.datasets << detailDataset("directions", "cbook.DB", "recipes", {{"RecID", "RecID"}});
    // last() is the directions dataset appended just above, so this line must stay after that
    // append.
    r.datasets.last().fields = QStringList{"RecID", "Mix"};
    r.body.dataset = "recipes";
    r.body.detail = recipeHead();
    r.body.subsections.push_back(ingredients("ingredients"));
    Section dir = directions("directions");
    // A thicker full-width rule closes each recipe after its directions.
    dir.footer = Band{mil(260), {hline(0, mil(130), Width, 508)}, true};
    r.body.subsections.push_back(dir);
    return r;
}

Report recipeIndex()
{
    Report r = standardReport("RecipieIndex", "Cook Book Index", "Alphabetical, by recipe title");
    r.datasets << tableDataset("recipes", "cbook.DB", {{"Title", false}, {"RecID", false}});
    r.datasets.last().fields = QStringList{"RecID", "Title", "Category"};
    const QList<Column> c = {Column{"Recipe Title", "Title", mil(4300)},
                             Column{"Category", "Category", mil(2400)},
                             Column{"Recipe ID", "RecID", mil(800), ValueFormat::Auto, HAlign::Right}};
    r.columnHeader = captionBand(c);
    r.body.dataset = "recipes";
    r.body.detail = rowBand(c, 0, mil(175));
    Group letter;
    letter.name = "Letter";
    // Groups rows by the upper-cased first letter of the trimmed title; the header prints the same
    // expression.
    letter.expression = "upper(left(trim(Title), 1))";
    Band h;
    h.height = mil(340);
    h.items.append(field(0, mil(80), mil(600), mil(240), "upper(left(trim(Title), 1))", ValueFormat::Auto,
                         boldFont(13)));
    h.items.append(hline(mil(500), mil(250), Width - mil(500), 254));
    letter.header = h;
    r.body.groups << letter;
    Band summary;
    summary.height = mil(320);
    summary.items.append(hline(0, mil(60), Width, 762));
    summary.items.append(text(0, mil(110), mil(1800), mil(180), "Recipes in the book:", boldFont()));
    // A report-wide count with no field, giving the number of recipe rows.
    summary.items.append(calc(mil(1800), mil(110), mil(1000), mil(180), CalcFunction::Count, QString(),
                              CalcScope::Report, ValueFormat::Auto, boldFont(), HAlign::Left));
    r.summary = summary;
    return r;
}

Report singleRecipe()
{
    Report r = standardReport("RecipieSingle", "Recipe", QString());
    r.datasets << pipelineDataset("plCbook");
    r.datasets << pipelineDataset("plCbooki", "plCbook");
    // Links the ingredient pipeline to the recipe pipeline on RecID.
    r.datasets.last().links = {{"RecID", "RecID"}};
    // The recipe on screen once more, so that its directions follow the ingredients.
    DatasetSpec again = pipelineDataset("plCbook", "plCbook");
    again.name = "directions";
    again.links = {{"RecID", "RecID"}};
    r.datasets << again;
    r.body.dataset = "plCbook";
    r.body.detail = recipeHead();
    r.body.subsections.push_back(ingredients("plCbooki"));
    r.body.subsections.push_back(directions("directions"));
    return r;
}

} // namespace

void addCookBookLayouts(Layouts& layouts)
{
    // Stores each report under its name; a second report with the same name would replace the
    // first.
    auto add = [&layouts](Report r) { layouts[r.name] = std::move(r); };
    add(recipeIndex());
    add(cookBook("Recipie", "Cook Book", "Every recipe with its ingredients and directions", QString()));
    // Same layout as the full book, restricted to rows where Tag is true.
    add(cookBook("RecipieTagged", "Marked Recipes", "The recipes marked in the cook book", "Tag = TRUE"));
    add(singleRecipe());
}

} // namespace dw::layouts
