#pragma once

#include "VCardPerson.h"
#include "VCardReader.h"

#include <QList>
#include <QString>

namespace dw {
class Table;
}

namespace books {

// Takes the cards of a vCard file into the address book in two steps: plan() maps every card to a
// person of the person table, or refuses it with the reason, and writes nothing; write() appends the
// planned people through the table, so that the data module's hooks number them from the counter
// and compose their derived fields, all in one transaction: either every planned person is stored or,
// on any failure, none (and the counter is as it was).
//
// How a card becomes a person:
// - The name from N (family name to LastName, given and additional names to FirstName, an honorific
//   suffix after the last name; a prefix such as "Dr." is left out). A card without a name in N takes
//   FN (its last word as the last name, unless FN is the organisation's name, which stays whole), then
//   ORG. A card without any of them is refused.
// - The person table holds one address: the home address, else the preferred one, else the first.
//   Its street lines, extended address and post-office box make Address1 (the first line) and
//   Address2 (the others).
// - Telephones by type: home, work (a trailing "ext. 12" or "x12" to WorkExt), fax; a mobile number
//   fills the home phone when the card has none, an untyped number the home and then the work phone.
// - The first e-mail address (a preferred one first), NICKNAME, CATEGORIES as Category, a spouse from
//   X-SPOUSE, RELATED;TYPE=spouse or the extensions of common address books, NOTE as the notes.
// - BDAY and ANNIVERSARY (also X-ANNIVERSARY and the extensions of common address books) as dates:
//   19800131, 1980-01-31, a date with a time; without a year (--0131, --01-31) in the year NoYear.
//   A date that is none refuses the card, a date given as text (VALUE=text) goes to the notes.
// - What has no field of its own (a second address, telephone or e-mail, a mobile number beside a
//   home number, organisation, title, web address), and the whole of a value that is longer than its
//   field (which keeps what fits), are added to the notes as "Label: value" lines, so nothing is lost;
//   the plan lists them for each person.
// - The extensions this program writes for its own fields (children, hobbies, health, the card flags).
class VCardImporter
{
public:
    struct Planned
    {
        int card = 0; // its place in the file, from 1
        int line = 0; // the line of its BEGIN:VCARD
        VCardPerson person;
        QStringList keptInNotes; // labels of the values added to the notes
    };
    struct Refused
    {
        int card = 0;
        int line = 0;
        QString name; // as far as the card gives one
        QString reason;
    };
    struct Plan
    {
        QList<Planned> people;
        QList<Refused> refused;
    };

    // `people` gives the widths of the fields; nothing is written.
    static Plan plan(const QList<VCard>& cards, const dw::Table& people);

    // Appends the planned people to `people` (the data module's person table, whose new-record hook
    // takes numbers from `counters`) inside one transaction scope over both tables. The table shows
    // the first new person afterwards. Throws dw::Error, naming the card, when a person cannot be
    // stored; nothing is stored then.
    static int write(const QList<Planned>& planned, dw::Table& people, dw::Table& counters);
};

} // namespace books
