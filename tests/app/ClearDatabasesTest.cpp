/*
 * Drives the Clear Databases window against the fixture's data module, whose table files lie in
 * the program directory. Each book's button asks a Yes/No warning, and Yes empties the book's
 * table files and nothing else. The helpers first put one row in each table through the data
 * module. They then count rows through a table object of their own, since a detail table's view in
 * the data module is limited by its master. One test holds a table from a second process, to show
 * that a failure midway through a book leaves every table open and usable.
 */
#include "WindowFixture.h"

#include "MakeDB.h"
#include "base/Error.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

class ClearDatabasesTest : public WindowTest
{
protected:
    // Rows in a table file, counted through a table object of its own (no master link, no filter).
    int rowsInFile(const QString& fileName)
    {
        // Built from the schema's definition of the file and opened apart from the data module, so
        // the count sees every row and moves nothing in the data module's tables.
        Table table(schema::table(fileName));
        table.setDirectory(program->path());
        table.setTableName(fileName);
        table.open();
        return table.recordCount();
    }

    // Rows of a table as the data module's table shows them, or as its file holds them for a detail
    // table, whose view the master link limits.
    int rowsOf(const QString& fileName)
    {
        Table* table = data().tableByFileName(fileName);
        // A detail table's recordCount would count only the rows of its master's current record,
        // so its file is counted instead; the others are counted as the data module sees them,
        // which also shows it saw the emptying.
        return table->masterSource() ? rowsInFile(fileName) : table->recordCount();
    }

    // One row in every table of the record books and in every lookup table.
    void fillEveryBook()
    {
        // The opening order puts masters before their details, the order that fillTables needs so
        // that a detail row finds its master row already posted.
        QList<Table*> tables = data().openingOrder();
        // Options gets no row here; only the record books and the lookup tables are filled.
        tables.removeOne(data().tbOptions);
        fillTables(tables);
    }

    // One row in each table, in the order given (masters before their details).
    void fillTables(const QList<Table*>& tables)
    {
        for (Table* table : tables) {
            // A field that is already set right after append was filled by a hook or by the master
            // link, and is kept so key numbers and links stay as the program made them.
            table->append();
            for (Field* f : table->fields()) {
                if (!f->isNull())
                    continue; // set by a hook or by the master link
                // Each type gets a value it accepts: a letter, a note, the fixture's fixed day,
                // true, or 1 for the numeric types; blobs stay empty.
                switch (f->type()) {
                case FieldType::Alpha:
                    f->setAsString("A");
                    break;
                case FieldType::Memo:
                    f->setAsString("Note");
                    break;
                case FieldType::Date:
                    f->setAsDate(today());
                    break;
                case FieldType::Logical:
                    f->setAsBoolean(true);
                    break;
                case FieldType::Blob:
                    break;
                default:
                    f->setAsInteger(1);
                    break;
                }
            }
            // Posted before the next table is appended to, so a detail's master row exists when
            // the detail is filled.
            table->post();
        }
    }

    // A book's button is found by the object name that TfmCleardb::books() gives for it.
    QPushButton* button(const char* name) const { return fmCleardb->findChild<QPushButton*>(name); }

    // Every table file of the schema, so a test checks the tables outside a book as well as those
    // inside it.
    static QStringList allTableFiles()
    {
        QStringList files;
        for (const TableDef& def : schema::allTables())
            files << def.name;
        return files;
    }
};

TEST_F(ClearDatabasesTest, TheWindowOffersNineBooksAcrossTwoColumns)
{
    EXPECT_EQ(fmCleardb->windowTitle(), "Clear Databases");
    EXPECT_EQ(fmCleardb->size(), QSize(414, 309));
    QStringList order;
    QWidget* w = fmCleardb->btnInventory;
    // The focus chain gives the tab order: the nine book buttons, down the two columns, and then
    // OK.
    for (int i = 0; i < 10; ++i, w = w->nextInFocusChain())
        order << static_cast<QPushButton*>(w)->text();
    EXPECT_EQ(order, (QStringList{"Inventory", "Music CD", "Vehicles", "Medical Records", "Cook Book",
                                  "Accounts", "Coupons", "Names/Address", "Books", "OK"}));
    for (QPushButton* b : fmCleardb->findChildren<QPushButton*>()) {
        // OK is the one button left out of the size check.
        if (b != fmCleardb->btnOK) {
            EXPECT_EQ(b->size(), QSize(125, 25)) << b->text().toStdString();
        }
    }
}

TEST_F(ClearDatabasesTest, NoEmptiesNothing)
{
    // Each book is answered No in turn, and only after all nine are the files counted.
    fillEveryBook();
    for (const TfmCleardb::Book& book : TfmCleardb::books()) {
        SCOPED_TRACE(book.caption);
        dialogs->clear();
        dialogs->setNextAnswer(Answer::No);
        button(book.button)->click();
        // One message per click: the warning, with nothing after it when the answer is No.
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs->messages()[0].buttons, Button::Yes | Button::No);
    }
    for (const QString& file : allTableFiles())
        EXPECT_EQ(rowsInFile(file), 1) << file.toStdString();
}

