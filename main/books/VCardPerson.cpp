/*
 * Converts between one row of the person table and a VCardPerson. textFields pairs each text
 * field's table name with a member pointer, so fromRow and assignTo walk the same list for every
 * text field and then handle the two dates, the three send flags and the notes one by one. fromRow
 * reads a row by position. assignTo writes to whichever row is current, so the caller must first
 * put that row in insert or edit.
 */
#include "VCardPerson.h"

#include "engine/Field.h"
#include "engine/Table.h"
#include "kit/RichText.h"

namespace books {

const QList<VCardPerson::TextField>& VCardPerson::textFields()
{
    // Built once, on the first call. Both fromRow and assignTo loop over this list, so a field
    // added here is read and written alike.
    static const QList<TextField> fields = {
        {"FirstName", &VCardPerson::firstName}, {"LastName", &VCardPerson::lastName},
        {"Category", &VCardPerson::category},   {"Spous", &VCardPerson::spouse},
        {"Children", &VCardPerson::children},   {"Address1", &VCardPerson::address1},
        {"Address2", &VCardPerson::address2},   {"City", &VCardPerson::city},
        {"State", &VCardPerson::state},         {"Postal", &VCardPerson::postal},
        {"Country", &VCardPerson::country},     {"Email", &VCardPerson::email},
        {"HomePh", &VCardPerson::homePh},       {"WorkPh", &VCardPerson::workPh},
        {"WorkExt", &VCardPerson::workExt},     {"FaxNo", &VCardPerson::faxNo},
        {"NickName", &VCardPerson::nickName},   {"Hobbies", &VCardPerson::hobbies},
        {"Health", &VCardPerson::health},
    };
    return fields;
}

VCardPerson VCardPerson::fromRow(dw::Table& people, int row)
{
    auto value = [&](const char* name) {
        // The column is found by name on each call and the value read by row index, so the table's
        // current record is left where it was.
        return people.valueAt(row, people.fieldByName(QString::fromLatin1(name))->index());
    };
    VCardPerson person;
    for (const TextField& text : textFields())
        person.*text.member = value(text.field).toString();
    // A null value gives an invalid QDate, which assignTo turns back into a null field.
    person.birthDate = value("BirthDate").toDate();
    person.anniv = value("Anniv").toDate();
    person.sendCard = value("SendCard").toBool();
    person.sendAnniv = value("SendAnniv").toBool();
    person.sendHoliday = value("SendHoliday").toBool();
    person.notes = dw::richtext::plainText(value("Notes").toString());
    return person;
}

void VCardPerson::assignTo(dw::Table& people) const
{
    auto field = [&](const char* name) { return people.fieldByName(QString::fromLatin1(name)); };
    for (const TextField& text : textFields())
        field(text.field)->setAsString(this->*text.member);
    // An invalid date is stored as a null QVariant, so the field ends up empty instead of holding
    // an invalid date.
    field("BirthDate")->setValue(birthDate.isValid() ? QVariant(birthDate) : QVariant());
    field("Anniv")->setValue(anniv.isValid() ? QVariant(anniv) : QVariant());
    field("SendCard")->setAsBoolean(sendCard);
    field("SendAnniv")->setAsBoolean(sendAnniv);
    field("SendHoliday")->setAsBoolean(sendHoliday);
    field("Notes")->setAsString(notes);
}

QString VCardPerson::displayName() const
{
    // trimmed drops the joining space when one part is missing: "Ann", " " and "" give "Ann".
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

} // namespace books
