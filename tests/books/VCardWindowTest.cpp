// The address book's vCard commands: the grid's context menu, the file dialogs, the preview window
// with OK and Cancel, and a damaged file.
#include "AddressMedicalFixture.h"
#include "VCardReader.h"
#include "scrVCardImport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dw;
using namespace dw::test;

namespace {

class VCardWindowTest : public AddressMedicalTest
{
protected:
    // Writes the bytes into the test's temporary directory and returns the path, which is handed
    // to the scripted file dialog.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QStringList lastNames()
    {
        QStringList names;
        const int at = data().tbAddr->fieldByName("LastName")->index();
        for (int row = 0; row < data().tbAddr->recordCount(); ++row)
            names << data().tbAddr->valueAt(row, at).toString();
        return names;
    }
    // Collects the text of one column of the preview's table, row by row.
    static QStringList column(QTableWidget* grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << grid->item(row, column)->text();
        return texts;
    }
    qint64 counter() { return data().tbOptions->fieldByName("NextAddrNo")->asInteger(); }

    QTemporaryDir files;
    static constexpr const char* ThreeCards =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Chen;Robert\r\nTEL;TYPE=HOME:555-0166\r\n"
        "EMAIL:robert@example.net\r\nBDAY:1975-11-02\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:nobody@example.net\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Helen Ortiz\r\nBDAY:--0704\r\n"
        "TEL;TYPE=cell:555-0111\r\nTEL;TYPE=home:555-0112\r\nEND:VCARD\r\n";
};

TEST_F(VCardWindowTest, ThePersonGridOffersExportAndImportInItsContextMenu)
{
    // With ActionsContextMenu, the grid's own actions make up its context menu.
    EXPECT_EQ(fmAddr->wwDBGrid1->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction* action : fmAddr->wwDBGrid1->actions())
        texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Export to vCard…")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Import from vCard…")));
}

TEST_F(VCardWindowTest, ExportWritesThePeopleInViewToTheFileChosen)
{
    addPerson("Ann", "Smith", {{"HomePh", "555-0101"}});
    addPerson("Bob", "Jones");
    addPerson("Cy", "Smith");
    data().tbAddr->setFilter("LastName = 'Smith'");
    data().tbAddr->setFiltered(true);
    fmAddr->show();
    // The name has no extension, so the export adds .vcf. Both the message and the file read back
    // show this.
    const QString path = files.filePath("smiths"); // the type is added when the name has none
    dialogs->setNextFile(path);
    fmAddr->actExportVCard->trigger();
    ASSERT_EQ(dialogs->fileRequests().size(), 1);
    EXPECT_EQ(dialogs->fileRequests()[0].mode, FileRequest::Mode::Save);
    EXPECT_EQ(dialogs->fileRequests()[0].filter, "vCard files (*.vcf)");
    // Only the two Smiths in the filtered view are counted and written.
    EXPECT_EQ(dialogs->lastText(), "2 people written to \"smiths.vcf\".");
    const QList<books::VCard> cards = books::VCardReader::readFile(path + ".vcf");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].first("FN")->value, "Ann Smith");
    EXPECT_EQ(cards[1].first("FN")->value, "Cy Smith");

    // Nobody in view: nothing to write, and no file dialog.
    data().tbAddr->setFilter("LastName = 'Nobody'");
    dialogs->clear();
    fmAddr->actExportVCard->trigger();
    EXPECT_TRUE(dialogs->fileRequests().isEmpty());
    EXPECT_EQ(dialogs->lastText(), "The address book shows nobody to export.");
    data().tbAddr->setFiltered(false);
}

