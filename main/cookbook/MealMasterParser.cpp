/*
 * Turns lines from a LineSource into ParsedRecipe values. next skips to a line holding "Title:",
 * reads the title, categories and yield from that line and the next two at fixed offsets behind
 * their labels, and then hands over to readIngredients and readDirections. Every line is fetched
 * through advance, which counts lines and calls the observer every 512th line. The current line
 * (line_, have_) carries over between calls, so each next resumes where the previous recipe
 * stopped. The static predicates and the unit table are public; MealMasterWriter uses them to lay
 * out lines that read back the same way.
 */
#include "MealMasterParser.h"

#include "MealMasterFile.h"
#include "TitleCase.h"

#include <QHash>

namespace cookbook {

namespace {

constexpr int ObserveEveryLines = 512;

QString droppingTrailingBlanks(QStringView text)
{
    qsizetype size = text.size();
    while (size > 0 && text[size - 1] == u' ')
        --size;
    return text.left(size).toString();
}

// The columns [from, from + count) of a line, counted from 0; characters beyond its end are absent.
QStringView columns(QStringView line, qsizetype from, qsizetype count = -1)
{
    // Example: for "abc", columns(line, 1, 7) is "bc". A start past the end gives an empty view.
    if (from >= line.size())
        return {};
    return count < 0 ? line.mid(from) : line.mid(from, std::min(count, line.size() - from));
}

// The rest of a header line from `from`, trailing blanks dropped, cut to the field's width.
QString headerValue(QStringView line, qsizetype from, qsizetype width)
{
    // Blanks are dropped before the cut and again after it, because the cut can end on a blank.
    return droppingTrailingBlanks(QStringView(droppingTrailingBlanks(columns(line, from))).left(width));
}

bool isQuantityCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u' ' || c == u'/' || c == u'.' || c == u'-' || c == u'\u00BC' ||
           c == u'\u00BD' || c == u'\u00BE';
}

bool isUnitCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ';
}

// The layout of one ingredient: padded with blanks to 11 characters, columns 1-7 a quantity,
// column 8 blank, columns 9-10 a unit code, column 11 blank; and something that is not blank.
bool hasIngredientLayout(QStringView text)
{
    // Positions past the end read as blanks, so a short line still fits the layout. The final loop
    // checks the whole text, so a line of blanks fails.
    auto at = [&](qsizetype i) { return i < text.size() ? text[i] : QChar(u' '); };
    for (qsizetype i = 0; i < 7; ++i)
        if (!isQuantityCharacter(at(i)))
            return false;
    if (at(7) != u' ' || !isUnitCharacter(at(8)) || !isUnitCharacter(at(9)) || at(10) != u' ')
        return false;
    for (QChar c : text)
        if (c != u' ')
            return true;
    return false;
}

ParsedIngredient ingredient(QStringView line, qsizetype quantityAt, qsizetype unitAt, QStringView text,
                            const QString& group)
{
    ParsedIngredient out;
    out.group = group;
    // Only trailing blanks go, so the quantity keeps its column alignment behind the three added
    // blanks. "  1/2  " becomes "     1/2".
    QStringView quantity = columns(line, quantityAt, 7);
    while (!quantity.isEmpty() && quantity.back() == u' ')
        quantity.chop(1);
    if (!quantity.isEmpty()) {
        out.quantity.reserve(3 + quantity.size());
        out.quantity.append(QLatin1String("   ")).append(quantity);
    }
    QStringView unit = columns(line, unitAt, 2);
    while (!unit.isEmpty() && unit.back() == u' ')
        unit.chop(1);
    // A one-letter code stored as "c " becomes "c" and so "Cup".
    out.measure = MealMasterParser::unitName(unit);
    out.text = droppingTrailingBlanks(text);
    return out;
}

} // namespace

bool MealMasterParser::isEndLine(QStringView line)
{
    // Section headings also begin with five hyphens, so readDirections stops at one too.
    return line.startsWith(u"-----") || line.startsWith(u"MMMMM");
}

