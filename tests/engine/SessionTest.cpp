/*
 * Checks that a Session keeps aliases and configuration parameters in memory and writes them to
 * its ini file only through saveConfigFile. A fresh Session on the same path therefore sees only
 * what was saved. Alias lookups ignore case, and adding an existing alias throws. Parameters can
 * be addressed by enum pairs or by their text path and name.
 */
#include "engine/Session.h"
#include "base/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dw;

TEST(SessionTest, AliasesAndParametersLastOnlyOnceSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("engine.ini");
    {
        // This session never saves, so the new Session at the next check finds no alias.
        Session s(path);
        EXPECT_FALSE(s.isAlias("dw"));
        s.addStandardAlias("dw", "/data/one/", "PARADOX");
        EXPECT_TRUE(s.isAlias("DW"));
        EXPECT_EQ(s.aliasDirectory("Dw"), "/data/one/");
        // "DW" differs from "dw" only in case, so it counts as a duplicate and is refused.
        EXPECT_THROW(s.addStandardAlias("DW", "/x/", "PARADOX"), Error);
        s.setConfigParameter(Session::SystemInit, Session::LocalShare, " false ");
        s.setConfigParameter(Session::StructureChecker, Session::DllPath, "/opt/checker");
    }
    EXPECT_FALSE(Session(path).isAlias("dw")); // never saved
    {
        Session s(path);
        s.addStandardAlias("dw", "/data/one/", "PARADOX");
        s.setConfigParameter(Session::SystemInit, Session::LocalShare, " false ");
        s.saveConfigFile();
        // After the first save, only PATH is changed. TYPE keeps its value, and a second save is
        // needed to store the change.
        s.modifyAlias("dw", {"PATH=/data/two/"});
        s.saveConfigFile();
    }
    Session s(path);
    EXPECT_EQ(s.aliasDirectory("dw"), "/data/two/");
    EXPECT_EQ(s.aliasParameter("dw", "TYPE"), "PARADOX");
    // The text path and name reach the same entry as the SystemInit/LocalShare pair, and the value
    // keeps its surrounding spaces.
    EXPECT_EQ(s.configParameter("\\system\\init", "local share"), " false ");
    EXPECT_TRUE(s.hasConfigParameter(Session::SystemInit, Session::LocalShare));
    // DllPath was set only in the unsaved first session, so it was never stored.
    EXPECT_FALSE(s.hasConfigParameter(Session::StructureChecker, Session::DllPath));
    EXPECT_THROW(s.aliasDirectory("nope"), Error);
}