TEST_F(ClearDatabasesTest, YesEmptiesExactlyTheTablesOfTheBook)
{
    fillEveryBook();
    // Shown so the check below can see that the window stays open after each Yes.
    fmCleardb->show();
    for (const TfmCleardb::Book& book : TfmCleardb::books()) {
        SCOPED_TRACE(book.caption);
        dialogs->clear();
        dialogs->setNextAnswer(Answer::Yes);
        button(book.button)->click();

        ASSERT_EQ(dialogs->messages().size(), 1) << "no message follows the emptying";
        EXPECT_EQ(
            dialogs->messages()[0].text,
            QString("You are about to delete all of the data in the\n%1 database.\n\nDo you want to proceed?")
                .arg(book.database));
        EXPECT_TRUE(fmCleardb->isVisible()) << "the window stays open";
        for (const QString& file : allTableFiles()) {
            // A file is expected empty only if the book lists it, whatever the case of its
            // letters.
            const bool emptied = book.tables.contains(file, Qt::CaseInsensitive);
            Table* table = data().tableByFileName(file);
            ASSERT_NE(table, nullptr);
            // After the emptying every table, in the book or not, is open again in shared use, so
            // the program can go on with it.
            EXPECT_TRUE(table->isActive()) << file.toStdString();
            EXPECT_FALSE(table->isExclusive()) << file.toStdString();
            EXPECT_EQ(rowsOf(file), emptied ? 0 : 1) << file.toStdString();
        }
        // The next book finds every table filled again.
        QList<Table*> emptiedTables;
        // Only the emptied tables are refilled, so every table holds exactly one row when the next
        // book is tried.
        for (const QString& file : book.tables)
            emptiedTables << data().tableByFileName(file);
        fillTables(emptiedTables);
    }
}

TEST_F(ClearDatabasesTest, ClearingKeepsTheCountersSoNumbersContinue)
{
    // Three items take the numbers 1 to 3.
    for (int i = 0; i < 3; ++i)
        addRow(data().tbHomeInv, {{"Item", QString("Lamp %1").arg(i)}});
    dialogs->setNextAnswer(Answer::Yes);
    fmCleardb->btnInventory->click();
    EXPECT_EQ(rowsInFile("Homeinv.db"), 0);

    addRow(data().tbHomeInv, {{"Item", "Chair"}});
    // After the emptying the next item gets 4, not 1: the counter NextInvNo in Options is not
    // reset with the book.
    EXPECT_EQ(data().tbHomeInv->fieldByName("InvID")->asInteger(), 4);
    EXPECT_EQ(data().tbOptions->fieldByName("NextInvNo")->asInteger(), 4);

    // An already empty book clears without a message.
    dialogs->clear();
    dialogs->setNextAnswer(Answer::Yes);
    fmCleardb->btnCoupons->click();
    // Coupons got no rows in this test, so the question is the only message; nothing follows the
    // emptying of an empty book.
    EXPECT_EQ(dialogs->messages().size(), 1);
}

TEST_F(ClearDatabasesTest, ATableHeldByAnotherProgramIsReportedAndStaysUsable)
{
    fillEveryBook();
    QProcess holder;
    // The helper opens HomeInvMaint.db in the program directory, prints "ready" once it holds it,
    // and keeps holding it until it reads a line.
    holder.start(TABLE_HOLDER_PATH, {program->path(), "HomeInvMaint.db"});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");

    dialogs->setNextAnswer(Answer::Yes);
    fmCleardb->btnInventory->click();
    // First the question, then an error that names the held table.
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[1].kind, MessageKind::Error);
    EXPECT_TRUE(dialogs->messages()[1].text.contains("HomeInvMaint", Qt::CaseInsensitive))
        << dialogs->messages()[1].text.toStdString();

    // The tables before it are emptied, the rest of the book is left as it was.
    EXPECT_EQ(rowsInFile("Homeinv.db"), 0);
    // Emptying stops at the held table: Homeinv.db before it is empty, while HomeInvMaint.db and
    // HomeInvPic.db after it keep their rows.
    EXPECT_EQ(rowsInFile("HomeInvMaint.db"), 1);
    EXPECT_EQ(rowsInFile("HomeInvPic.db"), 1);

    // Nothing stays closed: the held table is open in shared use and takes new rows.
    Table* maint = data().tbHomeInvMaint;
    EXPECT_TRUE(maint->isActive());
    EXPECT_FALSE(maint->isExclusive());
    // An inventory row first, so the maintenance row has a master record to link to.
    addRow(data().tbHomeInv, {{"Item", "Lamp"}});
    addRow(maint, {{"MaintDate", today()}, {"What", "Cleaned"}});
    EXPECT_EQ(maint->recordCount(), 1);

    // The newline lets the holder release the table; closing the channel and waiting keeps the
    // process from outliving the test.
    holder.write("\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
}

TEST_F(ClearDatabasesTest, EscapeClosesTheWindow)
{
    fmCleardb->show();
    // Escape is sent to a focused button rather than to the window, so it reaches the window's
    // close from a child.
    fmCleardb->btnBooks->setFocus();
    QTest::keyClick(fmCleardb->btnBooks, Qt::Key_Escape);
    EXPECT_FALSE(fmCleardb->isVisible());
    EXPECT_TRUE(dialogs->messages().isEmpty()) << "nothing is asked, nothing emptied";
}

} // namespace
