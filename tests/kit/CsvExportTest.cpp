/*
 * Tests the grid's export action, which writes the rows of the grid's data source to a CSV file.
 * The KitTest fixture supplies the table, its fields, a temporary directory, the data source and a
 * dialogs object. That object answers the next file request with the path given to setNextFile and
 * records the messages shown. Each test adds rows, triggers the action and reads the written file
 * back, or inspects the messages and the table's state. The checks cover the byte-order mark, the
 * header of all fields, CRLF line ends, quoting, view order and filter, rows being edited, the
 * added extension, the failure message and the menu order.
 */
#include "kit/CsvExport.h"
#include "KitFixture.h"
#include "kit/DBGrid.h"

#include <QDir>
#include <QFile>
#include <QMenu>

using namespace dw;
using namespace dw::test;

namespace {

class CsvExportTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        grid.setDataSource(&source);
        grid.addColumn("Name", 20, "Thing"); // the file has every field all the same
    }

    // Fields not named in values stay empty and are written as empty cells.
    void addThing(const QString& name, const QList<QPair<const char*, QVariant>>& values)
    {
        table->append();
        field("Name")->setAsString(name);
        for (const auto& [fieldName, value] : values)
            field(fieldName)->setValue(value);
        table->post();
    }

    // An unreadable or missing file gives an empty array, the same as an empty file.
    QByteArray exportThroughGrid(const QString& path)
    {
        dialogs.setNextFile(path);
        grid.exportCsvAction()->trigger();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString pathOf(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    DBGrid grid;
};

TEST_F(CsvExportTest, WritesEveryFieldOfTheRowsInViewInTheirOrder)
{
    QByteArray picture("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    addThing("Clock", {{"Qty", 2},
                       {"Price", 1234567.5},
                       {"Weight", 0.25},
                       {"Bought", QDate(2023, 12, 1)},
                       {"Kept", true},
                       {"Notes", "<!DOCTYPE HTML><html><body><p>Wind <b>weekly</b></p></body></html>"},
                       {"Picture", picture}});
    addThing("Anvil", {{"Qty", -3},
                       {"Bought", QDate(2021, 1, 31)},
                       {"Kept", false},
                       {"Notes", "line 1\nline, 2"},
                       {"Picture", QByteArray("plain \"text\" kept")}});
    addThing("Zither", {{"Qty", 9}});
    // The byBought index puts Anvil (2021) before Clock (2023), and the filter leaves out Zither,
    // whose Qty is 9.
    table->setIndexName("byBought");
    table->setFilter("Qty < 5");
    table->setFiltered(true);
    table->last();
    const qint64 current = table->currentRowId();

    const QByteArray written = exportThroughGrid(pathOf("things.csv"));

    // Cells that hold a newline, a comma or a quote are quoted, with inner quotes doubled. The
    // HTML notes are written as their text, booleans as True and False, dates as ISO dates, and
    // the binary picture as an empty cell.
    EXPECT_EQ(written,
              QByteArray("\xEF\xBB\xBF"
                         "Name,Qty,Price,Weight,Bought,Kept,Notes,Picture\r\n"
                         "Anvil,-3,,,2021-01-31,False,\"line 1\nline, 2\",\"plain \"\"text\"\" kept\"\r\n"
                         "Clock,2,1234567.5,0.25,2023-12-01,True,Wind weekly,\r\n"));
    EXPECT_EQ(table->currentRowId(), current);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("2 rows written to %1.").arg(QDir::toNativeSeparators(pathOf("things.csv"))));
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests().first().mode, FileRequest::Mode::Save);
    EXPECT_EQ(dialogs.fileRequests().first().filter, QStringLiteral("CSV files (*.csv)"));
}

TEST_F(CsvExportTest, RowBeingEditedIsWrittenAsShownAndANewRowIsNot)
{
    addThing("Bell", {});
    table->first();
    table->edit();
    field("Name")->setAsString("Bell, brass");
    // The edited but unposted name is written with its own quoting, and the table stays in edit.
    const QByteArray edited = exportThroughGrid(pathOf("edit.csv"));
    EXPECT_TRUE(edited.contains("\"Bell, brass\""));
    EXPECT_EQ(table->state(), TableState::Edit);
    table->cancel();

    table->append();
    field("Name")->setAsString("Unposted");
    EXPECT_FALSE(exportThroughGrid(pathOf("new.csv")).contains("Unposted"));
    EXPECT_EQ(table->state(), TableState::Insert);
    table->cancel();
}

TEST_F(CsvExportTest, NameWithoutExtensionGetsCsvAndCancelWritesNothing)
{
    addThing("Bell", {});
    // The chosen name has no extension, so ".csv" is added to it.
    dialogs.setNextFile(pathOf("bells"));
    grid.exportCsvAction()->trigger();
    EXPECT_TRUE(QFile::exists(pathOf("bells.csv")));

    dialogs.clear();
    // With no file set, the request returns nothing, and no message is shown at all.
    grid.exportCsvAction()->trigger(); // no file chosen
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CsvExportTest, FailureIsShownAsAnErrorAndTouchesNoOtherFile)
{
    addThing("Bell", {});
    const QString path = pathOf("kept.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // The directory "gone" does not exist, so the file cannot be created. The error names the
    // native form of the path.
    const QString missing = QDir(dir.path()).filePath("gone/x.csv");
    dialogs.setNextFile(missing);
    grid.exportCsvAction()->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().kind, MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().startsWith("Cannot create file " + QDir::toNativeSeparators(missing)))
        << dialogs.lastText().toStdString();

    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old contents");
}

TEST_F(CsvExportTest, ExportComesFirstInTheMenuAndWindowsAddTheirOwnAfterIt)
{
    // The grid's actions form its context menu, so the order of its action list is the order of
    // the menu.
    EXPECT_EQ(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
    auto* own = new QAction(QStringLiteral("Import from CSV\u2026"), &grid);
    grid.addAction(own);
    ASSERT_EQ(grid.actions().size(), 2);
    EXPECT_EQ(grid.actions().at(0)->text(), QStringLiteral("Export to CSV\u2026"));
    EXPECT_EQ(grid.actions().at(0)->objectName(), QStringLiteral("actExportCsv"));
    EXPECT_EQ(grid.actions().at(1), own);
}

} // namespace
