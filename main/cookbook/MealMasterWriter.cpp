#include "MealMasterWriter.h"

#include "MealMasterParser.h"

#include <QHash>

#include <algorithm>

namespace cookbook {

namespace {

constexpr int QuantityColumns = 7;
constexpr int RightColumn = 41;  // where the right ingredient of a shared line begins (from 0)
constexpr int HeadingWidth = 77; // of a section heading line

// The codes of the import's unit table, one per unit name; where a name has two codes, the one that
// Meal-Master itself writes.
struct UnitCode
{
    const char* name;
    const char* code;
};
constexpr UnitCode UnitCodes[] = {
    {"Small", "sm"},       {"Medium", "md"},
    {"Large", "lg"},       {"Can", "cn"},
    {"Package", "pk"},     {"Pinch", "pn"},
    {"Drop", "dr"},        {"Dash", "ds"},
    {"Carton", "ct"},      {"Bunch", "bn"},
    {"Slice", "sl"},       {"Each", "ea"},
    {"Teaspoon", "ts"},    {"Tablespoon", "tb"},
    {"Fluid Ounce", "fl"}, {"Pint", "pt"},
    {"Quart", "qt"},       {"Gallon", "ga"},
    {"Ounce", "oz"},       {"Pound", "lb"},
    {"Milliliter", "ml"},  {"Cubic Centimeter", "cc"},
    {"Centiliter", "cl"},  {"Deciliter", "dl"},
    {"Milligram", "mg"},   {"Centigram", "cg"},
    {"Decigram", "dg"},    {"Gram", "g"},
    {"Kilogram", "kg"},    {"Cup", "c"},
    {"Per Serving", "x"},  {"Liter", "l"},
};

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

// One ingredient laid out: the quantity in 7 columns, the unit code in 2, and the text.
struct Cells
{
    QString quantity;
    QString unit;
    QString text;

    // Columns 1 to 11 and the text, the line at least `width` characters long.
    QString line(qsizetype width = 0) const
    {
        QString out;
        out.reserve(std::max<qsizetype>(width, 11 + text.size()));
        out.append(quantity).append(QLatin1Char(' ')).append(unit).append(QLatin1Char(' ')).append(text);
        if (out.size() < width)
            out.append(QString(width - out.size(), QLatin1Char(' ')));
        return out;
    }
};

Cells cellsOf(const ExportIngredient& ingredient)
{
    Cells cells;
    QStringList inFront; // what the columns cannot hold goes in front of the text
    const QString quantity = droppingTrailingBlanks(oneLine(ingredient.quantity));
    // The import keeps three blanks in front of the quantity columns: such a quantity goes back into
    // its columns as it stood, any other is set flush right.
    if (quantity.startsWith(QLatin1String("   ")) && quantity.size() - 3 <= QuantityColumns &&
        isQuantity(quantity)) {
        cells.quantity = quantity.mid(3).leftJustified(QuantityColumns);
    } else if (const QString trimmed = quantity.trimmed();
               trimmed.size() <= QuantityColumns && isQuantity(trimmed)) {
        cells.quantity = trimmed.rightJustified(QuantityColumns);
    } else {
        cells.quantity = QString(QuantityColumns, QLatin1Char(' '));
        inFront << quantity.trimmed();
    }
    const QString measure = oneLine(ingredient.measure).trimmed();
    const QString code = MealMasterWriter::unitCode(measure);
    if (measure.isEmpty() || !code.isEmpty()) {
        cells.unit = code.leftJustified(2);
    } else {
        cells.unit = QStringLiteral("  ");
        inFront << measure;
    }
    cells.text = droppingTrailingBlanks(oneLine(ingredient.text));
    if (!inFront.isEmpty()) {
        inFront << cells.text;
        cells.text = droppingTrailingBlanks(inFront.join(QLatin1Char(' ')));
    }
    return cells;
}

bool isEmpty(const Cells& cells)
{
    return cells.quantity.trimmed().isEmpty() && cells.unit.trimmed().isEmpty() &&
           cells.text.trimmed().isEmpty();
}

// A line of one ingredient that the import reads as exactly that: a quantity or unit that would make
// it something else goes in front of the text, and a long text that would pass for a second
// ingredient from column 42 loses one of the two blanks that make it look so.
QString singleLine(Cells cells)
{
    QString line = cells.line();
    if (!MealMasterParser::isIngredientLine(line)) {
        cells.text = droppingTrailingBlanks((cells.quantity.trimmed() + QLatin1Char(' ') +
                                             cells.unit.trimmed() + QLatin1Char(' ') + cells.text)
                                                .trimmed());
        cells.quantity = QString(QuantityColumns, QLatin1Char(' '));
        cells.unit = QStringLiteral("  ");
        line = cells.line();
    }
    while (MealMasterParser::isTwoColumnLine(line))
        line.remove(RightColumn - 2, 1);
    return line;
}

void addHeading(QStringList& lines, const QString& group)
{
    // The import drops every hyphen and "MMMMM" of a heading line; what is left is the group.
    QString name = group;
    name.remove(QLatin1Char('-'));
    QString line = QStringLiteral("MMMMM-----");
    const qsizetype fill = std::max<qsizetype>(5, HeadingWidth - line.size() - name.size());
    line += QString(fill / 2, QLatin1Char('-')) + name + QString(fill - fill / 2, QLatin1Char('-'));
    lines << line;
}

void addIngredients(QStringList& lines, const QVector<ExportIngredient>& ingredients)
{
    QString group;
    bool first = true;
    for (qsizetype i = 0; i < ingredients.size(); ++i) {
        const Cells left = cellsOf(ingredients[i]);
        if (isEmpty(left))
            continue; // nothing the import could read back
        const QString leftGroup = droppingTrailingBlanks(oneLine(ingredients[i].group));
        if (leftGroup != group) {
            if (!first)
                lines << QString();
            addHeading(lines, leftGroup);
            group = leftGroup;
        }
        first = false;
        // Two short ingredients of one section share a line, as Meal-Master writes them.
        if (i + 1 < ingredients.size() && left.text.size() <= MealMasterWriter::TextColumns &&
            droppingTrailingBlanks(oneLine(ingredients[i + 1].group)) == group) {
            const Cells right = cellsOf(ingredients[i + 1]);
            if (!isEmpty(right) && right.text.size() <= MealMasterWriter::TextColumns) {
                const QString line = left.line(RightColumn) + right.line();
                if (MealMasterParser::isIngredientLine(line) && MealMasterParser::isTwoColumnLine(line)) {
                    lines << line;
                    ++i;
                    continue;
                }
            }
        }
        lines << singleLine(left);
    }
}

// The directions, each line behind two blanks: the import takes up to two blanks off a line, so a
// line keeps its own leading blanks, and no line of them can pass for the recipe's end line.
void addDirections(QStringList& lines, const QString& directions)
{
    QString text = Windows1252Encoder::nearestText(directions);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\u2028' || c == u'\u2029')
            c = u'\n';
        else if (c.unicode() < 0x20 && c != u'\n' && c != u'\t')
            c = u' ';
    }
    if (text.isEmpty())
        return;
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        paragraphs.removeLast(); // the line break that ends the last line opens no further line
    for (const QString& line : std::as_const(paragraphs))
        lines << QStringLiteral("  ") + line;
}

} // namespace

