#pragma once

#include "Windows1252Encoder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace cookbook {

struct ExportIngredient
{
    QString group; // the section heading; empty for the first, unnamed section
    QString quantity;
    QString measure; // the unit's name as the cook book stores it
    QString text;
};

struct ExportRecipe
{
    QString title;
    QString categories;
    QString yield;
    QString directions;                    // plain text, lines separated by any line break
    QVector<ExportIngredient> ingredients; // in the order they are read back
};

// Writes recipes in the Meal-Master layout that the import reads (MealMasterParser), so that a file
// written here and imported gives the recipes back: a header line, "Title:", "Categories:" and
// "Yield:" lines, the ingredients in the fixed columns (quantity in columns 1-7, the unit's code in
// 9-10, the text from 12 on) with a section heading wherever the group changes, the directions, and
// the end line "MMMMM". Two short ingredients share a line (the right one from column 42); a longer
// text gets a line of its own. Each line is checked with the import's own rules, and where a
// quantity or unit would not be read back as one (a quantity of words, a unit without a code) it
// goes in front of the ingredient's text instead.
class MealMasterWriter
{
public:
    static constexpr const char* HeaderLine = "MMMMM----- Recipe via Meal-Master";
    static constexpr const char* EndLine = "MMMMM";
    static constexpr int TextColumns = 28; // the text of an ingredient that shares its line

    // The unit code of a stored unit name (compared without regard to case), the reverse of the
    // import's table; a unit that is itself a code of one or two letters stays as it is; empty when
    // the unit has no code.
    static QString unitCode(const QString& measure);

    // The lines of one recipe, from the header line to the end line, without line ends.
    static QStringList recipeLines(const ExportRecipe& recipe);

    // Appends one recipe to `out` in Windows-1252 with carriage return and line feed after each line,
    // and a blank line after it.
    void write(const ExportRecipe& recipe, QByteArray& out);
    // What a file needs after its last recipe (see Windows1252Encoder::needsNonUtf8Mark()).
    QByteArray finish() const;

private:
    Windows1252Encoder encoder_;
};

} // namespace cookbook
