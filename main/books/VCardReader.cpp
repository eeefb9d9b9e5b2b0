/*
 * Reads vCard text into VCard records. read takes physical lines from a device, strips their line
 * ends and a leading byte order mark, and hands each line to Parser::line. Parser::line joins
 * folded lines and quoted-printable soft breaks into one pending logical line. flush passes that
 * line to take, which tracks BEGIN:VCARD and END:VCARD and sends every other line to property to
 * split out the group, the name and the parameters, then undo the transfer encoding and the
 * character set. finish must follow the last line: it flushes the pending line and rejects an
 * unclosed card or a file without cards. Faults that spoil the file throw; a bad property only
 * records the card's first problem.
 */
#include "VCardReader.h"

#include "base/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace books {

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); the five codes it leaves undefined keep
// their Latin-1 meaning.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte becomes one character. Bytes 0x80 to 0x9F go through the table; every other byte
// becomes the code point of equal value, so 0x41 gives 'A' and 0xE9 gives U+00E9.
QString fromCp1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

bool decodeUtf8(const QByteArray& bytes, QString& text)
{
    // A fresh stateless decoder for each call, so an error from one piece of text never carries
    // over into the next, and hasError covers only these bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 tells fromQuotedPrintable that the "=" does not start an escape.
    return -1;
}

