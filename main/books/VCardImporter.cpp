/*
 * Maps parsed vCards onto person records and stores them. plan() runs one CardMapper per card;
 * map() calls name, address, phones, emails, dates and others in that order to fill a VCardPerson.
 * Along the way it gathers "Label: value" lines for what has no field or does not fit, and these
 * follow the NOTE text in the notes. A card is refused for a problem from its parser, an unknown
 * version, a missing name or an invalid date. write() appends every planned person in one
 * TransactionScope over the person and counter tables, with QuietViews keeping the table's
 * controls disabled, and then moves to the first new row.
 */
#include "VCardImporter.h"

#include "VCardValue.h"
#include "base/Error.h"
#include "engine/Field.h"
#include "engine/Table.h"
#include "engine/TransactionScope.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace books {

namespace {

QString text(const VCardProperty* p)
{
    // A missing property reads as an empty string, so callers can pass card_.first() without
    // checking it.
    return p ? VCardValue::unescape(p->value).trimmed() : QString();
}

// The properties of one name, the preferred ones first, otherwise in the order of the card.
QList<const VCardProperty*> byPreference(const VCard& card, const QString& name)
{
    QList<const VCardProperty*> found = card.all(name);
    // A stable partition keeps the card's order inside each group: TEL a, TEL;PREF b, TEL c come
    // out as b, a, c.
    std::stable_partition(found.begin(), found.end(),
                          [](const VCardProperty* p) { return p->isPreferred(); });
    return found;
}

enum class DateKind { Date, Text, Invalid };

DateKind parseDate(const VCardProperty& p, QDate& day)
{
    // A date marked VALUE=text is never parsed, so its text cannot refuse the card.
    if (p.param(QStringLiteral("VALUE")).value(0).compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return DateKind::Text;
    QString value = text(&p);
    // "19800131T120000" is cut to "19800131"; a 'T' at position 0 is left in place.
    const qsizetype time = value.indexOf(QLatin1Char('T'));
    if (time > 0)
        value.truncate(time);
    // The full form takes hyphens or not ("19800131", "1980-01-31"); the form without a year needs
    // the leading "--".
    static const QRegularExpression full(QStringLiteral(R"(^(\d{4})-?(\d{2})-?(\d{2})$)"));
    static const QRegularExpression noYear(QStringLiteral(R"(^--(\d{2})-?(\d{2})$)"));
    if (const QRegularExpressionMatch m = full.match(value); m.hasMatch()) {
        int year = m.captured(1).toInt();
        // Common address books mark a day without a year with a year of their choosing.
        if (p.param(QStringLiteral("X-APPLE-OMIT-YEAR")).value(0).toInt() == year && year > 0)
            year = VCardPerson::NoYear;
        // QDate rejects impossible days such as month 13 or February 30, which then count as
        // Invalid.
        day = QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
    } else if (const QRegularExpressionMatch m = noYear.match(value); m.hasMatch()) {
        day = QDate(VCardPerson::NoYear, m.captured(1).toInt(), m.captured(2).toInt());
    } else {
        // Text matching neither pattern clears the day, so the result is Invalid.
        day = QDate();
    }
    return day.isValid() ? DateKind::Date : DateKind::Invalid;
}

// Maps one card onto a person. refusal is set only when map() returns false, and kept lists each
// label added to the notes once.
class CardMapper
{
public:
    CardMapper(const VCard& card, const dw::Table& people) : card_(card), people_(people) {}

    QString refusal;
    VCardPerson person;
    QStringList kept;

    QString shownName() const
    {
        // Tries FN, N, ORG and then EMAIL, and returns the first that gives non-empty text after
        // its components are flattened.
        for (const char* name : {"FN", "N", "ORG", "EMAIL"}) {
            const VCardProperty* p = card_.first(QString::fromLatin1(name));
            if (!p)
                continue;
            QStringList parts;
            for (const QStringList& component : VCardValue::components(p->value))
                parts += component;
            // For N the family name moves to the end: "Doe;John" shows as "John Doe".
            const QString shown = (QString::fromLatin1(name) == QLatin1String("N") && parts.size() > 1
                                       ? parts.mid(1) + parts.mid(0, 1)
                                       : parts)
                                      .join(QLatin1Char(' '))
                                      .trimmed();
            if (!shown.isEmpty())
                return shown;
        }
        return {};
    }

    bool map()
    {
        // Steps run in this order, which is also the order of the extra lines in the notes; a
        // missing name stops before anything else is mapped.
        if (!name())
            return false;
        address();
        phones();
        emails();
        if (!dates())
            return false;
        others();
        QStringList notes;
        for (const VCardProperty* p : card_.all(QStringLiteral("NOTE")))
            if (!text(p).isEmpty())
                notes << text(p);
        // The card's own NOTE values come first, then the extra lines in the order they were
        // added.
        notes += extras_;
        person.notes = notes.join(QLatin1Char('\n'));
        return true;
    }

private:
    // Sets a field of the person; a value longer than the field keeps what fits and goes to the
    // notes whole.
    void fit(QString VCardPerson::*member, const char* fieldName, const QString& value)
    {
        const dw::Field* field = people_.fieldByName(QString::fromLatin1(fieldName));
        // Sizes are compared in characters: with a field of 20 and a value of 25, the field gets
        // the first 20 and the notes get the whole value.
        if (value.size() > field->size()) {
            person.*member = value.left(field->size());
            extra(field->displayLabel(), value);
        } else {
            person.*member = value;
        }
    }

    void extra(const QString& label, const QString& value)
    {
        // Empty values add nothing; newlines inside a value become ", " so each extra stays on one
        // line of the notes.
        if (value.isEmpty())
            return;
        extras_ << label + QStringLiteral(": ") +
                       QString(value).replace(QLatin1Char('\n'), QStringLiteral(", "));
        if (!kept.contains(label))
            kept << label;
    }

    bool name()
    {
        // A card without N gives no components, and every part below is then empty.
        const QList<QStringList> n = VCardValue::components(
            card_.first(QStringLiteral("N")) ? card_.first(QStringLiteral("N"))->value : QString());
        auto part = [&n](int i) { return n.value(i).join(QLatin1Char(' ')); };
        // Given and additional names make the first name, family name and suffix the last; the
        // prefix (index 3) is skipped. "Doe;John;Q;Dr.;Jr." gives "John Q" and "Doe Jr.".
        QString first = (part(1) + QLatin1Char(' ') + part(2)).trimmed();
        QString last = (part(0) + QLatin1Char(' ') + part(4)).trimmed();
        const QList<QStringList> orgParts = VCardValue::components(
            card_.first(QStringLiteral("ORG")) ? card_.first(QStringLiteral("ORG"))->value : QString());
        const QString org = orgParts.value(0).join(QLatin1Char(' '));
        bool orgIsName = false;
        if (first.isEmpty() && last.isEmpty()) {
            const QString fn = text(card_.first(QStringLiteral("FN")));
            const bool company = text(card_.first(QStringLiteral("X-ABSHOWAS")))
                                     .compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0;
            // FN stays whole as the last name when it equals the organisation or X-ABSHOWAS is
            // COMPANY. Only equality with ORG keeps the organisation out of the notes.
            if (!fn.isEmpty() && (fn == org || company)) {
                last = fn;
                orgIsName = fn == org;
            } else if (!fn.isEmpty()) {
                // The split is at the last blank: "Mary Ann Smith" gives "Mary Ann" and "Smith"; a
                // single word becomes the last name alone.
                const qsizetype blank = fn.lastIndexOf(QLatin1Char(' '));
                first = blank < 0 ? QString() : fn.left(blank).trimmed();
                last = blank < 0 ? fn : fn.mid(blank + 1);
            } else if (!org.isEmpty()) {
                last = org;
                orgIsName = true;
            } else {
                refusal = QStringLiteral("it has no name (no N, FN or ORG)");
                return false;
            }
        }
        fit(&VCardPerson::firstName, "FirstName", first);
        fit(&VCardPerson::lastName, "LastName", last);
        // The organisation goes to the notes unless it became the name; its units are joined with
        // ", ".
        if (!orgIsName) {
            QStringList units;
            for (const QStringList& unit : orgParts)
                units += unit;
            extra(QStringLiteral("Organization"), units.join(QStringLiteral(", ")));
        }
        return true;
    }

    // Flattens every component value and splits it at newlines, dropping empty pieces, into one
    // comma-separated line.
    static QString oneLine(const QList<QStringList>& components)
    {
        QStringList parts;
        for (const QStringList& component : components)
            for (const QString& value : component)
                parts += value.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return parts.join(QStringLiteral(", "));
    }

    void address()
    {
        QList<const VCardProperty*> all = byPreference(card_, QStringLiteral("ADR"));
        if (all.isEmpty())
            return;
        // The search runs over the preference order, so a preferred HOME address wins over another
        // HOME one.
        auto home = std::find_if(all.begin(), all.end(),
                                 [](const VCardProperty* p) { return p->hasType(QStringLiteral("HOME")); });
        const VCardProperty* chosen = home != all.end() ? *home : all.first();
        for (const VCardProperty* p : all)
            if (p != chosen)
                extra(p->hasType(QStringLiteral("WORK")) ? QStringLiteral("Address (work)")
                                                         : QStringLiteral("Address"),
                      oneLine(VCardValue::components(p->value)));

        // ADR components by index: 0 box, 1 extended address, 2 street, 3 city, 4 state, 5 postal
        // code, 6 country.
        const QList<QStringList> c = VCardValue::components(chosen->value);
        QStringList lines;
        // Street lines come first, then extended address values, then boxes; blank street lines
        // are dropped.
        for (const QString& street : c.value(2))
            for (const QString& line : street.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
        lines += c.value(1);
        for (const QString& box : c.value(0))
            lines << (box.contains(QLatin1String("box"), Qt::CaseInsensitive)
                          ? box
                          : QStringLiteral("PO Box ") + box);
        // Address1 is empty when there are no lines; the remaining lines share Address2.
        fit(&VCardPerson::address1, "Address1", lines.value(0));
        fit(&VCardPerson::address2, "Address2", lines.mid(1).join(QStringLiteral(", ")));
        fit(&VCardPerson::city, "City", c.value(3).join(QStringLiteral(", ")));
        fit(&VCardPerson::state, "State", c.value(4).join(QStringLiteral(", ")));
        fit(&VCardPerson::postal, "Postal", c.value(5).join(QStringLiteral(", ")));
        fit(&VCardPerson::country, "Country", c.value(6).join(QStringLiteral(", ")));
    }

    void workPhone(const QString& number, const QString& extension)
    {
        QString phone = number, ext = extension;
        static const QRegularExpression written(
            QStringLiteral(R"(^(.*?)[\s,]*(?:extension|ext\.?)\s*(\S.*)$)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression x(QStringLiteral(R"(^(.*\d)\s*x\s*(\d+)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
        // An extension given with the number wins; only without one is the number searched for a
        // written extension.
        if (ext.isEmpty()) {
            QRegularExpressionMatch m = written.match(phone);
            // The written form is tried first, so "555-1234 ext. 12" gives "555-1234" and "12";
            // "555-1234x12" needs the x pattern and gives the same.
            if (!m.hasMatch())
                m = x.match(phone);
            if (m.hasMatch()) {
                ext = m.captured(2).trimmed();
                phone = m.captured(1).trimmed();
            }
        }
        fit(&VCardPerson::workPh, "WorkPh", phone);
        fit(&VCardPerson::workExt, "WorkExt", ext);
    }

    void phones()
    {
        QList<QPair<QString, QString>> untyped; // number and extension
        QStringList mobiles;
        for (const VCardProperty* p : byPreference(card_, QStringLiteral("TEL"))) {
            QString number = text(p), ext;
            // "tel:+1-555-1234;ext=12" gives the number "+1-555-1234" and the extension "12".
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
                const QStringList parts = number.mid(4).split(QLatin1Char(';'));
                number = parts.value(0);
                for (const QString& param : parts.mid(1))
                    if (param.startsWith(QLatin1String("ext="), Qt::CaseInsensitive))
                        ext = param.mid(4);
            }
            if (number.isEmpty() && ext.isEmpty())
                continue;
            auto is = [p](const char* type) { return p->hasType(QString::fromLatin1(type)); };
            // The type checks run in this order, so TYPE=WORK,FAX counts as a fax and
            // TYPE=HOME,CELL as a mobile.
            if (is("FAX")) {
                if (person.faxNo.isEmpty())
                    fit(&VCardPerson::faxNo, "FaxNo", number);
                else
                    extra(QStringLiteral("Fax"), number);
            } else if (is("PAGER")) {
                // Pagers have no field and always go to the notes.
                extra(QStringLiteral("Pager"), number);
            } else if (is("CELL") || is("MOBILE") || is("IPHONE")) {
                mobiles << number;
            } else if (is("WORK")) {
                // The work phone counts as taken when either its number or its extension is set.
                if (person.workPh.isEmpty() && person.workExt.isEmpty())
                    workPhone(number, ext);
                else
                    extra(QStringLiteral("Work phone"), number);
            } else if (is("HOME")) {
                if (person.homePh.isEmpty())
                    fit(&VCardPerson::homePh, "HomePh", number);
                else
                    extra(QStringLiteral("Home phone"), number);
            } else {
                // Untyped numbers wait until every typed number has been placed, so a typed home
                // or work number keeps its field.
                untyped.append({number, ext});
            }
        }
        for (const auto& [number, ext] : untyped) {
            // An untyped number with an extension never becomes the home phone; it goes to the
            // work phone if that is free.
            if (person.homePh.isEmpty() && ext.isEmpty())
                fit(&VCardPerson::homePh, "HomePh", number);
            else if (person.workPh.isEmpty() && person.workExt.isEmpty())
                workPhone(number, ext);
            else
                extra(QStringLiteral("Phone"), number);
        }
        // Mobiles come last, so one fills the home phone only when no home or untyped number did.
        for (const QString& number : mobiles) {
            if (person.homePh.isEmpty())
                fit(&VCardPerson::homePh, "HomePh", number);
            else
                extra(QStringLiteral("Mobile"), number);
        }
    }

    void emails()
    {
        for (const VCardProperty* p : byPreference(card_, QStringLiteral("EMAIL"))) {
            QString address = text(p);
            // A "mailto:" prefix is removed, so the first non-empty address in preference order
            // fills Email.
            if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                address = address.mid(7);
            if (address.isEmpty())
                continue;
            if (person.email.isEmpty())
                fit(&VCardPerson::email, "Email", address);
            else
                extra(QStringLiteral("E-mail"), address);
        }
    }

    // The first of the candidates with a value; false when it is no date (the card is refused then).
    bool date(const QList<const VCardProperty*>& candidates, QDate& day, const QString& label)
    {
        // Only the first candidate with text decides; later ones are ignored. With no candidates
        // the day is left untouched and the result is true.
        for (const VCardProperty* p : candidates) {
            if (!p || text(p).isEmpty())
                continue;
            switch (parseDate(*p, day)) {
            case DateKind::Date:
                return true;
            case DateKind::Text:
                extra(label, text(p));
                return true;
            case DateKind::Invalid:
                // The refusal names the property, its text and its line in the file.
                refusal =
                    QStringLiteral("%1 \"%2\" (line %3) is not a date").arg(p->name, text(p)).arg(p->line);
                return false;
            }
        }
        return true;
    }

    bool dates()
    {
        QList<const VCardProperty*> anniversaries;
        // Candidates are taken in the order of these names, then the labelled dates below, so
        // ANNIVERSARY wins when several are present.
        for (const char* name : {"ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY",
                                 "X-MS-ANNIVERSARY", "X-KADDRESSBOOK-X-ANNIVERSARY"})
            anniversaries += card_.all(QString::fromLatin1(name));
        // A labelled date of a desktop address book: the label is a property of the same group.
        QSet<QString> anniversaryGroups;
        // Groups whose X-ABLABEL contains "Anniversary" mark the X-ABDATE of the same group as an
        // anniversary; ungrouped labels are ignored.
        for (const VCardProperty* label : card_.all(QStringLiteral("X-ABLABEL")))
            if (!label->group.isEmpty() &&
                label->value.contains(QLatin1String("Anniversary"), Qt::CaseInsensitive))
                anniversaryGroups.insert(label->group);
        for (const VCardProperty* p : card_.all(QStringLiteral("X-ABDATE")))
            if (anniversaryGroups.contains(p->group))
                anniversaries << p;
        // The && stops at an invalid birthday, so its refusal is not overwritten by the
        // anniversary check.
        return date(card_.all(QStringLiteral("BDAY")), person.birthDate, QStringLiteral("Birthday")) &&
               date(anniversaries, person.anniv, QStringLiteral("Anniversary"));
    }

    void others()
    {
        // Only the first NICKNAME is used, its list joined with ", "; categories are gathered from
        // every CATEGORIES property.
        fit(&VCardPerson::nickName, "NickName",
            VCardValue::list(card_.first(QStringLiteral("NICKNAME"))
                                 ? card_.first(QStringLiteral("NICKNAME"))->value
                                 : QString())
                .join(QStringLiteral(", ")));
        QStringList categories;
        for (const VCardProperty* p : card_.all(QStringLiteral("CATEGORIES")))
            categories += VCardValue::list(p->value);
        fit(&VCardPerson::category, "Category", categories.join(QStringLiteral(", ")));

        QString spouse;
        // The first extension with a value sets the spouse, and RELATED is consulted only if none
        // did.
        for (const char* name :
             {"X-SPOUSE", "X-EVOLUTION-SPOUSE", "X-MS-SPOUSE", "X-KADDRESSBOOK-X-SPOUSESNAME"})
            if (spouse.isEmpty())
                spouse = text(card_.first(QString::fromLatin1(name)));
        // A RELATED value starting with a scheme such as "urn:" is skipped; plain text such as
        // "Jane" is taken.
        static const QRegularExpression uri(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        for (const VCardProperty* p : card_.all(QStringLiteral("RELATED")))
            if (spouse.isEmpty() && p->hasType(QStringLiteral("spouse")) && !uri.match(text(p)).hasMatch())
                spouse = text(p);
        fit(&VCardPerson::spouse, "Spous", spouse);

        // Every title and web address goes to the notes, each as its own line.
        for (const VCardProperty* p : card_.all(QStringLiteral("TITLE")))
            extra(QStringLiteral("Title"), text(p));
        for (const VCardProperty* p : card_.all(QStringLiteral("URL")))
            extra(QStringLiteral("Web"), text(p));

        fit(&VCardPerson::children, "Children", text(card_.first(QStringLiteral("X-DWELLKEEPER-CHILDREN"))));
        fit(&VCardPerson::hobbies, "Hobbies", text(card_.first(QStringLiteral("X-DWELLKEEPER-HOBBIES"))));
        fit(&VCardPerson::health, "Health", text(card_.first(QStringLiteral("X-DWELLKEEPER-HEALTH"))));
        // A flag is set only by "TRUE" in any letter case or by "1"; a missing property leaves it
        // false.
        auto flag = [this](const char* name) {
            const QString value = text(card_.first(QString::fromLatin1(name)));
            return value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                   value == QLatin1String("1");
        };
        person.sendCard = flag("X-DWELLKEEPER-SENDCARD");
        person.sendAnniv = flag("X-DWELLKEEPER-SENDANNIV");
        person.sendHoliday = flag("X-DWELLKEEPER-SENDHOLIDAY");
    }

    const VCard& card_;
    const dw::Table& people_;
    QStringList extras_;
};

bool knownVersion(const QString& version)
{
    // A card without a version is accepted.
    return version.isEmpty() || version == QLatin1String("2.1") || version == QLatin1String("3.0") ||
           version == QLatin1String("4.0");
}

// Keeps the table's views still while the people are written, and lets them catch up once.
class QuietViews
{
public:
    // The destructor re-enables the controls, including when write() leaves by an exception.
    explicit QuietViews(dw::Table& table) : table_(table) { table_.disableControls(); }
    ~QuietViews() { table_.enableControls(); }
    QuietViews(const QuietViews&) = delete;
    QuietViews& operator=(const QuietViews&) = delete;

private:
    dw::Table& table_;
};

} // namespace

// Checks run in order: the parser's problem, then the version, then the mapping; the first reason
// found is kept.
VCardImporter::Plan VCardImporter::plan(const QList<VCard>& cards, const dw::Table& people)
{
    Plan plan;
    for (const VCard& card : cards) {
        // A mapper is made even for a card refused before mapping, so shownName() can still name
        // it.
        CardMapper mapper(card, people);
        QString reason = card.problem;
        if (reason.isEmpty() && !knownVersion(card.version))
            reason = QStringLiteral("vCard version %1 is not supported").arg(card.version);
        if (reason.isEmpty() && !mapper.map())
            reason = mapper.refusal;
        if (!reason.isEmpty())
            plan.refused.append({card.number, card.line, mapper.shownName(), reason});
        else
            plan.people.append({card.number, card.line, mapper.person, mapper.kept});
    }
    return plan;
}

int VCardImporter::write(const QList<Planned>& planned, dw::Table& people, dw::Table& counters)
{
    // An empty plan returns 0 without touching either table.
    if (planned.isEmpty())
        return 0;
    people.checkBrowseMode();
    // QuietViews is built before the transaction block, so the views are re-enabled only after the
    // scope has ended.
    QuietViews quiet(people);
    qint64 firstNew = 0;
    {
        // commit() is reached only when every person posted; any throw leaves the block before it.
        dw::TransactionScope scope({&people, &counters});
        for (const Planned& entry : planned) {
            try {
                people.append();
                entry.person.assignTo(people);
                people.post();
            } catch (const dw::Error& e) {
                // The table's error is wrapped with the card number, its line and the person's
                // name, so the message points into the file.
                throw dw::Error(QStringLiteral("Card %1 (line %2), %3, cannot be stored: %4\r\nNothing was "
                                               "imported.")
                                    .arg(entry.card)
                                    .arg(entry.line)
                                    .arg(entry.person.displayName(), e.message()));
            }
            // The row of the first posted person is kept; zero stands for "not yet set".
            if (!firstNew)
                firstNew = people.currentRowId();
        }
        scope.commit();
    }
    // The move to the first new person happens after the transaction scope has closed.
    people.gotoRowId(firstNew);
    // The count is every planned person, since reaching here means all were posted.
    return int(planned.size());
}

} // namespace books
