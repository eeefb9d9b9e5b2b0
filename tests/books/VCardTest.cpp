// The vCard exchange of the address book without its windows: reading files of common address books,
// mapping cards to people, writing cards, the round trip through the data module's tables, and damaged
// files.
#include "ScriptedDialogs.h"
#include "TempProgramDir.h"
#include "VCardImporter.h"
#include "VCardReader.h"
#include "VCardValue.h"
#include "VCardWriter.h"
#include "base/Error.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace dw;
using namespace dw::test;
using namespace books;

// Lets GoogleTest print a QString in failure messages as quoted text. Without it, a failed
// EXPECT_EQ on QString values would show raw bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Joins the fixture name to the directory that BOOKS_DATA_DIR names, where the sample .vcf files
// live.
QString dataFile(const char* name)
{
    return QDir(QStringLiteral(BOOKS_DATA_DIR)).filePath(QString::fromLatin1(name));
}

// Returns the message of the Error that VCardReader::read throws, or an empty string when the
// bytes read without error. An empty result therefore means the file was accepted.
QString readError(const QByteArray& bytes)
{
    try {
        VCardReader::read(bytes);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

class VCardTest : public ::testing::Test
{
protected:
    // Each test works on the data module of its own TempProgramDir. The tests expect the numbering
    // to start at 1, so the address table starts empty.
    void SetUp() override { dm = &program.openDataModule(); }

    // Reads a fixture file and plans its import against the address table. Nothing is written to
    // the table.
    VCardImporter::Plan planFile(const char* name)
    {
        return VCardImporter::plan(VCardReader::readFile(dataFile(name)), *dm->tbAddr);
    }
    VCardImporter::Plan planText(const QByteArray& text)
    {
        return VCardImporter::plan(VCardReader::read(text), *dm->tbAddr);
    }
    // Stores one person through the table's append, assign and post cycle. It then returns the
    // Index the data module gave the new record: 1, 2, 3 in an empty book, or counter + 1 in
    // general.
    int addPerson(const VCardPerson& person)
    {
        dm->tbAddr->append();
        person.assignTo(*dm->tbAddr);
        dm->tbAddr->post();
        return int(dm->tbAddr->fieldByName("Index")->asInteger());
    }
    // Reads every row of the address table back into a VCardPerson, by row position from 0 to
    // recordCount - 1.
    QList<VCardPerson> stored()
    {
        QList<VCardPerson> people;
        for (int row = 0; row < dm->tbAddr->recordCount(); ++row)
            people << VCardPerson::fromRow(*dm->tbAddr, row);
        return people;
    }
    // Collects the Index value of every row in row order, so that tests can check the numbering.
    QList<int> numbers()
    {
        QList<int> out;
        const int at = dm->tbAddr->fieldByName("Index")->index();
        for (int row = 0; row < dm->tbAddr->recordCount(); ++row)
            out << dm->tbAddr->valueAt(row, at).toInt();
        return out;
    }
    // NextAddrNo holds the last number given out. After three people numbered 1 to 3 it reads 3,
    // and a new person gets the next number.
    qint64 counter() { return dm->tbOptions->fieldByName("NextAddrNo")->asInteger(); }

    ScriptedDialogs dialogs;
    TempProgramDir program;
    TdataMod* dm = nullptr;
};

// What a test expects of one imported person; empty texts and invalid dates are expected empty.
struct Expected
{
    const char* file;
    // A position in plan.people, which skips the refused cards.
    int index; // among the people planned from the file
    QString first, last, homePh, workPh, workExt, faxNo, email;
    QString address1, address2, city, state, postal, country;
    QDate birthDate, anniv;
    // Each entry only has to appear somewhere in the notes. Neither the order nor the rest of the
    // notes text is checked.
    QStringList notesHold;
    // Labels of the values the importer moved into the notes. They are compared without regard to
    // order.
    QStringList keptInNotes;
};

TEST_F(VCardTest, CardsOfCommonAddressBooksBecomePeople)
{
    // A default QDate is invalid, and here it means the person should have no date.
    const QDate noYear;
    const Expected cases[] = {
        {"desktop_30.vcf",
         0,
         "Margaret Anne",
         "Whitfield",
         "(802) 555-0100",
         "(802) 555-0199",
         "204",
         "",
         "maggie@example.org",
         "27 Orchard Lane",
         "Apt 2",
         "Burlington",
         "VT",
         "05401",
         "United States",
         QDate(VCardPerson::NoYear, 7, 4),
         QDate(1988, 9, 17),
         {"Prefers tea, not coffee.\nAllergic to cats.", "Organization: Harbor Library, Reference Desk",
          "Title: Librarian", "Address (work): 1 Harbor Road, Burlington, VT, 05402, United States",
          "E-mail: mwhitfield@harborlib.example", "Mobile: (802) 555-0147", "Category: Family, Book club"},
         {"Organization", "Address (work)", "Mobile", "E-mail", "Category", "Title"}},
        {"desktop_30.vcf",
         1,
         "",
         "Green Valley Plumbing",
         "",
         "802-555-0123",
         "",
         "802-555-0124",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         noYear,
         noYear,
         {"seventy-five octets of one line of a vCard, so it is folded here, and the fold",
          "Web: https://plumbing.example.com"},
         {"Web"}},
        {"webmail_30.vcf",
         0,
         "Robert",
         "Chen",
         "+1 802 555 0166",
         "",
         "",
         "",
         "robert.chen@example.net",
         "88 Main Street",
         "",
         "Montpelier",
         "VT",
         "05602",
         "USA",
         QDate(1975, 11, 2),
         noYear,
         {"Met at the farmers' market"},
         {}},
        {"webmail_30.vcf",
         1,
         "Helen",
         "Ortiz",
         "802-555-0111",
         "802-555-0122",
         "31",
         "",
         "helen@example.com",
         "",
         "",
         "",
         "",
         "",
         "",
         QDate(1962, 3, 15),
         noYear,
         {"E-mail: h.ortiz@example.org"},
         {"E-mail"}},
        {"webmail_30.vcf",
         2,
         "Tom",
         "",
         "802-555-0133",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         noYear,
         noYear,
         {},
         {}},
        {"mailer_21.vcf",
         0,
         "Jürgen",
         "Müller",
         "+49 30 1234567",
         "+49 30 7654321",
         "",
         "+49 30 7654322",
         "juergen@example.de",
         "Hauptstraße 5",
         "Hinterhaus",
         "Berlin",
         "",
         "10115",
         "Deutschland",
         QDate(1980, 1, 31),
         noYear,
         {"Café owner – knows everyone on the street.\nSecond line."},
         {}},
        {"mailer_21.vcf",
         1,
         "Petra",
         "Novak",
         "+420 2 2222 2222",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         "",
         noYear,
         QDate(2001, 5, 19),
         {"Mobile: +420 601 123 456"},
         {"Mobile"}},
        {"rfc_40.vcf",
         0,
         "Zoë",
         "Åkesson",
         "+1-555-555-0111",
         "+1-555-555-0100",
         "102",
         "",
         "zoe.akesson@example.com",
         "",
         "",
         "",
         "",
         "",
         "",
         QDate(VCardPerson::NoYear, 2, 29),
         QDate(2009, 8, 8),
         {"Speaks Swedish, English and a little 日本語.", "E-mail: zoe@example.se"},
         {"E-mail"}},
        {"rfc_40.vcf",
         1,
         "太郎",
         "山田",
         "+81-90-1234-5678",
         "",
         "",
         "",
         "",
         "1-2-3 Shibuya",
         "",
         "Shibuya-ku",
         "Tokyo",
         "150-0002",
         "Japan",
         QDate(1990, 4, 1),
         noYear,
         {"A note that is folded with a tab rather than a blank, as some writers do, and still reads"},
         {}},
    };
    // One pass per expected person. Each case re-reads its file, so the cases stay independent.
    for (const Expected& e : cases) {
        SCOPED_TRACE(std::string(e.file) + " #" + std::to_string(e.index));
        const VCardImporter::Plan plan = planFile(e.file);
        // None of the cards in these fixture files may be refused.
        EXPECT_TRUE(plan.refused.isEmpty());
        ASSERT_LT(e.index, plan.people.size());
        const VCardPerson& p = plan.people[e.index].person;
        EXPECT_EQ(p.firstName, e.first);
        EXPECT_EQ(p.lastName, e.last);
        EXPECT_EQ(p.homePh, e.homePh);
        EXPECT_EQ(p.workPh, e.workPh);
        EXPECT_EQ(p.workExt, e.workExt);
        EXPECT_EQ(p.faxNo, e.faxNo);
        EXPECT_EQ(p.email, e.email);
        EXPECT_EQ(p.address1, e.address1);
        EXPECT_EQ(p.address2, e.address2);
        EXPECT_EQ(p.city, e.city);
        EXPECT_EQ(p.state, e.state);
        EXPECT_EQ(p.postal, e.postal);
        EXPECT_EQ(p.country, e.country);
        EXPECT_EQ(p.birthDate, e.birthDate);
        EXPECT_EQ(p.anniv, e.anniv);
        for (const QString& part : e.notesHold)
            EXPECT_TRUE(p.notes.contains(part)) << p.notes.toStdString() << "\nlacks: " << part.toStdString();
        QStringList kept = plan.people[e.index].keptInNotes;
        QStringList expectedKept = e.keptInNotes;
        // Both lists are sorted first, so only the set of labels is compared, not the importer's
        // order.
        kept.sort();
        expectedKept.sort();
        EXPECT_EQ(kept, expectedKept);
    }
    // The one value longer than its field keeps what fits.
    EXPECT_EQ(planFile("desktop_30.vcf").people[0].person.category, "Family, Book cl");
    EXPECT_EQ(planFile("desktop_30.vcf").people[0].person.nickName, "Maggie");
    EXPECT_EQ(planFile("rfc_40.vcf").people[0].person.spouse, "Lars Åkesson");
    EXPECT_EQ(planFile("webmail_30.vcf").people[1].person.category, "myContacts");
}

TEST_F(VCardTest, ValuesEscapeAndSplitAsTheFormatSays)
{
    const QString text = QStringLiteral("a,b;c\\d\ne");
    // Backslash, comma and semicolon each get a backslash, and a line break becomes \n.
    EXPECT_EQ(VCardValue::escape(text), "a\\,b\\;c\\\\d\\ne");
    EXPECT_EQ(VCardValue::unescape(VCardValue::escape(text)), text);
    // An upper-case \N also stands for a line break, and a raw CRLF becomes \n. An unknown escape
    // such as \q is kept as it stands.
    EXPECT_EQ(VCardValue::unescape("x\\Ny\r\nz\\q"), "x\ny\nz\\q");
    // Components are split at unescaped semicolons and then at unescaped commas. ";;1 Main St\,
    // Apt 4,Rear;Town;;;" gives 7 components. The third holds two values, and its escaped comma
    // stays in "1 Main St, Apt 4".
    const QList<QStringList> adr = VCardValue::components(";;1 Main St\\, Apt 4,Rear;Town;;;");
    ASSERT_EQ(adr.size(), 7);
    EXPECT_EQ(adr[2], (QStringList{"1 Main St, Apt 4", "Rear"}));
    // List values are trimmed, and empty ones are dropped.
    EXPECT_EQ(VCardValue::list("Bob, Bobby ,,"), (QStringList{"Bob", "Bobby"}));
}

TEST_F(VCardTest, WrittenLinesAreFoldedAt75OctetsWithoutSplittingCharacters)
{
    VCardPerson p;
    p.firstName = QStringLiteral("Ånne");
    p.lastName = QStringLiteral("O'Brien; Jr, the third");
    // Two- and three-byte characters at every position of a fold.
    p.notes = QString(40, QChar(0x00E9)) + QStringLiteral("x") + QString(60, QChar(0x65E5)) +
              QStringLiteral("\nline two, with; \\ all");
    const QByteArray card = VCardWriter::card(p);
    ASSERT_TRUE(card.endsWith("END:VCARD\r\n"));
    const QList<QByteArray> lines = card.split('\n');
    // The last piece after the final \n is empty, so it is skipped. The 75 counts every byte
    // before the \r, including the leading blank of a continuation line.
    for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
        ASSERT_TRUE(line.endsWith('\r'));
        EXPECT_LE(line.size() - 1, 75) << line.toStdString();
        // Every piece is valid UTF-8 on its own.
        QStringDecoder decoder(QStringDecoder::Utf8);
        decoder.decode(line);
        EXPECT_FALSE(decoder.hasError()) << line.toStdString();
    }
    // Semicolons and commas in the family name are escaped, but the apostrophe is not. The family
    // name comes first, then the given name, then three empty components.
    EXPECT_TRUE(card.contains("N:O'Brien\\; Jr\\, the third;Ånne;;;\r\n"));
    const QList<VCard> read = VCardReader::read(card);
    ASSERT_EQ(read.size(), 1);
    // Reading the card back must unfold the note exactly and then unescape it to the original
    // text, including its line break and backslash.
    EXPECT_EQ(VCardValue::unescape(read[0].first("NOTE")->value), p.notes);
    // The writer labels its cards version 3.0.
    EXPECT_EQ(read[0].version, "3.0");
}

TEST_F(VCardTest, RoundTripThroughAnEmptyAddressBookKeepsThePeopleAndTheirFields)
{
    VCardPerson ann;
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Smith");
    ann.nickName = QStringLiteral("Annie");
    ann.category = QStringLiteral("Family");
    ann.spouse = QStringLiteral("John Smith");
    ann.children = QStringLiteral("Amy, Ben; Carl");
    ann.address1 = QStringLiteral("12 Elm Street");
    ann.address2 = QStringLiteral("Suite 4, rear");
    ann.city = QStringLiteral("Springfield");
    ann.state = QStringLiteral("IL");
    ann.postal = QStringLiteral("62704");
    ann.country = QStringLiteral("USA");
    ann.email = QStringLiteral("ann@example.com");
    ann.homePh = QStringLiteral("217-555-0101");
    ann.workPh = QStringLiteral("217-555-0102");
    ann.workExt = QStringLiteral("55");
    ann.faxNo = QStringLiteral("217-555-0103");
    ann.birthDate = QDate(1970, 2, 28);
    ann.anniv = QDate(VCardPerson::NoYear, 6, 1);
    ann.sendCard = true;
    ann.sendHoliday = true;
    ann.notes =
        QStringLiteral("Two lines\nof notes; with \\ and , and a long tail ") + QString(100, QChar('z'));
    ann.hobbies = QStringLiteral("Gardening");
    ann.health = QStringLiteral("Peanut allergy");
    VCardPerson zoe;
    zoe.firstName = QStringLiteral("Zoë");
    zoe.lastName = QStringLiteral("Åkesson-Łukasiewicz");
    zoe.workExt = QStringLiteral("12");
    zoe.sendAnniv = true;
    VCardPerson nameless; // only a nickname: it comes back under that name, as a last name
    nameless.nickName = QStringLiteral("Skipper");

    QTemporaryDir files;
    const QString path = files.filePath("people.vcf");
    // The three people get Index 1, 2 and 3 in this first data module.
    for (const VCardPerson& p : {ann, zoe, nameless})
        addPerson(p);
    // The view's order and filter decide what is written.
    dm->tbAddr->setFilter("LastName <> 'nobody'");
    dm->tbAddr->setFiltered(true);
    EXPECT_EQ(VCardWriter::exportView(*dm->tbAddr, path), 3);
    dm->tbAddr->setFiltered(false);
    // The first module is closed before a second program directory opens its own.
    program.closeDataModule();

    TempProgramDir empty;
    TdataMod& other = empty.openDataModule();
    // The plan is made against the new, empty book, and nothing is written until write().
    const VCardImporter::Plan plan = VCardImporter::plan(VCardReader::readFile(path), *other.tbAddr);
    EXPECT_TRUE(plan.refused.isEmpty());
    ASSERT_EQ(plan.people.size(), 3);
    EXPECT_EQ(VCardImporter::write(plan.people, *other.tbAddr, *other.tbOptions), 3);
    // The helpers read through dm, so it now points at the second module.
    dm = &other;
    const QList<VCardPerson> back = stored();
    ASSERT_EQ(back.size(), 3);
    // Whole-person equality, so every field written must survive export and import, including the
    // no-year anniversary and the 100-z tail of the notes.
    EXPECT_EQ(back[0], ann);
    EXPECT_EQ(back[1], zoe);
    // A person with no first or last name is exported under the nickname. On import that name
    // lands in lastName.
    EXPECT_EQ(back[2].lastName, "Skipper");
    EXPECT_EQ(back[2].nickName, "Skipper");
    // Numbered by the data module from its counter, derived fields composed.
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(counter(), 3);
    other.tbAddr->first();
    // Fullname is composed as "Last, First", and CityStPost as "City, ST Postal".
    EXPECT_EQ(other.tbAddr->fieldByName("Fullname")->asString(), "Smith, Ann");
    EXPECT_EQ(other.tbAddr->fieldByName("CityStPost")->asString(), "Springfield, IL 62704");
    empty.closeDataModule();
}

TEST_F(VCardTest, ExportFollowsTheViewsFilterAndOrder)
{
    for (const char* name : {"Young", "Adams", "Miller", "Baker"}) {
        VCardPerson p;
        p.firstName = QStringLiteral("Pat");
        p.lastName = QString::fromLatin1(name);
        addPerson(p);
    }
    // The Name index orders by Fullname. With Miller filtered out, Adams, Baker and Young are
    // expected in that order, not in insertion order.
    dm->tbAddr->setIndexName("Name"); // by Fullname
    dm->tbAddr->setFilter("LastName <> 'Miller'");
    dm->tbAddr->setFiltered(true);
    QTemporaryDir files;
    const QString path = files.filePath("view.vcf");
    EXPECT_EQ(VCardWriter::exportView(*dm->tbAddr, path), 3);
    QStringList names;
    for (const VCard& card : VCardReader::readFile(path))
        names << VCardValue::components(card.first("N")->value)[0].join("");
    EXPECT_EQ(names, (QStringList{"Adams", "Baker", "Young"}));
}

TEST_F(VCardTest, ACardWithoutANameOrWithADateThatIsNoneIsRefusedAndTheOthersGoIn)
{
    const QByteArray text =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Good;One\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:only@example.com\r\nTEL:555\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bad Date\r\nBDAY:1980-02-30\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:5.0\r\nFN:Future Card\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Broken Line\r\nthis is no property\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=X-UNKNOWN-SET:Odd;Set\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Text Birthday\r\nBDAY;VALUE=text:circa 1900\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Good;Two\r\nEND:VCARD\r\n";
    const VCardImporter::Plan plan = planText(text);
    struct Refusal
    {
        int card, line;
        QString name, reason;
    };
    // Each refused card keeps its position, its first line, the best name it offers (the e-mail
    // when there is no name) and a reason. One bad card does not stop the rest.
    const Refusal refused[] = {
        {2, 5, "only@example.com", "it has no name (no N, FN or ORG)"},
        {3, 10, "Bad Date", "BDAY \"1980-02-30\" (line 13) is not a date"},
        {4, 15, "Future Card", "vCard version 5.0 is not supported"},
        {5, 19, "Broken Line", "line 22 is not a vCard property"},
        {6, 24, "", "line 26 is written in the character set X-UNKNOWN-SET, which is not known"},
    };
    ASSERT_EQ(plan.refused.size(), std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(plan.refused[i].card, refused[i].card);
        EXPECT_EQ(plan.refused[i].line, refused[i].line);
        EXPECT_EQ(plan.refused[i].name, refused[i].name);
        EXPECT_EQ(plan.refused[i].reason, refused[i].reason);
    }
    ASSERT_EQ(plan.people.size(), 3);
    // The people are Good One, Text Birthday and Good Two. The second has FN but no N, so its last
    // word becomes the last name. A BDAY marked VALUE=text is no date, so it goes to the notes
    // instead of refusing the card.
    EXPECT_EQ(plan.people[1].person.lastName, "Birthday");
    EXPECT_FALSE(plan.people[1].person.birthDate.isValid());
    EXPECT_EQ(plan.people[1].person.notes, "Birthday: circa 1900");

    // Only the three planned people are written, and they are numbered from 1 in an empty book.
    EXPECT_EQ(VCardImporter::write(plan.people, *dm->tbAddr, *dm->tbOptions), 3);
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 3}));
    // The table shows the first new person.
    EXPECT_EQ(dm->tbAddr->fieldByName("LastName")->asString(), "Good");
}

