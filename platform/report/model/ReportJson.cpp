/*
 * Converts a Report layout to and from its stored JSON form. The Names tables map each enum value
 * to the word written for it; nameOf turns a value into its word on writing, and Reader::choice
 * turns a word back into its value on reading. Writing builds the JSON tree from the root down
 * through fontJson, itemJson, bandJson and sectionJson, and leaves out most keys whose value is
 * the reading default. Reading checks the format marker, version and units first, then walks the
 * same tree with a Reader that throws a dw::Error at the first bad value. Dataset names and master
 * links are checked only after every dataset has been read.
 */
#include "report/model/ReportJson.h"

#include "base/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <utility>

namespace dw::report {

namespace {

// Written as the "format" key, and read requires exactly this text, so any other JSON object is
// refused as not being a report layout.
const char* const FormatName = "dwellkeeper-report";

// Each table pairs an enum value with its stored word; N must match the table's entry count, or
// the array initialiser fails to compile.
template <typename E, std::size_t N> using Names = std::array<std::pair<E, const char*>, N>;

constexpr Names<ItemKind, 14> ItemKinds{{{ItemKind::Text, "text"},
                                         {ItemKind::Field, "field"},
                                         {ItemKind::Memo, "memo"},
                                         {ItemKind::RichText, "richText"},
                                         {ItemKind::Picture, "picture"},
                                         {ItemKind::Line, "line"},
                                         {ItemKind::Rectangle, "rectangle"},
                                         {ItemKind::PageNumber, "pageNumber"},
                                         {ItemKind::PageCount, "pageCount"},
                                         {ItemKind::PageNofM, "pageNofM"},
                                         {ItemKind::PrintDate, "printDate"},
                                         {ItemKind::PrintTime, "printTime"},
                                         {ItemKind::PrintDateTime, "printDateTime"},
                                         {ItemKind::Calculated, "calculated"}}};
constexpr Names<ValueFormat, 9> Formats{{{ValueFormat::Auto, "auto"},
                                         {ValueFormat::Text, "text"},
                                         {ValueFormat::Number, "number"},
                                         {ValueFormat::Money, "money"},
                                         {ValueFormat::Date, "date"},
                                         {ValueFormat::Time, "time"},
                                         {ValueFormat::DateTime, "dateTime"},
                                         {ValueFormat::YesNo, "yesNo"},
                                         {ValueFormat::CheckMark, "checkMark"}}};
constexpr Names<CalcFunction, 5> Functions{{{CalcFunction::Sum, "sum"},
                                            {CalcFunction::Count, "count"},
                                            {CalcFunction::Average, "average"},
                                            {CalcFunction::Minimum, "minimum"},
                                            {CalcFunction::Maximum, "maximum"}}};
constexpr Names<CalcScope, 3> Scopes{
    {{CalcScope::Group, "group"}, {CalcScope::Page, "page"}, {CalcScope::Report, "report"}}};
constexpr Names<Visibility, 3> Visibilities{{{Visibility::Always, "always"},
                                             {Visibility::WhenEmpty, "whenEmpty"},
                                             {Visibility::WhenNotEmpty, "whenNotEmpty"}}};
constexpr Names<HAlign, 3> Aligns{
    {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}}};
constexpr Names<Orientation, 2> Orientations{
    {{Orientation::Portrait, "portrait"}, {Orientation::Landscape, "landscape"}}};

// A linear search of the table; a value missing from it gives an empty string, which choice reads
// back as the key's fallback.
template <typename E, std::size_t N> QString nameOf(const Names<E, N>& names, E value)
{
    for (const auto& [e, name] : names)
        if (e == value)
            return QString::fromLatin1(name);
    return {};
}

// Reading keeps the path to the value being read, so that a refusal says where the fault lies.
class Reader
{
public:
    // The name starts empty because read() builds its Reader before it has parsed the document
    // that holds the name.
    explicit Reader(QString layoutName) : layoutName_(std::move(layoutName)) {}

    // Never returns, so callers may use it where a value is due. With no layout name the
    // placeholder is empty and leaves two spaces, which simplified() collapses to one, giving "The
    // report layout cannot be read: ...".
    [[noreturn]] void fail(const QString& what) const
    {
        throw Error(
            QStringLiteral("The report layout %1 cannot be read: %2.")
                .arg(layoutName_.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(layoutName_), what)
                .simplified());
    }

    void setLayoutName(const QString& name) { layoutName_ = name; }