// "=XX" is a byte, "=" at a line's end a soft break; any other "=" is taken as written.
QByteArray fromQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        // A CR, an LF or a CR LF right after "=" is dropped together with it.
        if (i + 1 < in.size() && (in[i + 1] == '\n' || in[i + 1] == '\r')) {
            ++i;
            if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
            continue;
        }
        // Both digits must exist and be hexadecimal. For "=41" the byte is 0x41. "=4" at the end
        // or "=G1" keeps the "=" as text, and the loop goes on with the byte after it.
        const int high = i + 2 < in.size() ? hexDigit(in[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(in[i + 2]) : -1;
        if (low < 0) {
            out += '=';
            continue;
        }
        // "=C3" gives 12 * 16 + 3 = 195.
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

bool isBinaryProperty(const QString& name)
{
    return name == QLatin1String("PHOTO") || name == QLatin1String("LOGO") ||
           name == QLatin1String("SOUND") || name == QLatin1String("KEY");
}

// Letters, digits, '-' and '_' only; an empty name fails. Each byte is cast to unsigned char
// because std::isalnum is undefined for negative values.
bool isValidName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            return false;
    return true;
}

bool isMarker(const QByteArray& line, const char* marker)
{
    // Trimmed and compared without regard to case, so "begin:vcard " is a marker too.
    return line.trimmed().compare(marker, Qt::CaseInsensitive) == 0;
}

// Holds one logical line at a time in pending_. Each physical line either extends it or flushes it
// and opens the next. Whole cards collect in card_ and move to cards at END:VCARD.
class Parser
{
public:
    QList<VCard> cards;

    void line(const QByteArray& physical, int number)
    {
        // Text files hold no NUL byte, so one is taken as proof of a binary file, and the whole
        // read stops.
        if (physical.contains('\0'))
            throw dw::Error(QStringLiteral("Line %1 holds binary data (a NUL byte): this is not a vCard "
                                           "file.")
                                .arg(number));
        // Lets finish tell a file of blank lines from one that has text but no card.
        sawText_ = sawText_ || !physical.trimmed().isEmpty();
        // Checked before folding: after a soft break the next line is taken whole, leading blank
        // included, because quoted-printable continuations are not folded with a space.
        if (open_ && softBreakPending()) {
            pending_.chop(1); // a quoted-printable value goes on in the next line, as it is
            append(physical, number);
            return;
        }
        // A fold removes exactly one leading space or tab; any further blanks belong to the value.
        if (open_ && !physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t')) {
            append(physical.mid(1), number);
            return;
        }
        // Any other line ends the pending property, which must reach take before the new one
        // replaces it. A blank line ends a property and is otherwise skipped.
        flush();
        if (physical.trimmed().isEmpty())
            return;
        pending_ = physical;
        pendingLine_ = number;
        open_ = true;
        // Reset for each logical line, because whether it is quoted-printable depends only on its
        // own head.
        headEnd_ = -1;
        quotedPrintable_ = false;
        findHead(0);
    }

    void finish()
    {
        flush();
        if (inCard_)
            throw dw::Error(QStringLiteral("The card that begins at line %1 has no END:VCARD line: the "
                                           "file ends inside it.")
                                .arg(card_.line));
        // sawText_ chooses the message: the file is empty or merely cardless.
        if (cards.isEmpty())
            throw dw::Error(sawText_ ? QStringLiteral("The file holds no card (no BEGIN:VCARD line).")
                                     : QStringLiteral("The file is empty."));
    }

private:
    // Whether the pending property is quoted-printable, settled once its name and parameters have
    // ended (at the first colon), so that a long value is never scanned again line by line.
    void findHead(qsizetype from)
    {
        // Once the head has ended, later appends cost no search.
        if (headEnd_ >= 0)
            return;
        // The search starts at `from`, the old size passed in by append, so only the new bytes are
        // scanned. For "NOTE;ENCODING=QUOTED-PRINTABLE:=41" the colon is found at 30.
        const qsizetype colon = pending_.indexOf(':', from);
        if (colon < 0)
            return;
        headEnd_ = colon;
        // contains matches both the 2.1 form "NOTE;QUOTED-PRINTABLE" and
        // "ENCODING=QUOTED-PRINTABLE", in any case.
        quotedPrintable_ = pending_.left(colon).toUpper().contains("QUOTED-PRINTABLE");
    }
    // Only quoted-printable values have soft breaks. A plain value ending in '=' ends its property
    // at the line end.
    bool softBreakPending() const { return quotedPrintable_ && pending_.endsWith('='); }

    void append(const QByteArray& bytes, int number)
    {
        // Checked before appending, so pending_ never grows past MaxLineBytes however many
        // continuation lines follow.
        if (pending_.size() + bytes.size() > VCardReader::MaxLineBytes)
            throw dw::Error(QStringLiteral("The property that begins at line %1 is longer than %2 MB "
                                           "(at line %3): this is not a vCard an address book writes.")
                                .arg(pendingLine_)
                                .arg(VCardReader::MaxLineBytes / (1024 * 1024))
                                .arg(number));
        const qsizetype from = pending_.size();
        pending_ += bytes;
        findHead(from);
    }

    void flush()
    {
        if (!open_)
            return;
        // pending_ is copied out and cleared before take, so it is already empty when line fills
        // it with the next logical line.
        open_ = false;
        const QByteArray logical = pending_;
        pending_.clear();
        take(logical, pendingLine_);
    }

    void take(const QByteArray& logical, int number)
    {
        // Outside a card only BEGIN:VCARD may stand. Bytes that are not UTF-8 are reported as
        // such, before the more general message.
        if (!inCard_) {
            if (!isMarker(logical, "BEGIN:VCARD")) {
                QString text;
                if (!decodeUtf8(logical, text))
                    throw dw::Error(QStringLiteral("Line %1 is not valid UTF-8 text: this is not a vCard "
                                                   "file.")
                                        .arg(number));
                throw dw::Error(QStringLiteral("Line %1 is not part of a card (a card runs from "
                                               "BEGIN:VCARD to END:VCARD): this is not a vCard file.")
                                    .arg(number));
            }
            inCard_ = true;
            card_ = VCard();
            // Numbered from the cards already closed, so the first card is 1.
            card_.number = int(cards.size()) + 1;
            card_.line = number;
            return;
        }
        if (isMarker(logical, "END:VCARD")) {
            // A card joins cards only at its END, so one left open never reaches the caller.
            cards.append(card_);
            inCard_ = false;
            return;
        }
        // A second BEGIN:VCARD means the first card was never closed, which spoils the whole file.
        if (isMarker(logical, "BEGIN:VCARD"))
            throw dw::Error(QStringLiteral("Line %1 begins a card inside the card that begins at line %2, "
                                           "which has no END:VCARD line.")
                                .arg(number)
                                .arg(card_.line));
        property(logical, number);
    }

    void problem(const QString& text)
    {
        // Keeps the first problem only, so the message names the earliest bad line of the card.
        if (card_.problem.isEmpty())
            card_.problem = text;
    }

    void property(const QByteArray& logical, int number)
    {
        VCardProperty p;
        p.line = number;
        qsizetype at = 0;
        // The name runs to the first ';' or ':'.
        while (at < logical.size() && logical[at] != ';' && logical[at] != ':')
            ++at;
        QByteArray name = logical.left(at).trimmed();
        // The group ends at the last dot: "item1.TEL" gives group "item1" and name "TEL".
        const qsizetype dot = name.lastIndexOf('.');
        if (dot >= 0) {
            p.group = QString::fromLatin1(name.left(dot));
            name = name.mid(dot + 1);
        }
        // No ';' or ':' at all, or a bad name, makes a problem for this card only. Bytes that are
        // not UTF-8 still fail the whole file.
        if (at >= logical.size() || !isValidName(name)) {
            QString text;
            if (!decodeUtf8(logical, text))
                throw dw::Error(QStringLiteral("Line %1 is not valid UTF-8 text.").arg(number));
            problem(QStringLiteral("line %1 is not a vCard property").arg(number));
            return;
        }
        p.name = QString::fromLatin1(name).toUpper();

        // Parameters, up to the first colon outside quotes.
        while (at < logical.size() && logical[at] == ';') {
            ++at;
            QByteArray paramName;
            QList<QByteArray> values;
            QByteArray current;
            // quoted hides ';', ':', ',' and '=' inside double quotes; seenEquals splits the name
            // from the values at the first '=' only.
            bool quoted = false, seenEquals = false;
            for (; at < logical.size(); ++at) {
                const char c = logical[at];
                // Inside quotes every byte is text; the quote marks themselves are dropped.
                if (quoted) {
                    if (c == '"')
                        quoted = false;
                    else
                        current += c;
                } else if (c == '"') {
                    quoted = true;
                } else if (c == ';' || c == ':') {
                    break;
                } else if (c == '=' && !seenEquals) {
                    seenEquals = true;
                    paramName = current.trimmed();
                    current.clear();
                } else if (c == ',' && seenEquals) {
                    values << current;
                    current.clear();
                } else {
                    current += c;
                }
            }
            // The value still being gathered when ';' or ':' was reached is the last one.
            if (seenEquals) {
                values << current;
            } else {
                // vCard 2.1 names an encoding or a type on its own: "TEL;HOME;VOICE",
                // "NOTE;QUOTED-PRINTABLE".
                const QByteArray bare = current.trimmed().toUpper();
                const bool encoding =
                    bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
                // "TEL;HOME" gives TYPE {"HOME"}; "NOTE;QUOTED-PRINTABLE" gives ENCODING
                // {"QUOTED-PRINTABLE"}.
                paramName = encoding ? QByteArray("ENCODING") : QByteArray("TYPE");
                values = {current.trimmed()};
            }
            QStringList decoded;
            for (const QByteArray& v : values) {
                QString text;
                if (!decodeUtf8(v, text))
                    throw dw::Error(QStringLiteral("Line %1 is not valid UTF-8 text.").arg(number));
                decoded << text.trimmed();
            }
            // Each occurrence stays a pair of its own; param merges repeated names when asked.
            p.params.append({QString::fromLatin1(paramName).toUpper(), decoded});
        }
        // The loops stop only at ':' or at the end. Reaching the end means the head never closed,
        // as with an unbalanced quote.
        if (at >= logical.size() || logical[at] != ':') {
            problem(QStringLiteral("line %1 is not a vCard property").arg(number));
            return;
        }
        // The value stays bytes until the transfer encoding is undone, because the character set
        // describes the decoded bytes.
        QByteArray raw = logical.mid(at + 1);
        if (isBinaryProperty(p.name)) {
            card_.properties.append(p); // pictures and sounds are not read
            return;
        }

        // The first ENCODING value, or empty when there is none. Empty leaves the bytes as they
        // are.
        const QString encoding = p.param(QStringLiteral("ENCODING")).value(0).toUpper();
        if (encoding == QLatin1String("QUOTED-PRINTABLE"))
            raw = fromQuotedPrintable(raw);
        else if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64"))
            raw = QByteArray::fromBase64(raw);

        const QString charset = p.param(QStringLiteral("CHARSET")).value(0).toUpper();
        // No CHARSET means UTF-8. US-ASCII is read as UTF-8, of which it is a subset.
        if (charset.isEmpty() || charset == QLatin1String("UTF-8") || charset == QLatin1String("UTF8") ||
            charset == QLatin1String("US-ASCII")) {
            if (!decodeUtf8(raw, p.value))
                throw dw::Error(QStringLiteral("Line %1 is not valid UTF-8 text%2.")
                                    .arg(number)
                                    .arg(charset.isEmpty() ? QStringLiteral(" (and names no other character "
                                                                            "set)")
                                                           : QString()));
        } else if (charset == QLatin1String("ISO-8859-1") || charset == QLatin1String("LATIN1")) {
            // Latin-1 maps each byte to the code point of equal value.
            p.value = QString::fromLatin1(raw);
        } else if (charset == QLatin1String("WINDOWS-1252") || charset == QLatin1String("CP1252")) {
            p.value = fromCp1252(raw);
        } else {
            // Any other name is looked up by QStringDecoder. One it does not know makes a card
            // problem and leaves the property out.
            QStringDecoder decoder(charset.toLatin1().constData());
            if (!decoder.isValid()) {
                problem(QStringLiteral("line %1 is written in the character set %2, which is not known")
                            .arg(number)
                            .arg(charset));
                return;
            }
            p.value = decoder.decode(raw);
        }
        // A decoded NUL (=00) would end the text in other programs' hands; it carries nothing.
        p.value.remove(QChar(u'\0'));
        // VERSION is kept both on the card, trimmed, and among the properties.
        if (p.name == QLatin1String("VERSION"))
            card_.version = p.value.trimmed();
        card_.properties.append(p);
    }

    QByteArray pending_;
    qsizetype headEnd_ = -1;
    bool quotedPrintable_ = false;
    int pendingLine_ = 0;
    bool open_ = false;
    bool inCard_ = false;
    bool sawText_ = false;
    VCard card_;
};

} // namespace

