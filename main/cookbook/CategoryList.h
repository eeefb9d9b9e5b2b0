#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>
#include <QVector>

// The recipe categories collected from the cook book: kept sorted and free of duplicates, both
// without regard to case; of two spellings of one category the one added first stays. The order is
// the user's language's, so that accented letters sort beside their plain forms.
class CategoryList
{
public:
    CategoryList();

    void add(const QString& item);
    void addAll(const QStringList& items);
    QStringList items() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // Splits a recipe's Category text into items: separated by commas and by blanks and control
    // characters outside double quotes; a quoted item runs to its closing quote, a doubled quote
    // inside standing for one; two commas in a row give an empty item.
    static QStringList split(const QString& value);

private:
    struct Entry
    {
        QString folded; // decides duplicates
        QString text;   // the first spelling
    };
    bool less(const Entry& a, const Entry& b) const;

    QCollator collator_;
    QVector<Entry> entries_; // sorted
};