    // Missing or null keys give the fallback; anything else must be an integral JSON number within
    // ±1e9, so 6350.5, "6350" and 2e9 are refused. The limit keeps the value within int, so toInt
    // returns it unchanged. The columns count is read through this too, so a fractional count
    // fails with this message.
    int length(const QJsonObject& o, const char* key, int fallback = 0) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isDouble() || v.toDouble() != static_cast<double>(static_cast<qint64>(v.toDouble())) ||
            v.toDouble() > 1e9 || v.toDouble() < -1e9)
            fail(QStringLiteral("\"%1\" is not a whole number of micrometres").arg(QLatin1String(key)));
        return v.toInt();
    }
    // Accepts any JSON number without a range check; font() and item() check the ranges that
    // matter to them.
    double number(const QJsonObject& o, const char* key, double fallback) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
        return v.toDouble();
    }
    // Only JSON true or false is accepted; the string "true" or the number 1 is refused rather
    // than converted.
    bool flag(const QJsonObject& o, const char* key, bool fallback) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" is neither true nor false").arg(QLatin1String(key)));
        return v.toBool();
    }
    QString text(const QJsonObject& o, const char* key, const QString& fallback = {}) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isString())
            fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        return v.toString();
    }
    // A missing key and an empty string both give the fallback, which is how an invalid
    // (transparent) colour written as "" reads back. Any other text must parse with
    // QColor::fromString, which takes "#rrggbb" and also named colours.
    QColor color(const QJsonObject& o, const char* key, const QColor& fallback) const
    {
        const QString t = text(o, key);
        if (t.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            fail(QStringLiteral("the colour \"%1\" is unknown").arg(t));
        return c;
    }
    // Matching is exact and case-sensitive: "Portrait" fails where "portrait" succeeds. An empty
    // or missing value gives the fallback instead.
    template <typename E, std::size_t N>
    E choice(const QJsonObject& o, const char* key, const Names<E, N>& names, E fallback) const
    {
        const QString t = text(o, key);
        if (t.isEmpty())
            return fallback;
        for (const auto& [e, name] : names)
            if (t == QLatin1String(name))
                return e;
        fail(QStringLiteral("\"%1\" is not a known value of \"%2\"").arg(t, QLatin1String(key)));
    }
    // A missing or null object reads as an empty one, so the callers then read every key inside it
    // at its fallback, as font() does when an item has no "font".
    QJsonObject object(const QJsonObject& o, const char* key) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isObject())
            fail(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
        return v.toObject();
    }
    QJsonArray array(const QJsonObject& o, const char* key) const
    {
        const auto v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
        return v.toArray();
    }
    // Each entry of a list must itself be an object; the list's key names the place in the error
    // message.
    QJsonObject element(const QJsonValue& v, const char* list) const
    {
        if (!v.isObject())
            fail(QStringLiteral("an entry of \"%1\" is not an object").arg(QLatin1String(list)));
        return v.toObject();
    }

    // Family and size start from FontSpec's own defaults and are kept when absent, while bold,
    // italic and underline default to false. The size must lie in (0, 500] points, so 0 or 600
    // fails.
    FontSpec font(const QJsonObject& o) const
    {
        FontSpec f;
        f.family = text(o, "family", f.family);
        f.pointSize = number(o, "sizePt", f.pointSize);
        if (f.pointSize <= 0 || f.pointSize > 500)
            fail(QStringLiteral("the font size %1 is out of range").arg(f.pointSize));
        f.bold = flag(o, "bold", false);
        f.italic = flag(o, "italic", false);
        f.underline = flag(o, "underline", false);
        return f;
    }

    // Every key is optional. Width and height may not be negative, but x and y may, since the code
    // places no bound on them.
    Item item(const QJsonObject& o) const
    {
        Item i;
        i.kind = choice(o, "kind", ItemKinds, ItemKind::Text);
        i.name = text(o, "name");
        i.x = length(o, "x");
        i.y = length(o, "y");
        i.width = length(o, "width");
        i.height = length(o, "height");
        if (i.width < 0 || i.height < 0)
            fail(QStringLiteral("an item has a negative size"));
        i.text = text(o, "text");
        i.dataset = text(o, "dataset");
        i.field = text(o, "field");
        i.expression = text(o, "expression");
        i.format = choice(o, "format", Formats, ValueFormat::Auto);
        // The number is truncated to an int before the range check, so 2.9 becomes 2; the result
        // must then lie in 0..10.
        i.decimals = static_cast<int>(number(o, "decimals", 2));
        if (i.decimals < 0 || i.decimals > 10)
            fail(QStringLiteral("%1 decimals are out of range").arg(i.decimals));
        i.grouping = flag(o, "grouping", false);
        i.font = font(object(o, "font"));
        i.color = color(o, "color", Qt::black);
        i.background = color(o, "background", QColor());
        i.align = choice(o, "align", Aligns, HAlign::Left);
        i.wordWrap = flag(o, "wordWrap", false);
        i.canGrow = flag(o, "canGrow", false);
        // A missing "border" reads as an empty object, so all four sides are off, the width keeps
        // Item's default and the colour is black.
        const QJsonObject b = object(o, "border");
        i.border.left = flag(b, "left", false);
        i.border.top = flag(b, "top", false);
        i.border.right = flag(b, "right", false);
        i.border.bottom = flag(b, "bottom", false);
        i.border.width = length(b, "width", i.border.width);
        i.border.color = color(b, "color", Qt::black);
        i.lineWidth = length(o, "lineWidth", i.lineWidth);
        // Decoding aborts on any character outside base64, so a damaged picture refuses the whole
        // layout rather than loading partial bytes.
        const QString image = text(o, "imageBase64");
        if (!image.isEmpty()) {
            auto decoded =
                QByteArray::fromBase64Encoding(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                fail(QStringLiteral("the picture of item \"%1\" is damaged").arg(i.name));
            i.image = *decoded;
        }
        // Read for every kind, but itemJson writes function and scope only for calculated items,
        // so on other kinds they come back as sum and report.
        i.function = choice(o, "function", Functions, CalcFunction::Sum);
        i.scope = choice(o, "scope", Scopes, CalcScope::Report);
        i.group = text(o, "group");
        i.visibility = choice(o, "visibility", Visibilities, Visibility::Always);
        i.visibilityField = text(o, "visibilityField");
        return i;
    }

    // An absent or null key means the band is not there. A present key that is not an object fails
    // in object(), and an empty object yields a band of height 0 with no items.
    std::optional<Band> band(const QJsonObject& o, const char* key) const
    {
        if (!o.contains(QLatin1String(key)) || o.value(QLatin1String(key)).isNull())
            return std::nullopt;
        return band(object(o, key));
    }
    // keepTogether defaults to true here, which is why bandJson writes the key only when it is
    // false.
    Band band(const QJsonObject& o) const
    {
        Band b;
        b.height = length(o, "height");
        if (b.height < 0)
            fail(QStringLiteral("a band has a negative height"));
        b.keepTogether = flag(o, "keepTogether", true);
        for (const auto& v : array(o, "items"))
            b.items.append(item(element(v, "items")));
        return b;
    }
    // Depth counts from 0 at the body, so nesting up to depth 8 is accepted: the body plus eight
    // nested levels. A ninth nested level reaches 9 and fails, which bounds the recursion on
    // untrusted input.
    Section section(const QJsonObject& o, int depth) const
    {
        if (depth > 8)
            fail(QStringLiteral("sub-reports are nested too deeply"));
        Section s;
        s.dataset = text(o, "dataset");
        // Groups keep their file order, which is the order they are appended to the section.
        for (const auto& v : array(o, "groups")) {
            const QJsonObject g = element(v, "groups");
            Group group;
            group.name = text(g, "name");
            group.field = text(g, "field");
            group.expression = text(g, "expression");
            group.newPage = flag(g, "newPage", false);
            group.keepTogether = flag(g, "keepTogether", false);
            group.repeatHeader = flag(g, "repeatHeader", false);
            group.header = band(g, "header");
            group.footer = band(g, "footer");
            s.groups.append(group);
        }
        s.header = band(o, "header");
        // A missing "detail" is not an error: object() returns an empty object and the detail
        // becomes a band of height 0.
        s.detail = band(object(o, "detail"));
        for (const auto& v : array(o, "subsections"))
            s.subsections.push_back(section(element(v, "subsections"), depth + 1));
        s.footer = band(o, "footer");
        return s;
    }

private:
    QString layoutName_;
};