bool MealMasterParser::isSectionHeader(QStringView line)
{
    return line.startsWith(u"----------") || line.startsWith(u"MMMMM-----");
}

bool MealMasterParser::isIngredientLine(QStringView line)
{
    // Lines shorter than two characters are separators, left to skipShortLines.
    return line.size() >= 2 && !isEndLine(line) && hasIngredientLayout(line);
}

bool MealMasterParser::isTwoColumnLine(QStringView line)
{
    // Index 41 from 0 is the 42nd column; the line must reach past it.
    return line.size() > 41 && line[39] == u' ' && line[40] == u' ' && hasIngredientLayout(line.mid(41));
}

std::span<const MealMasterParser::Unit> MealMasterParser::units()
{
    static const Unit table[] = {
        {u"c", QStringLiteral("Cup")},          {u"t", QStringLiteral("Teaspoon")},
        {u"T", QStringLiteral("Tablespoon")},   {u"x", QStringLiteral("Per Serving")},
        {u"l", QStringLiteral("Liter")},        {u"g", QStringLiteral("Gram")},
        {u"sm", QStringLiteral("Small")},       {u"md", QStringLiteral("Medium")},
        {u"lg", QStringLiteral("Large")},       {u"cn", QStringLiteral("Can")},
        {u"pk", QStringLiteral("Package")},     {u"pn", QStringLiteral("Pinch")},
        {u"dr", QStringLiteral("Drop")},        {u"ds", QStringLiteral("Dash")},
        {u"ct", QStringLiteral("Carton")},      {u"bn", QStringLiteral("Bunch")},
        {u"sl", QStringLiteral("Slice")},       {u"ea", QStringLiteral("Each")},
        {u"ts", QStringLiteral("Teaspoon")},    {u"tb", QStringLiteral("Tablespoon")},
        {u"fl", QStringLiteral("Fluid Ounce")}, {u"pt", QStringLiteral("Pint")},
        {u"qt", QStringLiteral("Quart")},       {u"ga", QStringLiteral("Gallon")},
        {u"oz", QStringLiteral("Ounce")},       {u"lb", QStringLiteral("Pound")},
        {u"ml", QStringLiteral("Milliliter")},  {u"cc", QStringLiteral("Cubic Centimeter")},
        {u"cl", QStringLiteral("Centiliter")},  {u"dl", QStringLiteral("Deciliter")},
        {u"mg", QStringLiteral("Milligram")},   {u"cg", QStringLiteral("Centigram")},
        {u"dg", QStringLiteral("Decigram")},    {u"kg", QStringLiteral("Kilogram")},
    };
    // unitName returns the first match, and lookup is case-sensitive ("t" Teaspoon, "T"
    // Tablespoon). The writer builds its reverse map in this order, so for a name with two codes
    // the later code wins.
    return table;
}

QString MealMasterParser::unitName(QStringView code)
{
    // Looked up once per ingredient: a short list compared in place, without hashing.
    if (code.size() == 1 || code.size() == 2)
        for (const Unit& unit : units())
            if (QStringView(unit.code) == code)
                return unit.name;
    // Unknown codes, and codes that are empty or longer than two characters, come back unchanged.
    return code.toString();
}

QString MealMasterParser::sectionName(const QString& line)
{
    // Hyphens and "MMMMM" are removed anywhere in the line, and leading blanks stay: "---- SAUCE
    // ----" gives " SAUCE".
    QString name = line;
    name.remove(u'-');
    name.remove(QStringLiteral("MMMMM"));
    return droppingTrailingBlanks(name);
}

bool MealMasterParser::advance()
{
    have_ = source_.readLine(line_);
    if (!have_) {
        // Clearing line_ makes every predicate see an empty line once the input is exhausted.
        line_.clear();
        return false;
    }
    ++lines_;
    // lines_ counts the lines given out, so it is also the number of the current line, from 1.
    if (observer_ && lines_ % ObserveEveryLines == 0)
        observer_(lines_);
    return true;
}

