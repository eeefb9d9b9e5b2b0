/*
 * Builds the reminder list from three tables. Warranty and coupon expiries are read through a
 * date-range filter. Cards come from the address table's send flags, with each date moved to its
 * next yearly occurrence. dueItems gathers all three and sorts them stably, and describe turns one
 * item into a line of text with when()'s wording.
 */
#include "DueReminders.h"

#include "base/Clock.h"
#include "engine/TableReader.h"

#include <algorithm>

namespace reminders {

namespace {

QString when(int days)
{
    // Only 0 and 1 have words of their own; 5 gives "in 5 days".
    if (days == 0)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("tomorrow");
    return QStringLiteral("in %1 days").arg(days);
}

QString personName(const QString& first, const QString& last, const QString& full)
{
    // First and last names are joined; when both are blank, the full-name field is used instead,
    // so ("", "", " Ann Lee ") gives "Ann Lee".
    const QString both = (first.trimmed() + QLatin1Char(' ') + last.trimmed()).trimmed();
    return both.isEmpty() ? full.trimmed() : both;
}

void readExpiries(const QString& directory, const char* file, const QStringList& fields, Kind kind,
                  int window, const QDate& today, QList<DueItem>& out)
{
    dw::TableReader reader(directory, QString::fromLatin1(file));
    // fields holds the key, the name and the date in that order, which is why value(0), value(1)
    // and value(2) are read below.
    reader.setFields(fields); // key, name, expiry date
    // Only the rows whose date falls in the window are read at all: this runs at every start.
    reader.setFilter(
        QStringLiteral("%1 >= '%2' AND %1 <= '%3'")
            .arg(fields[2], today.toString(Qt::ISODate), today.addDays(window).toString(Qt::ISODate)));
    // The filter already bounds the range, but daysToExpiry checks it again and also drops rows
    // whose date is not valid.
    for (reader.start(); !reader.atEnd(); reader.next())
        if (const auto days = daysToExpiry(reader.value(2).toDate(), today, window))
            out.append(
                {kind, reader.value(0), reader.value(1).toString().trimmed(), today.addDays(*days), *days});
}

void readCards(const QString& directory, const QDate& today, QList<DueItem>& out)
{
    dw::TableReader reader(directory, QStringLiteral("Addr.DB"));
    reader.setFields({QStringLiteral("Index"), QStringLiteral("FirstName"), QStringLiteral("LastName"),
                      QStringLiteral("Fullname"), QStringLiteral("BirthDate"), QStringLiteral("SendCard"),
                      QStringLiteral("Anniv"), QStringLiteral("SendAnniv")});
    reader.setFilter(QStringLiteral("SendCard = TRUE OR SendAnniv = TRUE")); // nobody else gets a card
    for (reader.start(); !reader.atEnd(); reader.next()) {
        auto add = [&](Kind kind, int dateColumn, int sendColumn) {
            const QDate date = reader.value(dateColumn).toDate();
            // Each date needs its own send flag and a valid value, so one person can give both a
            // birthday item and an anniversary item.
            if (!reader.value(sendColumn).toBool() || !date.isValid())
                return;
            const QDate next = nextOccurrence(date, today);
            const int days = int(today.daysTo(next));
            if (days <= CardDays)
                out.append({kind, reader.value(0),
                            personName(reader.value(1).toString(), reader.value(2).toString(),
                                       reader.value(3).toString()),
                            next, days});
        };
        add(Kind::Birthday, 4, 5);
        add(Kind::Anniversary, 6, 7);
    }
}

} // namespace

std::optional<int> daysToExpiry(const QDate& expiry, const QDate& today, int window)
{
    if (!expiry.isValid())
        return std::nullopt;
    const qint64 days = today.daysTo(expiry);
    // The window bounds both ends. With a window of 7, days 0 through 7 are kept, while an expiry
    // 8 days away, or one from yesterday (-1), gives nothing.
    if (days < 0 || days > window)
        return std::nullopt;
    return int(days);
}

QDate nextOccurrence(const QDate& date, const QDate& today)
{
    auto inYear = [&](int year) {
        // 29 February in a year without it: the last day of February.
        if (date.month() == 2 && date.day() == 29 && !QDate::isLeapYear(year))
            return QDate(year, 2, 28);
        return QDate(year, date.month(), date.day());
    };
    const QDate thisYear = inYear(today.year());
    // A month and day already past this year moves to next year, but a date equal to today still
    // counts as this year, giving 0 days.
    return thisYear >= today ? thisYear : inYear(today.year() + 1);
}

QList<DueItem> dueItems(const QString& directory, const QDate& today)
{
    QList<DueItem> items;
    readExpiries(directory, "Homeinv.DB",
                 {QStringLiteral("InvID"), QStringLiteral("Item"), QStringLiteral("WarrandyDate")},
                 Kind::Warranty, WarrantyDays, today, items);
    readExpiries(directory, "Coupon.db",
                 {QStringLiteral("CouponID"), QStringLiteral("CouponItem"), QStringLiteral("ExpireDate")},
                 Kind::Coupon, CouponDays, today, items);
    readCards(directory, today, items);
    // Kind compares in enum order: Warranty, Coupon, Birthday, Anniversary. The stable sort keeps
    // reading order among items equal on days, kind and name.
    std::stable_sort(items.begin(), items.end(), [](const DueItem& a, const DueItem& b) {
        if (a.days != b.days)
            return a.days < b.days;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return items;
}

QString describe(const DueItem& item)
{
    const QString date = dw::Clock::formatDate(item.date);
    const QString name = item.name.isEmpty() ? QStringLiteral("(no name)") : item.name;
    switch (item.kind) {
    case Kind::Warranty:
        return QStringLiteral("Warranty of %1 expires on %2 (%3)").arg(name, date, when(item.days));
    case Kind::Coupon:
        return QStringLiteral("Coupon for %1 expires on %2 (%3)").arg(name, date, when(item.days));
    case Kind::Birthday:
        return QStringLiteral("Birthday of %1 on %2 (%3): send a card").arg(name, date, when(item.days));
    case Kind::Anniversary:
        return QStringLiteral("Anniversary of %1 on %2 (%3): send a card").arg(name, date, when(item.days));
    }
    // Reached only for a kind outside the four cases, and then it gives an empty line.
    return {};
}

} // namespace reminders