QString MealMasterWriter::unitCode(const QString& measure)
{
    // Called for every ingredient: the names as the import writes them are found by hash first.
    static const QHash<QString, QString> exact = [] {
        QHash<QString, QString> codes;
        for (const UnitCode& unit : UnitCodes)
            codes.insert(QString::fromLatin1(unit.name), QString::fromLatin1(unit.code));
        return codes;
    }();
    if (const auto found = exact.constFind(measure); found != exact.constEnd())
        return *found;
    for (const UnitCode& unit : UnitCodes)
        if (measure.compare(QLatin1String(unit.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(unit.code);
    // A code the import's table does not hold, such as "C", is stored as it stands and read back so.
    if (measure.size() <= 2 && isCodeLetters(measure))
        return measure;
    return {};
}

QStringList MealMasterWriter::recipeLines(const ExportRecipe& recipe)
{
    QStringList lines;
    lines << QString::fromLatin1(HeaderLine) << QString();
    lines << QStringLiteral("      Title: ") + droppingTrailingBlanks(oneLine(recipe.title));
    lines << QStringLiteral(" Categories: ") + droppingTrailingBlanks(oneLine(recipe.categories));
    // The import reads "Servings:" before "Yield:": a yield that holds that word goes under it.
    const QString yield = droppingTrailingBlanks(oneLine(recipe.yield));
    lines << (yield.contains(QLatin1String("Servings:")) ? QStringLiteral("   Servings: ")
                                                         : QStringLiteral("      Yield: ")) +
                 yield;
    lines << QString();
    addIngredients(lines, recipe.ingredients);
    if (lines.last().size() > 0)
        lines << QString();
    addDirections(lines, recipe.directions);
    lines << QString::fromLatin1(EndLine);
    return lines;
}

void MealMasterWriter::write(const ExportRecipe& recipe, QByteArray& out)
{
    for (const QString& line : recipeLines(recipe)) {
        encoder_.append(line, out);
        out.append("\r\n", 2);
    }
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
