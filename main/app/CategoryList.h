#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The recipe categories collected from the cook book: kept sorted and free of duplicates, both
// without regard to case; of two spellings of one category the one added first stays.
class CategoryList
{
public:
    void add(const QString& item);
    void addAll(const QStringList& items);
    QStringList items() const { return items_.values(); }
    bool isEmpty() const { return items_.isEmpty(); }

    // Splits a recipe's Category text into items: separated by commas and by blanks and control
    // characters outside double quotes; a quoted item runs to its closing quote, a doubled quote
    // inside standing for one; two commas in a row give an empty item.
    static QStringList split(const QString& value);

private:
    QMap<QString, QString> items_; // case-folded text -> first spelling
};