// Family and size are always written; the style flags only when set, since the reader takes their
// absence as false.
QJsonObject fontJson(const FontSpec& f)
{
    QJsonObject o{{"family", f.family}, {"sizePt", f.pointSize}};
    if (f.bold)
        o["bold"] = true;
    if (f.italic)
        o["italic"] = true;
    if (f.underline)
        o["underline"] = true;
    return o;
}

// An invalid colour becomes "", which the reader treats as absent. HexRgb has no alpha, so a
// translucent colour is stored opaque.
QString colorName(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

// Geometry, kind, font and colour are always written. Other keys are written only when they differ
// from a default-built Item d, or when the text is non-empty, because the reader restores those
// same defaults.
QJsonObject itemJson(const Item& i)
{
    const Item d;
    QJsonObject o{{"kind", nameOf(ItemKinds, i.kind)},
                  {"x", i.x},
                  {"y", i.y},
                  {"width", i.width},
                  {"height", i.height},
                  {"font", fontJson(i.font)},
                  {"color", colorName(i.color)}};
    auto put = [&o](const char* key, const QJsonValue& value) { o[QLatin1String(key)] = value; };
    if (!i.name.isEmpty())
        put("name", i.name);
    if (!i.text.isEmpty())
        put("text", i.text);
    if (!i.dataset.isEmpty())
        put("dataset", i.dataset);
    if (!i.field.isEmpty())
        put("field", i.field);
    if (!i.expression.isEmpty())
        put("expression", i.expression);
    // Compared with the default Item rather than a literal, so the writer keeps matching if the
    // member defaults change. The Reader's fallbacks are separate literals and must be changed
    // with them.
    if (i.format != d.format)
        put("format", nameOf(Formats, i.format));
    if (i.decimals != d.decimals)
        put("decimals", i.decimals);
    if (i.grouping)
        put("grouping", true);
    if (i.background.isValid())
        put("background", colorName(i.background));
    if (i.align != d.align)
        put("align", nameOf(Aligns, i.align));
    if (i.wordWrap)
        put("wordWrap", true);
    if (i.canGrow)
        put("canGrow", true);
    // The border is written whole once any part differs from the default, so reading it back needs
    // no per-side defaults beyond the reader's own.
    if (i.border != d.border)
        put("border", QJsonObject{{"left", i.border.left},
                                  {"top", i.border.top},
                                  {"right", i.border.right},
                                  {"bottom", i.border.bottom},
                                  {"width", i.border.width},
                                  {"color", colorName(i.border.color)}});
    if (i.lineWidth != d.lineWidth)
        put("lineWidth", i.lineWidth);
    if (!i.image.isEmpty())
        put("imageBase64", QString::fromLatin1(i.image.toBase64()));
    // Function and scope are meaningful only to calculated items, so they are written only there.
    if (i.kind == ItemKind::Calculated) {
        put("function", nameOf(Functions, i.function));
        put("scope", nameOf(Scopes, i.scope));
        if (!i.group.isEmpty())
            put("group", i.group);
    }
    if (i.visibility != d.visibility)
        put("visibility", nameOf(Visibilities, i.visibility));
    if (!i.visibilityField.isEmpty())
        put("visibilityField", i.visibilityField);
    return o;
}

// Items are written in band order, which is the order the reader appends them.
QJsonObject bandJson(const Band& b)
{
    QJsonArray items;
    for (const auto& i : b.items)
        items.append(itemJson(i));
    QJsonObject o{{"height", b.height}, {"items", items}};
    if (!b.keepTogether)
        o["keepTogether"] = false;
    return o;
}

// An absent optional band leaves the key out, and Reader::band reads a missing key back as
// nullopt.
void putBand(QJsonObject& o, const char* key, const std::optional<Band>& b)
{
    if (b)
        o[QLatin1String(key)] = bandJson(*b);
}

// The dataset and detail band are always written; groups and subsections only when there are some,
// since the reader treats a missing list as empty.
QJsonObject sectionJson(const Section& s)
{
    QJsonObject o{{"dataset", s.dataset}};
    QJsonArray groups;
    for (const auto& g : s.groups) {
        QJsonObject go{{"name", g.name}};
        if (!g.field.isEmpty())
            go["field"] = g.field;
        if (!g.expression.isEmpty())
            go["expression"] = g.expression;
        if (g.newPage)
            go["newPage"] = true;
        if (g.keepTogether)
            go["keepTogether"] = true;
        if (g.repeatHeader)
            go["repeatHeader"] = true;
        putBand(go, "header", g.header);
        putBand(go, "footer", g.footer);
        groups.append(go);
    }
    if (!groups.isEmpty())
        o["groups"] = groups;
    putBand(o, "header", s.header);
    o["detail"] = bandJson(s.detail);
    QJsonArray subs;
    for (const auto& sub : s.subsections)
        subs.append(sectionJson(sub));
    if (!subs.isEmpty())
        o["subsections"] = subs;
    putBand(o, "footer", s.footer);
    return o;
}

} // namespace

