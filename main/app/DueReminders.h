#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What needs attention soon, read from the tables: inventory items whose warranty runs out within
// 30 days, coupons that expire within 7 days, and people whose birthday or anniversary falls within
// 14 days and who get a card for it. "Within n days" counts from today: today (0) up to and including
// the nth day; a date already past is no longer due, since nothing can be done about it.
//
// A card is to be sent for a birthday when the person's `SendCard` is set, and for an anniversary
// when `SendAnniv` is; the year of the stored date does not count. A birthday on 29 February falls on
// 28 February in a year without that day.
namespace reminders {

enum class Kind { Warranty, Coupon, Birthday, Anniversary };

struct DueItem
{
    Kind kind = Kind::Warranty;
    QVariant key; // InvID, CouponID or the person's Index: what locates the record
    QString name; // the item, the coupon's item or the person
    QDate date;   // the day it falls due
    int days = 0; // from today

    friend bool operator==(const DueItem&, const DueItem&) = default;
};

inline constexpr int WarrantyDays = 30;
inline constexpr int CouponDays = 7;
inline constexpr int CardDays = 14;

// Days from today to an expiry date when they are 0 to `window`; nothing otherwise (or when empty).
std::optional<int> daysToExpiry(const QDate& expiry, const QDate& today, int window);
// The next day on or after today with the month and day of `date`.
QDate nextOccurrence(const QDate& date, const QDate& today);

// Everything due, read from the table files in `directory`, soonest first (then warranties, coupons,
// birthdays, anniversaries, then by name).
QList<DueItem> dueItems(const QString& directory, const QDate& today);

// One line of the reminders list, e.g. "Coupon for Coffee expires on 3/18/2024 (in 3 days)".
QString describe(const DueItem& item);

} // namespace reminders