TEST_F(VCardTest, ValuesLongerThanTheirFieldsKeepWhatFitsAndTheWholeGoesToTheNotes)
{
    // At 60 characters, the name is longer than the 50 the last-name field keeps. The 53-character
    // address is over the same limit.
    const QString longName = QString(60, QChar('L'));
    const QString longMail = QStringLiteral("someone.with.a.very.long.name@mail.example-domain.com");
    const VCardImporter::Plan plan =
        planText("BEGIN:VCARD\nN:" + longName.toUtf8() + ";Al\nEMAIL:" + longMail.toUtf8() +
                 "\nNOTE:Own note\nEND:VCARD\n");
    ASSERT_EQ(plan.people.size(), 1);
    const VCardImporter::Planned& p = plan.people[0];
    EXPECT_EQ(p.person.lastName, longName.left(50));
    EXPECT_EQ(p.person.email, longMail.left(50));
    // The card's own note comes first. Each cut value follows in full, one line each, under its
    // field label.
    EXPECT_EQ(p.person.notes, "Own note\nLast Name: " + longName + "\nEmail: " + longMail);
    EXPECT_EQ(p.keptInNotes, (QStringList{"Last Name", "Email"}));
}

TEST_F(VCardTest, AFailedStoreWritesNothingAndLeavesTheCounter)
{
    VCardPerson first;
    first.lastName = QStringLiteral("Before");
    addPerson(first);
    dm->tbOptions->edit();
    // With the counter at 32766, the first imported card gets 32767. The second, B Two, cannot be
    // stored, so the error names card 2 and its first line, 4.
    dm->tbOptions->fieldByName("NextAddrNo")->setAsInteger(32766);
    dm->tbOptions->post();
    const VCardImporter::Plan plan = planText(
        "BEGIN:VCARD\nFN:A One\nEND:VCARD\nBEGIN:VCARD\nFN:B Two\nEND:VCARD\nBEGIN:VCARD\nFN:C Three\n"
        "END:VCARD\n");
    ASSERT_EQ(plan.people.size(), 3);
    try {
        VCardImporter::write(plan.people, *dm->tbAddr, *dm->tbOptions);
        FAIL() << "the third person cannot get a number";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Card 2 (line 4), B Two, cannot be stored: "))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("Nothing was imported.")) << e.message().toStdString();
    }
    // The import is all or nothing: A One, though stored first, is gone again, and only Before
    // remains.
    EXPECT_EQ(dm->tbAddr->recordCount(), 1);
    EXPECT_FALSE(dm->tbAddr->isEditing());
    // The options are re-read so that the counter shows what is stored, not a value left in the
    // table.
    dm->tbOptions->refresh();
    EXPECT_EQ(counter(), 32766);
    // The tables are usable afterwards.
    VCardPerson after;
    after.lastName = QStringLiteral("After");
    // The counter still reads 32766, so the next person gets 32767. That is the number A One held
    // before the import was undone.
    EXPECT_EQ(addPerson(after), 32767);
}