TEST_F(VCardWindowTest, ThePreviewListsThePeopleAndTheRefusedCardsAndOKImportsThem)
{
    addPerson("Ann", "Smith");
    fmAddr->show();
    dialogs->setNextFile(write("three.vcf", ThreeCards));
    bool previewed = false;
    // The callback runs when the preview is shown modally. Clicking OK there closes it with the
    // import.
    dialogs->setNextModal([&](QDialog& dialog) {
        auto* preview = qobject_cast<TfmVCardImport*>(&dialog);
        ASSERT_NE(preview, nullptr);
        previewed = true;
        EXPECT_EQ(preview->windowTitle(), "Import from vCard");
        EXPECT_EQ(
            preview->lblSummary->text(),
            "\"three.vcf\" holds 3 cards: 2 to import, 1 not imported (listed below). OK adds them to the "
            "address book.");
        EXPECT_EQ(column(preview->grdPeople, 1), (QStringList{"Robert Chen", "Helen Ortiz"}));
        // Helen's home number is the one shown. Her cell number is kept in the notes under Mobile,
        // as column 5 shows.
        EXPECT_EQ(column(preview->grdPeople, 2), (QStringList{"555-0166", "555-0112"}));
        EXPECT_EQ(column(preview->grdPeople, 3), (QStringList{"robert@example.net", ""}));
        // A date with a year is shown as month/day/year, and one without a year by month name and
        // day.
        EXPECT_EQ(column(preview->grdPeople, 4), (QStringList{"11/2/1975", "July 4"}));
        EXPECT_EQ(column(preview->grdPeople, 5), (QStringList{"", "Mobile"}));
        EXPECT_EQ(column(preview->grdRefused, 0), (QStringList{"2"}));
        EXPECT_EQ(column(preview->grdRefused, 1), (QStringList{"8"}));
        EXPECT_EQ(column(preview->grdRefused, 3), (QStringList{"it has no name (no N, FN or ORG)"}));
        // Nothing is written while the preview shows.
        EXPECT_EQ(data().tbAddr->recordCount(), 1);
        EXPECT_TRUE(preview->btnOK->isEnabled());
        QTest::mouseClick(preview->btnOK, Qt::LeftButton);
    });
    fmAddr->actImportVCard->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(dialogs->fileRequests()[0].mode, FileRequest::Mode::Open);
    EXPECT_EQ(dialogs->fileRequests()[0].filter, "vCard files (*.vcf)");
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    // The new people follow the existing Smith in file order, without the refused card.
    EXPECT_EQ(lastNames(), (QStringList{"Smith", "Chen", "Ortiz"}));
    // Smith took number 1, so Chen gets 2 and Ortiz 3, which leaves the counter at 3.
    EXPECT_EQ(counter(), 3);
    // The grid shows them, on the first new person.
    EXPECT_EQ(fmAddr->wwDBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(data().tbAddr->fieldByName("Fullname")->asString(), "Chen, Robert");
    EXPECT_EQ(data().tbAddr->fieldByName("Index")->asInteger(), 2);
    EXPECT_EQ(data().tbAddr->fieldByName("BirthDate")->asDate(), QDate(1975, 11, 2));
}

TEST_F(VCardWindowTest, CancelInThePreviewWritesNothing)
{
    fmAddr->show();
    dialogs->setNextFile(write("three.vcf", ThreeCards));
    // Rejecting the preview must leave both the table and the counter as they were.
    dialogs->setNextModal(QDialog::Rejected);
    fmAddr->actImportVCard->trigger();
    ASSERT_EQ(dialogs->modals().size(), 1);
    // The object name identifies the modal as the import preview.
    EXPECT_EQ(dialogs->modals()[0].objectName, "fmVCardImport");
    EXPECT_EQ(data().tbAddr->recordCount(), 0);
    EXPECT_EQ(counter(), 0);
}

TEST_F(VCardWindowTest, ADamagedFileIsReportedAndNothingIsWritten)
{
    fmAddr->show();
    const struct
    {
        const char* file;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"open.vcf", "BEGIN:VCARD\r\nFN:Ann Smith\r\n",
         "\"open.vcf\" cannot be imported.\r\nThe card that begins at line 1 has no END:VCARD line: the file "
         "ends inside it."},
        {"empty.vcf", "", "\"empty.vcf\" cannot be imported.\r\nThe file is empty."},
        {"latin1.vcf",
         "BEGIN:VCARD\r\nFN:Ann Smith\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Bj\xF6rn\r\nEND:VCARD\r\n",
         "\"latin1.vcf\" cannot be imported.\r\nLine 5 is not valid UTF-8 text (and names no other character "
         "set)."},
        {"long.vcf",
         "BEGIN:VCARD\r\nFN:Ann Smith\r\nNOTE:" + QByteArray(10 * 1024 * 1024, 'n') + "\r\nEND:VCARD\r\n",
         "\"long.vcf\" cannot be imported.\r\nLine 3 is longer than 4 MB: this is not a vCard an address "
         "book "
         "writes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The scripted dialogs are reset for each case, so the count and the last text belong to
        // this file only.
        dialogs->clear();
        dialogs->setNextFile(write(c.file, c.bytes));
        fmAddr->actImportVCard->trigger();
        // A damaged file shows no preview at all, only one error message.
        EXPECT_TRUE(dialogs->modals().isEmpty());
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(dialogs->lastText(), c.message);
        EXPECT_EQ(data().tbAddr->recordCount(), 0);
    }
    // Cancelling the file dialog does nothing at all.
    dialogs->clear();
    // No file was scripted after clear(), so the file dialog returns no file.
    fmAddr->actImportVCard->trigger();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->modals().isEmpty());
}

} // namespace