// The page keys are always written in full, while columns appear only when they differ from one
// column with no width or gap. The result is indented UTF-8 JSON.
QByteArray ReportJson::write(const Report& report)
{
    const PageSetup& p = report.page;
    QJsonObject page{{"paper", p.paperName},          {"paperWidth", p.paperWidth},
                     {"paperHeight", p.paperHeight},  {"orientation", nameOf(Orientations, p.orientation)},
                     {"marginLeft", p.marginLeft},    {"marginTop", p.marginTop},
                     {"marginRight", p.marginRight},  {"marginBottom", p.marginBottom},
                     {"documentName", p.documentName}};
    if (p.columns != Columns())
        page["columns"] =
            QJsonObject{{"count", p.columns.count}, {"width", p.columns.width}, {"gap", p.columns.gap}};

    QJsonArray datasets;
    for (const auto& d : report.datasets) {
        QJsonObject o{{"name", d.name}};
        if (!d.pipeline.isEmpty())
            o["pipeline"] = d.pipeline;
        if (!d.table.isEmpty())
            o["table"] = d.table;
        if (!d.fields.isEmpty())
            o["fields"] = QJsonArray::fromStringList(d.fields);
        // Each sort term carries its direction explicitly, even when ascending.
        if (!d.order.isEmpty()) {
            QJsonArray order;
            for (const auto& t : d.order)
                order.append(QJsonObject{{"field", t.field}, {"descending", t.descending}});
            o["order"] = order;
        }
        if (!d.filter.isEmpty())
            o["filter"] = d.filter;
        // Links are written only for a detail dataset, because without a master they have nothing
        // to follow.
        if (!d.master.isEmpty()) {
            o["master"] = d.master;
            QJsonArray links;
            for (const auto& l : d.links)
                links.append(QJsonObject{{"masterField", l.masterField}, {"detailField", l.detailField}});
            o["links"] = links;
        }
        datasets.append(o);
    }

    // The version written is ReportJson::Version, which read() accepts as its upper bound.
    QJsonObject root{{"format", FormatName}, {"version", Version}, {"units", "micrometre"},
                     {"name", report.name},  {"page", page},       {"datasets", datasets}};
    putBand(root, "title", report.title);
    putBand(root, "pageHeader", report.pageHeader);
    putBand(root, "columnHeader", report.columnHeader);
    root["body"] = sectionJson(report.body);
    putBand(root, "summary", report.summary);
    putBand(root, "pageFooter", report.pageFooter);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks run from the outside in: valid JSON, an object, the format marker, the version, then the
// units. Only then are the page, the datasets and the bands read, and the first fault throws.
Report ReportJson::read(const QByteArray& bytes)
{
    // Faults found before the root is parsed are reported without a layout name.
    Reader r{QString()};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        r.fail(QStringLiteral("the text is not valid JSON (%1 at character %2)")
                   .arg(error.errorString())
                   .arg(error.offset));
    if (!doc.isObject())
        r.fail(QStringLiteral("the text is not a report layout"));
    const QJsonObject root = doc.object();
    // Set before any later check so that their messages name the layout; a non-string name gives
    // an empty one here and is refused later by text().
    r.setLayoutName(root.value(QLatin1String("name")).toString());
    if (root.value(QLatin1String("format")).toString() != QLatin1String(FormatName))
        r.fail(QStringLiteral("the text is not a report layout"));
    const QJsonValue version = root.value(QLatin1String("version"));
    // The version must be an integral JSON number of at least 1. A fractional value such as 1.5
    // differs from its toInt result, so it fails here.
    if (!version.isDouble() || version.toDouble() != static_cast<double>(version.toInt()) ||
        version.toInt() < 1)
        r.fail(QStringLiteral("it carries no valid version number"));
    if (version.toInt() > Version)
        r.fail(QStringLiteral("it was saved in layout version %1, and this program reads versions up to %2. "
                              "Use a newer version of the program")
                   .arg(version.toInt())
                   .arg(Version));
    // A missing units key reads as "" and fails too, so this key, like format and version, is
    // required.
    if (r.text(root, "units") != QLatin1String("micrometre"))
        r.fail(QStringLiteral("its lengths are not in micrometres"));

    Report report;
    report.name = r.text(root, "name");
    const QJsonObject page = r.object(root, "page");
    PageSetup& p = report.page;
    // Each page value falls back to the PageSetup default, so a missing "page" gives Letter
    // portrait with 6350 µm margins.
    p.paperName = r.text(page, "paper", p.paperName);
    p.paperWidth = r.length(page, "paperWidth", p.paperWidth);
    p.paperHeight = r.length(page, "paperHeight", p.paperHeight);
    p.orientation = r.choice(page, "orientation", Orientations, Orientation::Portrait);
    p.marginLeft = r.length(page, "marginLeft", p.marginLeft);
    p.marginTop = r.length(page, "marginTop", p.marginTop);
    p.marginRight = r.length(page, "marginRight", p.marginRight);
    p.marginBottom = r.length(page, "marginBottom", p.marginBottom);
    p.documentName = r.text(page, "documentName", p.documentName);
    const QJsonObject columns = r.object(page, "columns");
    p.columns.count = r.length(columns, "count", 1);
    p.columns.width = r.length(columns, "width", 0);
    p.columns.gap = r.length(columns, "gap", 0);
    // Checked after orientation is read, because printableWidth and pageHeight swap the paper
    // sides in landscape. For example, on Letter portrait, margins of 110000 left and right leave
    // 215900 − 220000 = −4100, which fails.
    if (p.paperWidth <= 0 || p.paperHeight <= 0 || p.printableWidth() <= 0 ||
        p.pageHeight() - p.marginTop - p.marginBottom <= 0)
        r.fail(QStringLiteral("its paper is smaller than its margins"));
    if (p.columns.count < 1 || p.columns.count > 100 || p.columns.width < 0 || p.columns.gap < 0)
        r.fail(QStringLiteral("its columns are out of range"));

    for (const auto& v : r.array(root, "datasets")) {
        const QJsonObject o = r.element(v, "datasets");
        DatasetSpec d;
        d.name = r.text(o, "name");
        if (d.name.isEmpty())
            r.fail(QStringLiteral("a dataset has no name"));
        d.pipeline = r.text(o, "pipeline");
        d.table = r.text(o, "table");
        // The two emptiness flags are equal when both are empty or both are set, so exactly one of
        // pipeline and table must be named.
        if (d.pipeline.isEmpty() == d.table.isEmpty())
            r.fail(
                QStringLiteral("dataset \"%1\" names neither a pipeline nor a table, or both").arg(d.name));
        // Field entries are not type-checked; QJsonValue::toString turns a non-string entry into
        // an empty field name.
        for (const auto& f : r.array(o, "fields"))
            d.fields.append(f.toString());
        for (const auto& t : r.array(o, "order")) {
            const QJsonObject to = r.element(t, "order");
            d.order.append(SortTerm{r.text(to, "field"), r.flag(to, "descending", false)});
        }
        d.filter = r.text(o, "filter");
        d.master = r.text(o, "master");
        for (const auto& l : r.array(o, "links")) {
            const QJsonObject lo = r.element(l, "links");
            d.links.append(FieldLink{r.text(lo, "masterField"), r.text(lo, "detailField")});
        }
        // The lookup runs before append, so it compares only with earlier datasets, and it ignores
        // case, so "Inven" and "INVEN" count as the same name.
        if (report.dataset(d.name))
            r.fail(QStringLiteral("dataset \"%1\" is named twice").arg(d.name));
        report.datasets.append(d);
    }
    // Checked in a second pass, after all datasets are read, so a detail may come before its
    // master in the list; the lookup also ignores case.
    for (const auto& d : report.datasets)
        if (d.isDetail() && !report.dataset(d.master))
            r.fail(
                QStringLiteral("dataset \"%1\" follows \"%2\", which does not exist").arg(d.name, d.master));

    // Bands are read after the datasets and in the same order that write() emits them.
    report.title = r.band(root, "title");
    report.pageHeader = r.band(root, "pageHeader");
    report.columnHeader = r.band(root, "columnHeader");
    report.body = r.section(r.object(root, "body"), 0);
    report.summary = r.band(root, "summary");
    report.pageFooter = r.band(root, "pageFooter");
    return report;
}

} // namespace dw::report
