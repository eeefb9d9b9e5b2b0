#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QIODevice;

namespace books {

// One property of a card, unfolded and decoded (quoted-printable or base64, then its character set),
// with the backslash escapes of the text still in place: structured values split at the unescaped
// separators, so unescaping is the reader of the value's business (VCardValue).
struct VCardProperty
{
    QString group;                             // "item1" of "item1.TEL", or empty
    QString name;                              // upper case
    QList<QPair<QString, QStringList>> params; // names upper case, values as written, unquoted
    QString value;
    int line = 0; // the line of the file where the property begins

    // The values of a parameter, of every occurrence of it ("TYPE=HOME;TYPE=VOICE"), empty if absent.
    QStringList param(const QString& name) const;
    // Whether TYPE holds `type`, without regard to case; vCard 2.1's bare parameters count as types.
    bool hasType(const QString& type) const;
    // Marked preferred: TYPE=PREF (3.0) or PREF=1 (4.0).
    bool isPreferred() const;
};

struct VCard
{
    int number = 0; // 1 for the first card of the file
    int line = 0;   // the line of its BEGIN:VCARD
    QString version;
    QList<VCardProperty> properties;
    // Why the card cannot be taken although the file can (a line that is no property, a character set
    // that is not known); empty for a sound card.
    QString problem;

    QList<const VCardProperty*> all(const QString& name) const;
    const VCardProperty* first(const QString& name) const;
};

// Reads vCard files of versions 2.1, 3.0 and 4.0: several cards a file, lines ending in CRLF or LF and
// folded with a space or a tab, quoted-printable values with their soft line breaks, and a character
// set per value (UTF-8 unless CHARSET names another). A file that cannot be read as a whole (empty,
// binary, not UTF-8, a card without its END, a line of many megabytes) throws dw::Error with a message
// that names the problem and the line; nothing of it is kept. A card that is broken in itself keeps
// its problem and the others are read on.
class VCardReader
{
public:
    // A property longer than this, after unfolding, makes the file unreadable: no address book writes
    // one (a picture of that size aside, which is not read), and it keeps a hostile file from taking
    // the memory.
    static constexpr qint64 MaxLineBytes = 4 * 1024 * 1024;

    static QList<VCard> readFile(const QString& path);
    static QList<VCard> read(QIODevice& device);
    static QList<VCard> read(const QByteArray& bytes);
};

} // namespace books
