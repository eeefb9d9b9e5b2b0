/*
 * Fills the address book, its holiday-card rows and the medical-record tables through sample::add,
 * then moves each table's cursor to a chosen row; it also builds a multi-card vCard text as one
 * byte array. Order matters: card rows go in right after the address they follow, the emergency
 * contact sits between the two base rows, and the third address's Index is read before later rows
 * move the cursor. The dentist and the family doctor appear both as addresses and, in "Last,
 * First" form, as doctors and on the medication rows, so the tables name the same people.
 */
#include "SampleAddressMedical.h"

#include "SampleRows.h"
#include "dmDwell.h"
#include "engine/Field.h"
#include "engine/Table.h"

#include <QDate>
#include <QVariant>

namespace {

using sample::add;
using sample::Values;

} // namespace

void fillAddressMedical(TdataMod& data)
{
    // The first two addresses are the doctors who appear again in tbMRDoctors; the rows fill
    // different subsets of fields, from a full office address to a bare street and phone.
    add(data.tbAddr, {{"FirstName", "Ann"},
                      {"LastName", "Smith"},
                      {"Category", "Doctor"},
                      {"Address1", "Riverside Family Practice"},
                      {"Address2", "410 Medical Park Drive"},
                      {"City", "Springfield"},
                      {"State", "IL"},
                      {"Postal", "62704"},
                      {"Country", "USA"},
                      {"WorkPh", "(217) 555-0142"},
                      {"WorkExt", "12"},
                      {"Email", "office@riversidefp.example"}});
    add(data.tbAddr, {{"FirstName", "Robert"},
                      {"LastName", "Okafor"},
                      {"Category", "Dentist"},
                      {"Address1", "88 Main Street"},
                      {"City", "Springfield"},
                      {"State", "IL"},
                      {"Postal", "62701"},
                      {"WorkPh", "(217) 555-0178"}});
    // The fullest address: nicknames, spouse, dates, the three card flags and an HTML note, so its
    // form and report show every section filled.
    add(data.tbAddr, {{"FirstName", "Helen"},
                      {"LastName", "Brandt"},
                      {"NickName", "Aunt Nell"},
                      {"Category", "Family"},
                      {"Spous", "Walter Brandt"},
                      {"Children", "Greta, Paul"},
                      {"Address1", "1207 Lakeview Terrace"},
                      {"Address2", "Apt 3B"},
                      {"City", "Madison"},
                      {"State", "WI"},
                      {"Postal", "53703"},
                      {"Country", "USA"},
                      {"Email", "helen.brandt@example.net"},
                      {"HomePh", "(608) 555-0119"},
                      {"WorkPh", "(608) 555-0164"},
                      {"BirthDate", QDate(1956, 4, 22)},
                      {"Anniv", QDate(1979, 6, 16)},
                      {"SendCard", true},
                      {"SendAnniv", true},
                      {"SendHoliday", true},
                      {"Hobbies", "Quilting, bird watching, the church choir"},
                      {"Health", "Knee replacement in 2021"},
                      {"Notes", "<html><body><p>Prefers <b>phone calls</b> to e-mail. Sends the family "
                                "newsletter every December.</p></body></html>"}});
    // Read while this row is still the one just added; the next address and the medical rows move
    // the cursors, so the number is kept to find the row again at the end, narrowed from asInteger
    // to int for the key.
    const int helen = int(data.tbAddr->fieldByName("Index")->asInteger());
    // Three card years, 2021 to 2023, added before any other address follows, with RECEIVED false
    // only for 2022.
    add(data.tbAddrCard, {{"YEAR", 2021}, {"SENT", true}, {"RECEIVED", true}});
    add(data.tbAddrCard, {{"YEAR", 2022}, {"SENT", true}, {"RECEIVED", false}});
    add(data.tbAddrCard, {{"YEAR", 2023}, {"SENT", true}, {"RECEIVED", true}});
    add(data.tbAddr, {{"FirstName", "Tom"},
                      {"LastName", "Alvarez"},
                      {"Category", "Friend"},
                      {"Address1", "5 Cedar Court"},
                      {"City", "Peoria"},
                      {"State", "IL"},
                      {"Postal", "61602"},
                      {"HomePh", "(309) 555-0127"},
                      {"SendHoliday", true}});
    // This single card comes after the fourth address, so it is added while that address, not the
    // third, is the latest.
    add(data.tbAddrCard, {{"YEAR", 2023}, {"SENT", true}, {"RECEIVED", false}});

    add(data.tbMRBase, {{"Name", "Collins, Margaret"},
                        {"Address", "27 Orchard Lane, Springfield"},
                        {"Phone", "(217) 555-0101"},
                        {"SSNO", "123-45-6789"},
                        {"MStatus", "Married"},
                        {"DOB", QDate(1961, 9, 3)},
                        {"Height", "5'6\""},
                        {"Weight", "142"},
                        {"BloodType", "A+"},
                        {"MI_Name", "Prairie State Health"},
                        {"MI_Address", "PO Box 4410, Chicago IL 60680"},
                        {"MI_Phone", "(800) 555-0190"},
                        {"MI_Group", "GRP-20417"},
                        {"MI_Policy", "PSH-88120-02"},
                        {"MI_EffDate", QDate(2023, 1, 1)},
                        {"DI_Name", "Bright Smile Dental"},
                        {"DI_Address", "300 Harbor Road, Milwaukee WI 53202"},
                        {"DI_Phone", "(800) 555-0133"},
                        {"DI_Group", "D-5531"},
                        {"DI_Policy", "BSD-40017"},
                        {"DI_EffDate", QDate(2022, 7, 1)}});
    add(data.tbMRDoctors, {{"DrName", "Okafor, Robert"}, {"Kind", "Dentist"}});
    add(data.tbMRDoctors,
        {{"DrName", "Smith, Ann"},
         {"Kind", "Family Physician"},
         {"Notes", "<html><body><p>Annual physical every <b>March</b>. Fasting blood work a "
                   "week before.</p></body></html>"}});
    add(data.tbMRMeds, {{"PerDate", QDate(2024, 2, 12)},
                        {"MedType", "Prescription"},
                        {"DrugName", "Lisinopril"},
                        {"DrugPurpose", "Blood pressure"},
                        {"DrugDosage", "10 mg once a day"},
                        {"DrugCautions", "Rise slowly; may cause dizziness"},
                        {"Pharmacy", "Corner Drug, Springfield"},
                        {"Doctor", "Smith, Ann"},
                        {"Status", "Active"}});
    add(data.tbMRMeds, {{"PerDate", QDate(2024, 2, 12)},
                        {"MedType", "Supplements"},
                        {"DrugName", "Vitamin D3"},
                        {"DrugPurpose", "Bone health"},
                        {"DrugDosage", "1000 IU daily"},
                        {"Pharmacy", "Corner Drug, Springfield"},
                        {"Doctor", "Smith, Ann"},
                        {"Status", "Active"}});
    add(data.tbMRHistory, {{"HDate", QDate(2023, 3, 14)},
                           {"Reason", "Annual physical"},
                           {"Comments", "Blood pressure slightly high; follow up in three months."}});
    // Added after the first base row and before the second, while the first is still the latest
    // base row.
    add(data.tbMREmerContact, {{"ContactName", "Collins, David"},
                               {"Address", "27 Orchard Lane, Springfield"},
                               {"Pri_phone", "(217) 555-0101"},
                               {"Alt_Phone", "(217) 555-0188"}});
    // The second base row sets only name, birth date and blood type, a sparse record beside the
    // full one.
    add(data.tbMRBase, {{"Name", "Collins, David"}, {"DOB", QDate(1959, 1, 20)}, {"BloodType", "O-"}});

    // Found by the exact Name string stored with the first base row.
    data.tbMRBase->findKey({QStringLiteral("Collins, Margaret")});
    // last() reaches the doctor with notes whether the table runs in insertion or name order,
    // since both put "Smith, Ann" after "Okafor, Robert".
    data.tbMRDoctors->last();
    // Returns to the address with the cards, by the Index saved right after adding it.
    data.tbAddr->findKey({helen});
}