QStringList VCardProperty::param(const QString& name) const
{
    QStringList values;
    // Values of every occurrence, in file order: "TYPE=HOME;TYPE=VOICE" gives {"HOME", "VOICE"}.
    for (const auto& [key, list] : params)
        if (key == name)
            values += list;
    return values;
}

bool VCardProperty::hasType(const QString& type) const
{
    // TYPE="work,voice" (4.0) is a list as much as TYPE=work,voice.
    for (const QString& value : param(QStringLiteral("TYPE")))
        for (const QString& one : value.split(QLatin1Char(',')))
            if (one.trimmed().compare(type, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool VCardProperty::isPreferred() const
{
    // PREF must equal "1" after trimming, so PREF=2 is not preferred.
    return hasType(QStringLiteral("PREF")) ||
           param(QStringLiteral("PREF")).value(0).trimmed() == QLatin1String("1");
}

QList<const VCardProperty*> VCard::all(const QString& name) const
{
    QList<const VCardProperty*> found;
    // Pointers into properties, usable only while the card lives and its list is not changed.
    for (const VCardProperty& p : properties)
        if (p.name == name)
            found << &p;
    return found;
}

const VCardProperty* VCard::first(const QString& name) const
{
    // The first match in file order, or nullptr when the name is absent.
    for (const VCardProperty& p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

QList<VCard> VCardReader::read(QIODevice& device)
{
    Parser parser;
    int number = 0;
    bool firstLine = true;
    // One buffer for every line: a line longer than the limit is read only as far as the limit.
    QByteArray buffer(MaxLineBytes + 2, Qt::Uninitialized);
    while (!device.atEnd()) {
        const qint64 length = device.readLine(buffer.data(), buffer.size());
        ++number;
        // A negative length is a read error on the device, not the end of the data.
        if (length < 0)
            throw dw::Error(
                QStringLiteral("Line %1 cannot be read: %2").arg(number).arg(device.errorString()));
        QByteArray line(buffer.constData(), length);
        // A line without '\n' is either the file's last line or one cut at the buffer; only a cut
        // line can be longer than MaxLineBytes.
        if (line.endsWith('\n'))
            line.chop(1);
        else if (line.size() > MaxLineBytes)
            throw dw::Error(QStringLiteral("Line %1 is longer than %2 MB: this is not a vCard an address "
                                           "book writes.")
                                .arg(number)
                                .arg(MaxLineBytes / (1024 * 1024)));
        // CR is removed after LF, so lines ending in CR LF and lines ending in LF both arrive
        // bare.
        if (line.endsWith('\r'))
            line.chop(1);
        if (firstLine && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3); // a byte order mark
        firstLine = false;
        // Numbered from 1 and counted for every physical line, blank ones included, so messages
        // match the line numbers an editor shows.
        parser.line(line, number);
    }
    // Without finish the last property and the check for an unclosed card would be lost.
    parser.finish();
    return parser.cards;
}

QList<VCard> VCardReader::read(const QByteArray& bytes)
{
    // QBuffer needs a modifiable QByteArray, so the const input is copied.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

QList<VCard> VCardReader::readFile(const QString& path)
{
    // Messages name only the file, not its folder.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw dw::Error(QStringLiteral("Cannot open \"%1\": %2").arg(name, file.errorString()));
    try {
        return read(file);
    } catch (const dw::Error& e) {
        // Errors from read get the file's name on a line of their own. An open failure throws
        // before the try and is not wrapped.
        throw dw::Error(QStringLiteral("\"%1\" cannot be imported.\r\n%2").arg(name, e.message()));
    }
}

} // namespace books
