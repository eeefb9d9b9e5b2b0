#pragma once

#include <QByteArray>

class TdataMod;

// Fills the address book and the medical records: a few people, one of them with three years of
// holiday cards, and the household's medical records, whose family doctor is in the address book.
// Leaves the person with the cards and the member with the most data current.
void fillAddressMedical(TdataMod& data);

// A vCard file as common address books write them, for the import preview: people of several
// versions, one whose extra numbers go to the notes, and two cards that are refused.
QByteArray sampleVCardFile();
