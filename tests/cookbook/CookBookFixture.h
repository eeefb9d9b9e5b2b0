#pragma once

#include "WindowFixture.h"
#include "scrCbook.h"
#include "scrCbookEdit.h"

#include "kit/DBGrid.h"

#include <gtest/gtest.h>

namespace dw::test {

// Every window and the data module created as the program creates them, with helpers to fill the
// cook book.
class CookBookTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_NE(fmCbook, nullptr);
        ASSERT_NE(fmCEdit, nullptr);
    }

    Table* recipes() { return dataMod->tbCbook; }
    Table* ingredients() { return dataMod->tbCbooki; }

    // A recipe numbered by the data module; returns its number.
    int addRecipe(const QString& title, const QString& category = {}, const QVariant& tag = {})
    {
        addRow(recipes(), {{"Title", title},
                           {"Category", category.isEmpty() ? QVariant() : QVariant(category)},
                           {"Tag", tag}});
        return int(recipes()->fieldByName("RecID")->asInteger());
    }

    void addIngredient(const QString& qty, const QString& measure, const QString& text)
    {
        addRow(ingredients(), {{"QTY", qty}, {"MEASURE", measure}, {"INGRED", text}});
    }

    bool gotoTitle(const QString& title) { return recipes()->findKey({title}); }

    // Title and mark of every recipe of the cook book, whatever the view shows: "Title:yes/no/empty".
    QStringList marks()
    {
        Table all(recipes()->definition());
        all.setDirectory(recipes()->directory());
        all.setIndexFieldNames("Title");
        all.open();
        QStringList out;
        for (all.first(); !all.eof(); all.next()) {
            const QVariant tag = all.fieldByName("Tag")->value();
            out << all.fieldByName("Title")->asString() + ":" +
                       (tag.isNull()   ? "empty"
                        : tag.toBool() ? "yes"
                                       : "no");
        }
        return out;
    }

    QStringList shownTitles()
    {
        QStringList out;
        const QAbstractItemModel* m = fmCbook->wwDBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 1).data().toString();
        return out;
    }
};

} // namespace dw::test