// Six vCards concatenated into one byte array, each line ending in CRLF, in versions 3.0, 2.1 and
// 4.0. The birthdays are written as 1958-07-04, 19800131 and the year-less --0229. The last two
// cards are one with only an EMAIL line and one whose BDAY is 1971-02-30, a day that does not
// exist.
QByteArray sampleVCardFile()
{
    // Adjacent literals are joined at compile time, so a value may be split across two of them, as
    // the 2.1 card's quoted-printable N line is. A \x escape takes every hex digit after it, so
    // text after one must not begin with 0-9 or a-f; here each is followed by a space, another
    // escape or a letter past f.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Whitfield;Margaret;Anne;;\r\nFN:Margaret Anne Whitfield\r\n"
           "TEL;TYPE=CELL,PREF:(802) 555-0147\r\nTEL;TYPE=HOME,VOICE:(802) 555-0100\r\n"
           "EMAIL;TYPE=INTERNET:maggie@example.org\r\nBDAY:1958-07-04\r\nORG:Harbor Library\r\n"
           "END:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;J="
           "FCrgen\r\n"
           "TEL;HOME;VOICE:+49 30 1234567\r\nEMAIL;PREF;INTERNET:juergen@example.de\r\nBDAY:19800131\r\n"
           "END:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zo\xC3\xAB \xC3\x85kesson\r\nN:\xC3\x85kesson;Zo\xC3\xAB;;;\r\n"
           "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+1-555-555-0100;ext=102\r\nEMAIL:zoe@example.se\r\n"
           "BDAY:--0229\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Chen;Robert;;;\r\nTEL;TYPE=CELL:+1 802 555 0166\r\n"
           "EMAIL;TYPE=INTERNET:robert.chen@example.net\r\nBDAY:1975-11-02\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:newsletter@example.com\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Peter Hall\r\nBDAY:1971-02-30\r\nEND:VCARD\r\n";
}
