#include "MealMasterWriter.h"

#include "MealMasterParser.h"

#include <QHash>

#include <utility>

#include <algorithm>

namespace cookbook {

namespace {

constexpr int QuantityColumns = 7;
constexpr int RightColumn = 41;  // where the right ingredient of a shared line begins (from 0)
constexpr int HeadingWidth = 77; // of a section heading line

// A value of a single-line field: line breaks, tabs and other control characters become blanks, and
// characters outside the code page their nearest text.
QString oneLine(const QString& text)
{
    QString out = Windows1252Encoder::nearestText(text);
    const QChar* chars = out.constData();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (chars[i].unicode() < 0x20 || chars[i].unicode() == 0x7F) {
            for (QChar& c : out) // detaches once, only for a text that needs it
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    c = QLatin1Char(' ');
            break;
        }
    return out;
}

QString droppingTrailingBlanks(QString text)
{
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1) == QLatin1Char(' '))
        --size;
    if (size < text.size())
        text.truncate(size);
    return text;
}

bool isQuantityCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u' ' || c == u'/' || c == u'.' || c == u'-' || c == u'\u00BC' ||
           c == u'\u00BD' || c == u'\u00BE';
}

bool isQuantity(QStringView text)
{
    for (QChar c : text)
        if (!isQuantityCharacter(c))
            return false;
    return true;
}

bool isCodeLetters(QStringView text)
{
    for (QChar c : text)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return !text.isEmpty();
}

// One ingredient laid out: columns 1 to 11 (the quantity in 7, a blank, the unit code in 2, a blank)
// and the text.
struct Cells
{
    char16_t columns[11];
    QString text;
    QString group;

    Cells() { blankColumns(); }
    void blankColumns() { std::fill(std::begin(columns), std::end(columns), u' '); }
    QStringView columnsView() const { return QStringView(columns, 11); }
    QStringView quantity() const { return QStringView(columns, QuantityColumns); }
    QStringView unit() const { return QStringView(columns + 8, 2); }

    bool isBlank() const
    {
        for (char16_t c : columns)
            if (c != u' ')
                return false;
        for (QChar c : text)
            if (c != u' ')
                return false;
        return true;
    }

    // Columns and text, padded with blanks to at least `width` characters.
    void appendTo(QString& line, qsizetype width = 0) const
    {
        const qsizetype from = line.size();
        line.append(columnsView()).append(text);
        if (line.size() - from < width)
            line.resize(from + width, QLatin1Char(' '));
    }
};

void put(char16_t* to, QStringView text)
{
    for (QChar c : text)
        *to++ = c.unicode();
}

void layOutCells(const ExportIngredient& ingredient, Cells& cells)
{
    cells.blankColumns();
    QString inFront; // what the columns cannot hold goes in front of the text
    const QString quantity = droppingTrailingBlanks(oneLine(ingredient.quantity));
    const QStringView trimmed = QStringView(quantity).trimmed();
    // The import keeps three blanks in front of the quantity columns: such a quantity goes back into
    // its columns as it stood, any other is set flush right.
    if (quantity.startsWith(QLatin1String("   ")) && quantity.size() - 3 <= QuantityColumns &&
        isQuantity(quantity)) {
        put(cells.columns, QStringView(quantity).mid(3));
    } else if (trimmed.size() <= QuantityColumns && isQuantity(trimmed)) {
        put(cells.columns + QuantityColumns - trimmed.size(), trimmed);
    } else {
        inFront = trimmed.toString();
    }
    const QString measure = oneLine(ingredient.measure).trimmed();
    const QString code = MealMasterWriter::unitCode(measure);
    if (measure.isEmpty() || !code.isEmpty()) {
        put(cells.columns + 8, code);
    } else {
        if (!inFront.isEmpty())
            inFront += QLatin1Char(' ');
        inFront += measure;
    }
    cells.text = droppingTrailingBlanks(oneLine(ingredient.text));
    if (!inFront.isEmpty())
        cells.text = droppingTrailingBlanks(inFront + QLatin1Char(' ') + cells.text);
    cells.group = droppingTrailingBlanks(oneLine(ingredient.group));
}

// A line of one ingredient that the import reads as exactly that: a quantity or unit that would make
// it something else goes in front of the text, and a long text that would pass for a second
// ingredient from column 42 loses one of the two blanks that make it look so.
void singleLine(const Cells& cells, QString& line)
{
    line.resize(0);
    cells.appendTo(line);
    if (!MealMasterParser::isIngredientLine(line)) {
        Cells plain;
        plain.text =
            droppingTrailingBlanks((cells.quantity().trimmed().toString() + QLatin1Char(' ') +
                                    cells.unit().trimmed().toString() + QLatin1Char(' ') + cells.text)
                                       .trimmed());
        line.resize(0);
        plain.appendTo(line);
    }
    while (MealMasterParser::isTwoColumnLine(line))
        line.remove(RightColumn - 2, 1);
}

template <class Sink> void addHeading(Sink& sink, QString& line, const QString& group)
{
    // The import drops every hyphen and "MMMMM" of a heading line; what is left is the group.
    QString name = group;
    name.remove(QLatin1Char('-'));
    line = QStringLiteral("MMMMM-----");
    const qsizetype fill = std::max<qsizetype>(5, HeadingWidth - line.size() - name.size());
    line += QString(fill / 2, QLatin1Char('-')) + name + QString(fill - fill / 2, QLatin1Char('-'));
    sink(line);
}

