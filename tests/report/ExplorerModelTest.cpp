/*
 * Checks ReportExplorerModel's rules over an in-memory store. Names must be unique per folder,
 * ignoring case and surrounding spaces. Deleted reports wait in the recycle bin until removed for
 * good. Folders are deleted only when empty, and moves refuse clashes or missing folders. Each
 * broken rule throws dw::Error.
 */
#include "report/design/ReportExplorerModel.h"

#include "base/Error.h"

#include <gtest/gtest.h>

using namespace dw::report;

namespace {

// Collects the names in list order, so a folder's contents can be compared as one list.
QStringList names(const QList<StoredItem>& items)
{
    QStringList out;
    for (const StoredItem& i : items)
        out.append(i.name);
    return out;
}

struct ExplorerModelTest : ::testing::Test
{
    MemoryReportStore store;
    // Declared after store, so store is constructed first; tests also reach into the store
    // directly.
    ReportExplorerModel model{store};
};

TEST_F(ExplorerModelTest, NamesAreUniqueWithinAFolderWithoutRegardToCase)
{
    const qint64 mine = model.createFolder(0, QStringLiteral("Mine"));
    const qint64 a = model.createReport(0, QStringLiteral("Inventory"), "{}");
    model.createReport(mine, QStringLiteral("inventory"), "{}"); // another folder: allowed
    EXPECT_THROW(model.createReport(0, QStringLiteral("INVENTORY"), "{}"), dw::Error);
    EXPECT_THROW(model.createFolder(0, QStringLiteral("mine")), dw::Error);
    const qint64 b = model.createReport(0, QStringLiteral("Books"), "{}");
    try {
        // Surrounding spaces are trimmed before the check, and the message quotes the trimmed
        // name.
        model.renameReport(b, QStringLiteral(" inventory "));
        FAIL() << "a clashing rename was accepted";
    } catch (const dw::Error& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("There is already a report named \"inventory\" in \"Reports\"."));
    }
    // A report may take its own name in other letters without clashing with itself.
    model.renameReport(a, QStringLiteral("INVENTORY")); // its own name in other letters
    EXPECT_EQ(names(model.reports(0)), QStringList({"Books", "INVENTORY"}));
    // Blank names and names of 61 characters are refused.
    EXPECT_THROW(model.renameReport(a, QStringLiteral("   ")), dw::Error);
    EXPECT_THROW(model.renameReport(a, QString(61, QLatin1Char('x'))), dw::Error);
    // freeReportName appends a number to a taken name.
    EXPECT_EQ(model.freeReportName(0, QStringLiteral("Books")), QStringLiteral("Books 2"));
}

TEST_F(ExplorerModelTest, DeletedReportsGoToTheRecycleBinAndComeBack)
{
    const qint64 folder = model.createFolder(0, QStringLiteral("Old"));
    const qint64 id = model.createReport(folder, QStringLiteral("Coupons"), "{}");
    const QDateTime when(QDate(2026, 3, 1), QTime(10, 0));
    model.deleteReport(id, when);
    EXPECT_TRUE(model.reports(folder).isEmpty());
    ASSERT_EQ(model.recycleBin().size(), 1);
    EXPECT_EQ(model.recycleBin()[0].deleted, when);
    // Its name is free meanwhile; restoring then clashes and says so.
    const qint64 other = model.createReport(folder, QStringLiteral("coupons"), "{}");
    // Restoring throws while coupons holds the name; once that report is removed for good the
    // restore succeeds and clears the deleted time.
    EXPECT_THROW(model.restoreReport(id), dw::Error);
    model.removeForGood(other);
    model.restoreReport(id);
    EXPECT_EQ(names(model.reports(folder)), QStringList({"Coupons"}));
    EXPECT_FALSE(model.report(id)->deleted.isValid());
    // A report whose folder is gone comes back to the root.
    model.deleteReport(id, when);
    EXPECT_THROW(model.deleteFolder(folder), dw::Error); // the bin's report still counts
    // Removing the folder straight from the store, beneath the model, makes the next restore fall
    // back to the root.
    store.removeFolder(folder);
    model.restoreReport(id);
    EXPECT_EQ(model.report(id)->folderId, 0);
    model.deleteReport(id, when);
    // removeForGood empties both the bin and the store.
    model.removeForGood(id);
    EXPECT_TRUE(model.recycleBin().isEmpty());
    EXPECT_TRUE(store.items().isEmpty());
}

TEST_F(ExplorerModelTest, FoldersAreDeletedOnlyWhenEmpty)
{
    const qint64 parent = model.createFolder(0, QStringLiteral("Parent"));
    const qint64 child = model.createFolder(parent, QStringLiteral("Child"));
    // A folder holding a child folder is not empty.
    EXPECT_FALSE(model.isFolderEmpty(parent));
    EXPECT_THROW(model.deleteFolder(parent), dw::Error);
    const qint64 id = model.createReport(child, QStringLiteral("R"), "{}");
    EXPECT_THROW(model.deleteFolder(child), dw::Error);
    model.moveReport(id, 0);
    model.deleteFolder(child);
    model.deleteFolder(parent);
    EXPECT_TRUE(model.childFolders(0).isEmpty());
    EXPECT_THROW(model.deleteFolder(0), dw::Error); // the root stays
}

TEST_F(ExplorerModelTest, MovingAReportRefusesAClashAndAFolderThatIsGone)
{
    const qint64 target = model.createFolder(0, QStringLiteral("Target"));
    const qint64 a = model.createReport(0, QStringLiteral("Labels"), "{}");
    model.createReport(target, QStringLiteral("LABELS"), "{}");
    EXPECT_THROW(model.moveReport(a, target), dw::Error);
    // 99 names no folder in this store.
    EXPECT_THROW(model.moveReport(a, 99), dw::Error);
    // After a rename away from the clash, the move succeeds and the root is left empty.
    model.renameReport(a, QStringLiteral("Labels 2"));
    model.moveReport(a, target);
    EXPECT_EQ(names(model.reports(target)), QStringList({"LABELS", "Labels 2"}));
    EXPECT_TRUE(model.reports(0).isEmpty());
}

} // namespace
