#include "VCardWriter.h"

#include "VCardValue.h"
#include "base/Error.h"
#include "engine/Table.h"

#include <QFileInfo>
#include <QSaveFile>

namespace books {

namespace {

constexpr int FoldOctets = 75;

QString date(const QDate& day)
{
    // A day without a known year is written as vCard 4.0 and ISO 8601 write it, month and day only.
    if (day.year() == VCardPerson::NoYear)
        return day.toString(QStringLiteral("--MMdd"));
    return day.toString(Qt::ISODate);
}

class Lines
{
public:
    void add(const char* nameAndParams, const QString& value)
    {
        out_ += VCardWriter::folded(QByteArray(nameAndParams) + ':' + value.toUtf8());
    }
    void text(const char* nameAndParams, const QString& value)
    {
        if (!value.isEmpty())
            add(nameAndParams, VCardValue::escape(value));
    }
    void flag(const char* name, bool on)
    {
        if (on)
            add(name, QStringLiteral("TRUE"));
    }
    QByteArray out_;
};

} // namespace

QByteArray VCardWriter::folded(const QByteArray& line)
{
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype at = 0;
    int room = FoldOctets;
    while (line.size() - at > room) {
        qsizetype cut = at + room;
        // Back up to the first byte of a UTF-8 character, so none is split between two lines.
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(at, cut - at);
        out += "\r\n ";
        at = cut;
        room = FoldOctets - 1; // the leading blank of a continuation line counts
    }
    out += line.mid(at);
    out += "\r\n";
    return out;
}

QByteArray VCardWriter::card(const VCardPerson& p)
{
    Lines lines;
    lines.add("BEGIN", QStringLiteral("VCARD"));
    lines.add("VERSION", QStringLiteral("3.0"));
    lines.add("N", VCardValue::escape(p.lastName) + QLatin1Char(';') + VCardValue::escape(p.firstName) +
                       QStringLiteral(";;;"));
    // FN must not be empty; a person without a name is known by what else there is.
    QString shown = p.displayName();
    for (const QString& other : {p.nickName, p.email})
        if (shown.isEmpty())
            shown = other;
    lines.add("FN", VCardValue::escape(shown));
    lines.text("NICKNAME", p.nickName);
    // The person table holds one postal address, the person's own: it is the home address. Its two
    // lines are the street's two lines.
    if (!(p.address1 + p.address2 + p.city + p.state + p.postal + p.country).isEmpty()) {
        QString street = p.address1;
        if (!p.address2.isEmpty())
            street += QLatin1Char('\n') + p.address2;
        lines.add("ADR;TYPE=HOME", QStringLiteral(";;") + VCardValue::escape(street) + QLatin1Char(';') +
                                       VCardValue::escape(p.city) + QLatin1Char(';') +
                                       VCardValue::escape(p.state) + QLatin1Char(';') +
                                       VCardValue::escape(p.postal) + QLatin1Char(';') +
                                       VCardValue::escape(p.country));
    }
    lines.text("TEL;TYPE=HOME,VOICE", p.homePh);
    // A vCard telephone has no extension of its own; it follows the number as people write it.
    QString work = p.workPh;
    if (!p.workExt.isEmpty())
        work = (work + QStringLiteral(" ext. ") + p.workExt).trimmed();
    lines.text("TEL;TYPE=WORK,VOICE", work);
    lines.text("TEL;TYPE=FAX", p.faxNo);
    lines.text("EMAIL;TYPE=INTERNET", p.email);
    if (p.birthDate.isValid())
        lines.add("BDAY", date(p.birthDate));
    // vCard 3.0 has no anniversary (4.0 brought ANNIVERSARY); X-ANNIVERSARY is the extension that
    // address books read in its place.
    if (p.anniv.isValid())
        lines.add("X-ANNIVERSARY", date(p.anniv));
    lines.text("CATEGORIES", p.category);
    lines.text("X-SPOUSE", p.spouse);
    lines.text("NOTE", p.notes);
    // What only this program keeps, under its own extension names, which other readers pass over.
    lines.text("X-DWELLKEEPER-CHILDREN", p.children);
    lines.text("X-DWELLKEEPER-HOBBIES", p.hobbies);
    lines.text("X-DWELLKEEPER-HEALTH", p.health);
    lines.flag("X-DWELLKEEPER-SENDCARD", p.sendCard);
    lines.flag("X-DWELLKEEPER-SENDANNIV", p.sendAnniv);
    lines.flag("X-DWELLKEEPER-SENDHOLIDAY", p.sendHoliday);
    lines.add("END", QStringLiteral("VCARD"));
    return lines.out_;
}

int VCardWriter::exportView(dw::Table& people, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw dw::Error(QStringLiteral("Cannot write \"%1\": %2").arg(name, file.errorString()));
    // A row being edited is settled first, as moving off it in the grid would: what is written is
    // what is stored.
    people.checkBrowseMode();
    const int rows = people.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QByteArray text = card(VCardPerson::fromRow(people, row));
        if (file.write(text) != text.size())
            throw dw::Error(QStringLiteral("Cannot write \"%1\": %2").arg(name, file.errorString()));
    }
    if (!file.commit())
        throw dw::Error(QStringLiteral("Cannot write \"%1\": %2").arg(name, file.errorString()));
    return rows;
}

} // namespace books