void MealMasterParser::skipShortLines()
{
    while (have_ && line_.size() < 2)
        advance();
}

bool MealMasterParser::next(ParsedRecipe& recipe)
{
    // Only the first call reads a line here. Later calls start on the line where the previous
    // recipe stopped (usually its end line), which the Title search passes over.
    if (!started_) {
        started_ = true;
        advance();
    }
    while (have_ && !line_.contains(u"Title:"))
        advance();
    if (!have_)
        return false;

    // The ingredient list keeps its storage from recipe to recipe.
    recipe.ingredients.clear();
    recipe.categories.clear();
    recipe.yield.clear();
    recipe.directions.clear();
    recipe.tooLarge = false;
    recipe.titleLine = lines_;
    // The +7 skips "Title:" and the character after it. For "      Title: Apple Pie" the value
    // starts at 13 and gives "Apple Pie", cut to 70 characters.
    recipe.title = titleCase(headerValue(line_, line_.indexOf(u"Title:") + 7, 70));
    advance();
    const qsizetype categories = line_.indexOf(u"Categories:");
    // Without the label, the value is taken from column 11 on.
    recipe.categories = headerValue(line_, categories >= 0 ? categories + 12 : 11, 70);
    advance();
    // "Servings:" is preferred; with neither label, yield stays empty.
    if (const qsizetype servings = line_.indexOf(u"Servings:"); servings >= 0)
        recipe.yield = headerValue(line_, servings + 10, 40);
    else if (const qsizetype yield = line_.indexOf(u"Yield:"); yield >= 0)
        recipe.yield = headerValue(line_, yield + 7, 40);
    advance();
    skipShortLines();
    readIngredients(recipe);
    // A recipe cut short gets no directions. Its remaining lines are passed over by the next
    // call's search for "Title:".
    if (!recipe.tooLarge)
        readDirections(recipe);
    return true;
}

void MealMasterParser::readIngredients(ParsedRecipe& recipe)
{
    QString group;
    while (have_) {
        // A heading with no ingredients after it is allowed; the loop then skips short lines and
        // tests the next line again.
        if (isSectionHeader(line_)) {
            group = sectionName(line_);
            advance();
        } else if (!isIngredientLine(line_)) {
            // The first line that is neither a heading nor an ingredient starts the directions.
            return;
        }
        while (have_ && isIngredientLine(line_)) {
            addIngredients(recipe, group);
            if (recipe.tooLarge)
                return;
            advance();
        }
        skipShortLines();
    }
}

void MealMasterParser::addIngredients(ParsedRecipe& recipe, const QString& group)
{
    const QStringView line(line_);
    const bool twoColumns = isTwoColumnLine(line);
    recipe.ingredients.append(
        ingredient(line, 0, 8, twoColumns ? columns(line, 11, 28) : columns(line, 11), group));
    if (twoColumns)
        recipe.ingredients.append(ingredient(line, 41, 49, columns(line, 52), group));
    // The count is checked after each line, so it can exceed the limit by at most two. It is
    // trimmed back to exactly MaxIngredients.
    if (recipe.ingredients.size() > MaxIngredients) {
        recipe.ingredients.resize(MaxIngredients);
        recipe.tooLarge = true;
    }
}

void MealMasterParser::readDirections(ParsedRecipe& recipe)
{
    QString& directions = recipe.directions;
    while (have_ && !isEndLine(line_)) {
        QStringView line(line_);
        // Up to two leading blanks are removed, matching the two-blank indent the writer puts
        // before each line.
        for (int i = 0; i < 2 && line.startsWith(u' '); ++i)
            line = line.mid(1);
        // The +2 is for the CRLF. The line that would exceed the limit is not added, and the
        // directions read so far stay.
        if (directions.size() + line.size() + 2 > MaxDirectionChars) {
            recipe.tooLarge = true;
            return;
        }
        directions += line;
        directions += QStringLiteral("\r\n");
        advance();
    }
}

} // namespace cookbook
