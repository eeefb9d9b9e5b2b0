/*
 * Tests the title-casing of recipe titles and the MealMaster layout rules with table-driven cases,
 * each row pairing an input with its expected result and naming its input when it fails. titleCase
 * decides where a word starts from the Windows-1252 code of the character before it, so
 * windows1252Code is also tested on its own.
 */
#include "TitleCase.h"
#include "MealMasterParser.h"

#include <gtest/gtest.h>

using namespace cookbook;

namespace {

// A capital follows a digit as well as punctuation, so "1ST" gives "1St". The rest of each word is
// lowered, accented letters included. A letter with no single-character counterpart, such as ß, is
// left as it is. An empty title comes back empty.
TEST(TitleCaseTest, WordsBeginAfterSeparatorsJudgedByTheirWindows1252Code)
{
    const struct
    {
        const char16_t* title;
        const char16_t* expected;
    } cases[] = {
        {u"QUICK TOMATO SOUP", u"Quick Tomato Soup"},
        {u"MOM'S APPLE PIE", u"Mom'S Apple Pie"}, // the apostrophe separates
        {u"3-BEAN SALAD", u"3-Bean Salad"},
        {u"1ST PRIZE CHILI", u"1St Prize Chili"},
        {u"`TIS THE SEASON", u"`tis The Season"}, // the grave accent is a letter
        {u"OLD_STYLE[HAM]", u"Old_Style[Ham]"},
        {u"\u00ABHOT\u00BB WINGS", u"\u00ABHot\u00BB Wings"},           // guillemets 171 and 187
        {u"SOUP\u2014THICK\u2122STYLE", u"Soup\u2014Thick\u2122Style"}, // em dash 151, trade mark 153
        {u"\u00C9CLAIRS \u00C0 LA CR\u00C8ME", u"\u00C9clairs \u00C0 La Cr\u00E8me"},
        {u"\u00FFES", u"\u0178es"},                   // y with diaeresis maps to a code of its own
        {u"STRA\u00DFE", u"Stra\u00DFe"},             // no one-to-one capital: stays
        {u"\u0150Z \u0150Z", u"\u0150z \u0150z"},     // outside Windows-1252: a letter
        {u"\u00C6BLE\u0152UF", u"\u00C6ble\u0153uf"}, // ligatures are letters
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleCase(QString::fromUtf16(c.title)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.title).toStdString();
}

// A character with a Windows-1252 byte gives that byte and any other gives -1. Code points in the
// encoding's undefined slots, such as U+0081 and U+009D, map to the byte of the same number.
// U+0080 gives -1 because byte 0x80 belongs to another character. Past U+00FF only the encoding's
// own characters, such as U+0178, get a code.
TEST(TitleCaseTest, Windows1252CodesIncludingTheUndefinedOnes)
{
    EXPECT_EQ(windows1252Code(U'A'), 65);
    EXPECT_EQ(windows1252Code(U'\u20AC'), 0x80);
    EXPECT_EQ(windows1252Code(U'\u0081'), 0x81);
    EXPECT_EQ(windows1252Code(U'\u009D'), 0x9D);
    EXPECT_EQ(windows1252Code(U'\u0080'), -1); // 0x80 is the euro sign
    EXPECT_EQ(windows1252Code(U'\u0178'), 0x9F);
    EXPECT_EQ(windows1252Code(U'\u00FF'), 0xFF);
    EXPECT_EQ(windows1252Code(U'\u0100'), -1);
    EXPECT_EQ(windows1252Code(U'\U0001F600'), -1);
}

// Codes are matched with their letter case, so "T" and "t" are different spoons. An unknown code,
// such as "C", "Ts", "zz" or the empty one, comes back unchanged.
TEST(MealMasterLayoutTest, UnitCodes)
{
    const struct
    {
        const char* code;
        const char* unit;
    } cases[] = {{"c", "Cup"},
                 {"C", "C"},
                 {"Ts", "Ts"},
                 {"cl", "Centiliter"},
                 {"", ""},
                 {"g", "Gram"},
                 {"T", "Tablespoon"},
                 {"t", "Teaspoon"},
                 {"x", "Per Serving"},
                 {"cc", "Cubic Centimeter"},
                 {"zz", "zz"}};
    for (const auto& c : cases)
        EXPECT_EQ(MealMasterParser::unitName(QString::fromLatin1(c.code)), QString::fromLatin1(c.unit))
            << c.code;
}

// The decision rests on layout: a quantity such as "1/2", "1-1/2" or one with a fraction
// character, then a unit code of at most two letters, or an indented hyphen continuation, or a
// bare quantity. A comma decimal, a longer unit, prose and marker or hyphen runs do not qualify.
TEST(MealMasterLayoutTest, IngredientLinesAreKnownByTheirLayout)
{
    const struct
    {
        const char16_t* line;
        bool ingredient;
    } cases[] = {
        {u"      1 cn Tomatoes", true},
        {u"    1/2 c  Cream", true},
        {u"  1-1/2 lb Beef", true},
        {u"     1\u00BD c  Milk", true},
        {u"           -finely chopped", true}, // a continuation: no quantity, no unit
        {u"      2", true},
        {u"  Heat the tomatoes.", false},
        {u"1. Preheat the oven.", false},
        {u"  350 degrees", false},
        {u"      1 cup Flour", false}, // a unit longer than two letters
        {u"     1,5 l  Water", false},
        {u"MMMMM", false},
        {u"-----", false},
        {u"           ", false}, // nothing but blanks
        {u" ", false},
        {u"1", false}, // shorter than two characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(MealMasterParser::isIngredientLine(QString::fromUtf16(c.line)), c.ingredient)
            << QString::fromUtf16(c.line).toStdString();
}

// sectionName drops the marker and every hyphen, even one inside a word. A line of ten hyphens is
// a header where nine are not, and the marker alone is not one.
TEST(MealMasterLayoutTest, SectionNamesLoseEveryHyphenAndMarker)
{
    EXPECT_EQ(MealMasterParser::sectionName(
                  "MMMMM---------------------------TOPPING------------------------------"),
              "TOPPING");
    EXPECT_EQ(MealMasterParser::sectionName("----------FOR THE STIR-FRY----------"), "FOR THE STIRFRY");
    EXPECT_TRUE(MealMasterParser::isSectionHeader(u"MMMMM-----SAUCE"));
    EXPECT_TRUE(MealMasterParser::isSectionHeader(u"----------"));
    EXPECT_FALSE(MealMasterParser::isSectionHeader(u"MMMMM"));
    EXPECT_FALSE(MealMasterParser::isSectionHeader(u"---------"));
}

} // namespace