// Files that cannot be read as a whole: the reader says what is wrong and where, and gives no cards.
TEST_F(VCardTest, DamagedFilesAreRefusedWholeWithTheProblemAndTheLine)
{
    // A fixed seed makes the same garbage bytes on every run, so the expected message stays
    // stable.
    QRandomGenerator random(15);
    QByteArray garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = char(random.bounded(256));
    const QByteArray good = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith\r\nEND:VCARD\r\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"empty file", "", "The file is empty."},
        {"blank lines", "\r\n\r\n  \r\n", "The file is empty."},
        {"no END", good + "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\n",
         "The card that begins at line 5 has no END:VCARD line: the file ends inside it."},
        {"BEGIN inside a card", "BEGIN:VCARD\r\nFN:Bob\r\n" + good,
         "Line 3 begins a card inside the card that begins at line 1, which has no END:VCARD line."},
        {"invalid UTF-8", good + "BEGIN:VCARD\r\nFN:Bj\xF6rn \xC3\r\nEND:VCARD\r\n",
         "Line 6 is not valid UTF-8 text (and names no other character set)."},
        {"invalid UTF-8 after quoted-printable",
         "BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:=FF=FE\r\nEND:VCARD\r\n",
         "Line 2 is not valid UTF-8 text (and names no other character set)."},
        {"a 10 MB line",
         good + "BEGIN:VCARD\r\nNOTE:" + QByteArray(10 * 1024 * 1024, 'a') + "\r\nEND:VCARD\r\n",
         "Line 6 is longer than 4 MB: this is not a vCard an address book writes."},
        {"a 10 MB property in folded lines",
         "BEGIN:VCARD\r\nNOTE:x\r\n" + QByteArray(" " + QByteArray(1000, 'b') + "\r\n").repeated(10 * 1024) +
             "END:VCARD\r\n",
         "The property that begins at line 2 is longer than 4 MB (at line 4197): this is not a vCard an "
         "address book writes."},
        {"binary garbage", garbage, "Line 2 holds binary data (a NUL byte): this is not a vCard file."},
        {"text outside a card", "Name,Phone\r\nAnn,555\r\n",
         "Line 1 is not part of a card (a card runs from BEGIN:VCARD to END:VCARD): this is not a vCard "
         "file."},
        {"UTF-16 text",
         QByteArray("\xFF\xFE"
                    "B\0E\0G\0I\0N\0",
                    12),
         "Line 1 holds binary data (a NUL byte): this is not a vCard file."},
        {"Latin-1 outside a card", "Caf\xE9\r\n",
         "Line 1 is not valid UTF-8 text: this is not a vCard file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readError(c.bytes), c.message);
    }
    // Millions of quoted-printable soft line breaks, each adding a byte: refused at the limit, in one
    // pass over the file.
    const QString softBreaks = readError("BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:" +
                                         QByteArray("a=\r\n").repeated(4400 * 1024) + "END:VCARD\r\n");
    EXPECT_TRUE(softBreaks.startsWith("The property that begins at line 2 is longer than 4 MB"))
        << softBreaks.toStdString();
}

