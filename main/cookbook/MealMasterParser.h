#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <span>

namespace cookbook {

class LineSource;

struct ParsedIngredient
{
    QString group;    // the section heading in force, empty before the first
    QString quantity; // three blanks and the quantity columns
    QString measure;  // the unit code, translated to the unit's name where it is known
    QString text;
};

struct ParsedRecipe
{
    QString title; // title-cased
    QString categories;
    QString yield;
    QString directions; // each line followed by a carriage return and a line feed
    QVector<ParsedIngredient> ingredients;
    qint64 titleLine = 0; // the file's line, counted from 1, that holds "Title:"
    // Beyond what one recipe can hold (ingredients or directions): read no further than the limit.
    bool tooLarge = false;
};

// Reads recipes in the Meal-Master layout from a source of lines, one recipe at a time.
//
// A recipe begins at a line holding "Title:"; the next two lines give the categories and the yield
// (or servings). After lines shorter than two characters come the ingredients, in any number of
// sections: ingredient lines are known by their layout (a quantity of digits and fractions in columns
// 1-7, a unit code of letters in columns 9-10, blanks in columns 8 and 11), section headings by ten
// leading hyphens or "MMMMM-----". A line holds a second ingredient from column 42 on only when
// columns 40-41 are blank and that part has the same layout. The directions run from the first other
// line up to the recipe's end line ("-----" or "MMMMM") or the end of the input.
class MealMasterParser
{
public:
    // Limits that keep one recipe of a damaged file from filling the memory.
    static constexpr int MaxIngredients = 9998; // the data module renumbers ingredient 9999
    static constexpr qsizetype MaxDirectionChars = 1'000'000;

    explicit MealMasterParser(LineSource& source) : source_(source) {}

    // The next recipe; false when the input holds no further "Title:" line. Throws what the line
    // source throws.
    bool next(ParsedRecipe& recipe);
    qint64 linesRead() const { return lines_; }

    // Told the number of lines read now and then (every few hundred lines) while reading.
    void setLinesObserver(std::function<void(qint64)> observer) { observer_ = std::move(observer); }

    static bool isEndLine(QStringView line);
    static bool isSectionHeader(QStringView line);
    static bool isIngredientLine(QStringView line);
    static bool isTwoColumnLine(QStringView line);
    static QString unitName(QStringView code);
    // The unit table: a file's one- or two-letter code and the name stored for it. A name with two
    // codes lists the one Meal-Master itself writes last.
    struct Unit
    {
        const char16_t* code;
        QString name;
    };
    static std::span<const Unit> units();
    static QString sectionName(const QString& line);

private:
    bool advance();
    void skipShortLines();
    void readIngredients(ParsedRecipe& recipe);
    void addIngredients(ParsedRecipe& recipe, const QString& group);
    void readDirections(ParsedRecipe& recipe);

    LineSource& source_;
    std::function<void(qint64)> observer_;
    QString line_;
    bool have_ = false;
    bool started_ = false;
    qint64 lines_ = 0;
};

} // namespace cookbook
