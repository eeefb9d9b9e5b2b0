#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dw {
class Table;
}

namespace books {

// One person of the address book as a vCard carries it: the fields of the person table that a card
// holds, by name. Numbers (Index) and the fields the data module derives (Fullname, CityStPost) are
// not part of it; the holiday-card years are not either.
struct VCardPerson
{
    QString firstName, lastName, nickName, category, spouse, children;
    QString address1, address2, city, state, postal, country;
    QString email, homePh, workPh, workExt, faxNo;
    QDate birthDate, anniv;
    bool sendCard = false, sendAnniv = false, sendHoliday = false;
    QString notes; // plain text
    QString hobbies, health;

    // A birthday or anniversary whose year is not known keeps its month and day in this year, as
    // common address books store it; it is a leap year, so 29 February stays.
    static constexpr int NoYear = 1604;

    struct TextField
    {
        const char* field;
        QString VCardPerson::*member;
    };
    // The text fields with their field names in the person table (physical order).
    static const QList<TextField>& textFields();

    // The person in row `row` (0-based) of the table's view, read without moving the cursor; formatted
    // notes are taken as their plain text.
    static VCardPerson fromRow(dw::Table& people, int row);
    // Sets the fields of the table's current row, which is in insert or edit.
    void assignTo(dw::Table& people) const;

    QString displayName() const; // "First Last", or whichever is there

    bool operator==(const VCardPerson&) const = default;
};

} // namespace books