template <class Sink> void addIngredients(Sink& sink, const QVector<ExportIngredient>& ingredients)
{
    thread_local QVector<Cells> cells;
    thread_local QString line;
    if (cells.size() < ingredients.size())
        cells.resize(ingredients.size());
    for (qsizetype i = 0; i < ingredients.size(); ++i)
        layOutCells(ingredients[i], cells[i]);

    QString group;
    bool first = true;
    for (qsizetype i = 0; i < ingredients.size(); ++i) {
        const Cells& left = cells[i];
        if (left.isBlank())
            continue; // nothing the import could read back
        if (left.group != group) {
            if (!first)
                sink(QStringView());
            addHeading(sink, line, left.group);
            group = left.group;
        }
        first = false;
        // Two short ingredients of one section share a line, as Meal-Master writes them.
        if (i + 1 < ingredients.size() && left.text.size() <= MealMasterWriter::TextColumns &&
            cells[i + 1].group == group) {
            const Cells& right = cells[i + 1];
            if (!right.isBlank() && right.text.size() <= MealMasterWriter::TextColumns) {
                line.resize(0);
                left.appendTo(line, RightColumn);
                right.appendTo(line);
                if (MealMasterParser::isIngredientLine(line) && MealMasterParser::isTwoColumnLine(line)) {
                    sink(line);
                    ++i;
                    continue;
                }
            }
        }
        singleLine(left, line);
        sink(line);
    }
}

// The directions, each line behind two blanks: the import takes up to two blanks off a line, so a
// line keeps its own leading blanks, and no line of them can pass for the recipe's end line.
template <class Sink> void addDirections(Sink& sink, const QString& directions)
{
    if (directions.isEmpty())
        return;
    QString text = Windows1252Encoder::nearestText(directions);
    // Line breaks of any kind, and control characters other than the tab, are made plain.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (c == u'\r' || c == u'\u2028' || c == u'\u2029')
            text[i] = u'\n';
        else if (c < 0x20 && c != u'\n' && c != u'\t')
            text[i] = u' ';
    }
    thread_local QString line;
    qsizetype from = 0;
    const QStringView all(text);
    while (from < all.size()) {
        qsizetype end = all.indexOf(u'\n', from);
        const bool broken = end >= 0;
        if (!broken)
            end = all.size();
        QStringView piece = all.mid(from, end - from);
        if (piece.endsWith(u'\r'))
            piece.chop(1);
        line.resize(0);
        line.append(QLatin1String("  ")).append(piece);
        sink(line);
        from = end + 1; // the line break that ends the last line opens no further line
    }
}

template <class Sink> void layOut(const ExportRecipe& recipe, Sink& sink)
{
    thread_local QString line;
    static const QString header = QString::fromLatin1(MealMasterWriter::HeaderLine);
    static const QString end = QString::fromLatin1(MealMasterWriter::EndLine);
    sink(header);
    sink(QStringView());
    line = QStringLiteral("      Title: ") + droppingTrailingBlanks(oneLine(recipe.title));
    sink(line);
    line = QStringLiteral(" Categories: ") + droppingTrailingBlanks(oneLine(recipe.categories));
    sink(line);
    // The import reads "Servings:" before "Yield:": a yield that holds that word goes under it.
    const QString yield = droppingTrailingBlanks(oneLine(recipe.yield));
    line = (yield.contains(QLatin1String("Servings:")) ? QStringLiteral("   Servings: ")
                                                       : QStringLiteral("      Yield: ")) +
           yield;
    sink(line);
    sink(QStringView());
    bool wroteIngredients = false;
    auto ingredientSink = [&](QStringView l) {
        wroteIngredients = true;
        sink(l);
    };
    addIngredients(ingredientSink, recipe.ingredients);
    if (wroteIngredients)
        sink(QStringView());
    addDirections(sink, recipe.directions);
    sink(end);
}

} // namespace

QString MealMasterWriter::unitCode(const QString& measure)
{
    if (measure.isEmpty())
        return {};
    // Called for every ingredient: the names as the import writes them are found by hash first, then
    // the same names in other cases.
    // The import's own table read backwards: where a name has two codes, the later (Meal-Master's own)
    // one stays.
    static const auto [exact, folded] = [] {
        QHash<QString, QString> asWritten, anyCase;
        for (const MealMasterParser::Unit& unit : MealMasterParser::units()) {
            const QString code = QString::fromUtf16(unit.code);
            asWritten.insert(unit.name, code);
            anyCase.insert(unit.name.toCaseFolded(), code);
        }
        return std::pair{asWritten, anyCase};
    }();
    if (const auto found = exact.constFind(measure); found != exact.constEnd())
        return *found;
    if (const auto found = folded.constFind(measure.toCaseFolded()); found != folded.constEnd())
        return *found;
    // A code the import's table does not hold, such as "C", is stored as it stands and read back so.
    if (measure.size() <= 2 && isCodeLetters(measure))
        return measure;
    return {};
}

QStringList MealMasterWriter::recipeLines(const ExportRecipe& recipe)
{
    QStringList lines;
    auto collect = [&lines](QStringView line) { lines << line.toString(); };
    layOut(recipe, collect);
    return lines;
}

void MealMasterWriter::write(const ExportRecipe& recipe, QByteArray& out)
{
    auto encode = [this, &out](QStringView line) {
        encoder_.append(line, out);
        out.append("\r\n", 2);
    };
    layOut(recipe, encode);
    out.append("\r\n", 2);
}

QByteArray MealMasterWriter::finish() const
{
    // A file whose every byte above 127 happens to form UTF-8 would be read as UTF-8: one byte after
    // the last recipe, where the import looks for nothing, keeps it Windows-1252.
    if (!encoder_.needsNonUtf8Mark())
        return {};
    return QByteArray(1, Windows1252Encoder::NonUtf8Mark) + QByteArrayLiteral("\r\n");
}

} // namespace cookbook
