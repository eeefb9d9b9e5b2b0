/*
 * Collects names in a map keyed by case-folded text, so items() returns them in key order. split
 * scans the text once, handling quoted and unquoted items.
 */
#include "CategoryList.h"

namespace {

// Codes 1 to 32 separate items; code 0 ends the text.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

void CategoryList::add(const QString& item)
{
    const QString key = item.toCaseFolded();
    if (!items_.contains(key))
        items_.insert(key, item);
}

void CategoryList::addAll(const QStringList& items)
{
    for (const QString& item : items)
        add(item);
}

QStringList CategoryList::split(const QString& value)
{
    QStringList items;
    // Text after the first code 0 is ignored, so "a,b\0c" scans only "a,b".
    const int end = int(value.indexOf(QChar(0)) >= 0 ? value.indexOf(QChar(0)) : value.size());
    int at = 0;
    while (at < end && isBlank(value[at]))
        ++at;
    while (at < end) {
        QString item;
        // A quote with no closing quote runs to the end of the text.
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
            // An unquoted item stops at a comma or at any code up to 32, so "soup stew" gives two
            // items.
            while (at < end && value[at] != QLatin1Char(',') && value[at].unicode() > 32)
                ++at;
            item = value.mid(start, at - start);
        }
        items << item;
        while (at < end && isBlank(value[at]))
            ++at;
        // At most one comma is consumed here. In "a,,b" the second comma starts an empty unquoted
        // item, which gives "a", "" and "b".
        if (at < end && value[at] == QLatin1Char(',')) {
            ++at;
            while (at < end && isBlank(value[at]))
                ++at;
        }
    }
    return items;
}