TEST_F(VCardTest, AFileThatCannotBeReadNamesItself)
{
    QTemporaryDir files;
    const QString path = files.filePath("broken.vcf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file has LF line endings and no END:VCARD.
    file.write("BEGIN:VCARD\nFN:Ann\n");
    file.close();
    try {
        VCardReader::readFile(path);
        FAIL();
    } catch (const Error& e) {
        // readFile puts the file name and a CRLF before the reader's message.
        EXPECT_EQ(e.message(), "\"broken.vcf\" cannot be imported.\r\nThe card that begins at line 1 has no "
                               "END:VCARD line: the file ends inside it.");
    }
    try {
        VCardReader::readFile(files.filePath("missing.vcf"));
        FAIL();
    } catch (const Error& e) {
        // Only the start of the message is fixed. The reason after the colon is not checked.
        EXPECT_TRUE(e.message().startsWith("Cannot open \"missing.vcf\": ")) << e.message().toStdString();
    }
}

// The fixtures with bytes changed, dropped, doubled and set to NUL: every file is either refused with
// a message or read, and what is read maps to people or refusals, without a crash.
TEST_F(VCardTest, MutatedFilesAreReadOrRefusedWithoutACrash)
{
    QByteArray all;
    // The four fixtures are joined into one text, so the mutations can also fall across card
    // boundaries.
    for (const char* name : {"desktop_30.vcf", "webmail_30.vcf", "mailer_21.vcf", "rfc_40.vcf"}) {
        QFile file(dataFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        all += file.readAll();
    }
    // The fixed seed makes the 300 rounds repeat exactly, so a crash can be reproduced.
    QRandomGenerator random(2024);
    int refusedFiles = 0, cards = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray text = all;
        // Each round makes 1 to 6 changes, each at a random position in the current text.
        for (int change = 0; change < 1 + int(random.bounded(6)); ++change) {
            const int at = int(random.bounded(qint64(text.size())));
            switch (random.bounded(5)) {
            case 0:
                text[at] = char(random.bounded(256));
                break;
            case 1:
                text.remove(at, 1 + int(random.bounded(40)));
                break;
            case 2:
                // Copies up to 199 bytes from elsewhere in the text into this position.
                text.insert(at, text.mid(int(random.bounded(qint64(text.size()))), int(random.bounded(200))));
                break;
            case 3:
                // Inserts either a line fold or a quoted-printable soft break at a random spot.
                text.insert(at, random.bounded(2) ? "\r\n " : "=\r\n");
                break;
            default:
                text[at] = '\0';
            }
        }
        try {
            const VCardImporter::Plan plan = planText(text);
            cards += int(plan.people.size() + plan.refused.size());
        } catch (const Error& e) {
            EXPECT_FALSE(e.message().isEmpty());
            ++refusedFiles;
        }
    }
    // Both counts must be above zero, so the rounds reach both the refusal path and the planning
    // path.
    EXPECT_GT(refusedFiles, 0);
    EXPECT_GT(cards, 0);
}

} // namespace
