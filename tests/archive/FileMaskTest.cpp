/*
 * Checks the archive's name rules. A table of name, mask and expected result is run through
 * dw::matchesMask. dw::entryNameProblem must return an empty text for a bare file name and a
 * non-empty one for anything else. dw::entryFileName must reduce a path to its last part.
 */
#include "archive/FileMask.h"
#include "archive/EntryName.h"

#include <gtest/gtest.h>

namespace {

// One row of the mask table: the file name, the mask, and whether the mask must take it.
struct MaskCase
{
    const char* name;
    const char* mask;
    bool matches;
};

TEST(FileMaskTest, MatchesWithoutRegardToCase)
{
    // The rows pin the rules by example. "addr.*" refuses "Addrcard.db" because without a star the
    // part before the dot must be exactly "addr". "account.*" refuses "account", which has no dot.
    // "?.?" takes "a.b" but not "ab.b".
    const MaskCase cases[] = {
        {"ARTIST.DB", "Artist.*", true},
        {"artist.DB", "artist.*", true},
        {"Addr.DB", "addr*.*", true},
        {"Addrcard.db", "addr*.*", true},
        {"Addrcard.db", "addr.*", false},
        {"cbook.DB", "cbook*.*", true},
        {"Cbooki.db", "cbook*.*", true},
        {"HomeInvPic.db", "homeinv*.*", true},
        {"Homeinv.DB-journal", "homeinv*.*", true},
        {"Homeinv.DB-journal", "*-journal", true},
        {"Homeinv.DB", "*-journal", false},
        {"MRBase.db", "MR*.*", true},
        {"mrmeds.DB", "MR*.*", true},
        {"Music.db", "MR*.*", false},
        {"rbJoin.db", "rbJoin.*", true},
        {"RBFOLDER.DB", "RBFolder.*", true},
        {"veh.db", "veh*.*", true},
        {"account", "account.*", false},
        {"account.db.bak", "account.*", true},
        {"myaccount.db", "account.*", false},
        {"a.b", "?.?", true},
        {"ab.b", "?.?", false},
        {"dwell.ini", "*.*", true},
        {"DWELL", "*.*", false},
    };
    // The streamed name and mask show which row failed.
    for (const MaskCase& c : cases)
        EXPECT_EQ(dw::matchesMask(QString::fromLatin1(c.name), QString::fromLatin1(c.mask)), c.matches)
            << c.name << " against " << c.mask;
}

TEST(EntryNameTest, BareFileNamesPass)
{
    // Leading dots and blanks still make a single bare component, so ".hidden" and "..x.db" pass.
    for (const char* name : {"Homeinv.DB", "x.db", ".hidden", "name with blanks.db", "..x.db"})
        EXPECT_TRUE(dw::entryNameProblem(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST(EntryNameTest, AnythingElseIsRefused)
{
    // Refused: parent steps, absolute and UNC paths, subfolders, drive letters with or without a
    // backslash, a trailing slash, a tab, the empty name, "." and "..".
    for (const char* name : {"../x.db", "/tmp/x.db", "sub/x.db", "C:\\x.db", "..\\x.db", "C:x.db", "", ".",
                             "..", "dir/", "a\tb.db", "\\\\server\\share\\x.db"})
        EXPECT_FALSE(dw::entryNameProblem(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST(EntryNameTest, MasksAreMatchedAgainstTheLastPart)
{
    // Both slash and backslash count as separators.
    EXPECT_EQ(dw::entryFileName(QStringLiteral("../x.db")), QStringLiteral("x.db"));
    EXPECT_EQ(dw::entryFileName(QStringLiteral("C:\\dir\\x.db")), QStringLiteral("x.db"));
    EXPECT_EQ(dw::entryFileName(QStringLiteral("x.db")), QStringLiteral("x.db"));
}

} // namespace
