#include "CategoryList.h"

#include <QLocale>

#include <algorithm>

namespace {

// Codes 1 to 32 separate items; code 0 ends the text.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

QLocale collationLocale()
{
    // Without a language of its own (the C locale) the list still sorts as people read.
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}

} // namespace

CategoryList::CategoryList() : collator_(collationLocale())
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// The collator's order; where it sees no difference, the case-folded texts decide, so that only
// texts equal without regard to case count as one category.
bool CategoryList::less(const Entry& a, const Entry& b) const
{
    const int order = collator_.compare(a.text, b.text);
    return order != 0 ? order < 0 : a.folded < b.folded;
}

void CategoryList::add(const QString& item)
{
    const Entry entry{item.toCaseFolded(), item};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry,
                                     [this](const Entry& a, const Entry& b) { return less(a, b); });
    if (at != entries_.end() && at->folded == entry.folded)
        return;
    entries_.insert(at, entry);
}

QStringList CategoryList::items() const
{
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_)
        out << entry.text;
    return out;
}

void CategoryList::addAll(const QStringList& items)
{
    for (const QString& item : items)
        add(item);
}

QStringList CategoryList::split(const QString& value)
{
    QStringList items;
    const int end = int(value.indexOf(QChar(0)) >= 0 ? value.indexOf(QChar(0)) : value.size());
    int at = 0;
    while (at < end && isBlank(value[at]))
        ++at;
    while (at < end) {
        QString item;
        if (value[at] == QLatin1Char('"')) {
            ++at;
            while (at < end) {
                if (value[at] == QLatin1Char('"')) {
                    if (at + 1 < end && value[at + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        at += 2;
                        continue;
                    }
                    ++at; // the closing quote
                    break;
                }
                item += value[at++];
            }
        } else {
            const int start = at;
            while (at < end && value[at] != QLatin1Char(',') && value[at].unicode() > 32)
                ++at;
            item = value.mid(start, at - start);
        }
        items << item;
        while (at < end && isBlank(value[at]))
            ++at;
        if (at < end && value[at] == QLatin1Char(',')) {
            ++at;
            while (at < end && isBlank(value[at]))
                ++at;
        }
    }
    return items;
}
