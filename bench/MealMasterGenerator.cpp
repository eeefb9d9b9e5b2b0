/*
 * Writes a synthetic Meal-Master recipe file for the benchmarks. Each recipe has a header, title,
 * category, yield, eight ingredient lines (two of them holding two ingredients), a sauce
 * subheading in every second recipe, and fixed directions. All choices come from a small seeded
 * generator, so one seed always gives the same file. The function returns the number of
 * ingredients written and ends the process if the file cannot be opened.
 */
#include "MealMasterGenerator.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const Words[] = {"TOMATO", "CHICKEN", "BARLEY", "LEMON", "GARLIC",        "CHEESE",
                             "APPLE",  "BEEF",    "SPICY",  "QUICK", "OLD-FASHIONED", "MOM'S",
                             "SUMMER", "WINTER",  "BAKED",  "STEW"};
const char* const Categories[] = {"Soups, Quick",  "Main dish, Beef",    "Desserts",
                                  "Breads, Yeast", "Salads, Vegetables", "Vegetable soup, Italian",
                                  "Beverages",     "Appetizers"};
// Every unit is two characters and every quantity seven, so the ingredient text of each line
// starts at the same column.
const char* const Units[] = {"c ", "t ", "T ", "tb", "ts", "oz", "lb", "cn", "pk", "ea", "g ", "ml", "  "};
const char* const Quantities[] = {"      1", "    1/2", "      2", "  1 1/2",
                                  "    1/4", "      3", "       "};
const char* const Ingredients[] = {"Tomatoes, crushed",     "Water",     "Butter",       "Salt",
                                   "Onion, finely chopped", "Flour",     "Sugar",        "Milk",
                                   "Garlic cloves, minced", "Olive oil", "Black pepper", "Eggs, beaten",
                                   "Chicken stock, hot",    "Parsley",   "Lemon juice",  "Cheddar, grated"};

// Linear congruential generator. The low eight bits, whose periods are shortest with a
// power-of-two modulus, are dropped before reducing to `bound`.
struct Random
{
    quint32 state;
    quint32 next(quint32 bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

} // namespace

qint64 writeMealMasterFile(const QString& path, int recipes, int seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    Random random{quint32(seed)};
    QByteArray out;
    char line[256];
    qint64 ingredients = 0;
    // Writes at most 39 characters plus the terminator. The longest choice is 7 + 1 + 2 + 1 + 21 =
    // 32 characters, so nothing is cut, and the return value is the written length.
    auto ingredient = [&](char* at) {
        return std::snprintf(at, 40, "%s %s %s", Quantities[random.next(7)], Units[random.next(13)],
                             Ingredients[random.next(16)]);
    };
    for (int r = 0; r < recipes; ++r) {
        out += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n \r\n";
        std::snprintf(line, sizeof line, "      Title: %s %s NUMBER %d\r\n", Words[random.next(16)],
                      Words[random.next(16)], r + 1);
        out += line;
        std::snprintf(line, sizeof line, " Categories: %s\r\n", Categories[random.next(8)]);
        out += line;
        std::snprintf(line, sizeof line, "      Yield: %u servings\r\n \r\n", 2 + random.next(6));
        out += line;
        for (int i = 0; i < 8; ++i) {
            // In odd-numbered passes (the 2nd, 4th and later recipes), the sauce subheading comes
            // before the sixth ingredient line.
            if (r % 2 == 1 && i == 5)
                out += "MMMMM--------------------------FOR THE SAUCE--------------------------\r\n";
            int length = ingredient(line);
            // Pads to offset 41 and writes the second ingredient there. Each recipe therefore
            // counts 8 + 2 = 10 ingredients, so 1,000 recipes return 10,000.
            if (i == 0 || i == 3) { // two ingredients on the line, the second from column 42
                while (length < 41)
                    line[length++] = ' ';
                ingredient(line + 41);
                ++ingredients;
            }
            out += line;
            out += "\r\n";
            ++ingredients;
        }
        out += " \r\n  Heat the oven and butter a dish. Put the first four ingredients in a pan\r\n"
               "  and bring them to a simmer, stirring now and then.\r\n"
               "  Add the rest, season to taste and bake for forty minutes.\r\n"
               "  Serve hot.\r\n \r\nMMMMM\r\n \r\n";
        // Flushes once the buffer passes 1 MiB, so memory stays bounded however many recipes are
        // asked for.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    return ingredients;
}
