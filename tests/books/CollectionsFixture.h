#pragma once

#include "GridProbe.h"
#include "WindowFixture.h"

#include "engine/Messages.h"
#include "kit/DBEdit.h"
#include "kit/DBGrid.h"
#include "kit/DBNavigator.h"
#include "kit/RecordWindow.h"
#include "scrBooks.h"
#include "scrCoupon.h"
#include "scrLookupMaint.h"
#include "scrMusic.h"
#include "scrMusicEdit.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace dw::test {

// Every window and the data module created as the program creates them, with the helpers the books,
// music and coupon windows share: what grids and navigators show, and the closing question.
class CollectionsTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(fmBooks && fmMusic && fmMusicEdit && fmCoupon && fmLookupMaint);
    }

    void TearDown() override
    {
        for (Table* t : {data().tbBooks, data().tbMusic, data().tbCoupon})
            if (t->isEditing())
                t->cancel();
        WindowTest::TearDown();
    }

    static void press(DBNavigator* nav, NavButton kind)
    {
        QToolButton* b = nav->button(kind);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << DBNavigator::kindName(kind).toStdString();
        b->click();
    }
    // The label whose buddy is the control, as the window shows it; empty when it has none.
    static QString labelOf(const QWidget* window, const QWidget* control)
    {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == control)
                return label->text();
        return {};
    }

    // One closing case: whether the row has an unsaved change, the answer given, and what follows.
    struct CloseCase
    {
        const char* what;
        bool pending;
        Answer answer;
        bool closes;
        TableState stateAfter;
        bool changeStored;
    };
    static constexpr CloseCase CloseCases[] = {
        {"nothing pending", false, Answer::None, true, TableState::Browse, false},
        {"Yes posts", true, Answer::Yes, true, TableState::Browse, true},
        {"No cancels", true, Answer::No, true, TableState::Browse, false},
        {"Cancel stays", true, Answer::Cancel, false, TableState::Edit, false},
    };

    // Runs every closing case on a window whose table holds one row: `box` (bound to `field`) gets
    // " changed" typed at its end when a change is pending, and `closeButton` closes the window.
    void checkClosing(RecordWindow* window, QAbstractButton* closeButton, Table* table, DBEdit* box,
                      const QString& field, const QString& question)
    {
        const QString stored = table->fieldByName(field)->asString();
        for (const CloseCase& c : CloseCases) {
            SCOPED_TRACE(c.what);
            dialogs->clear();
            window->show();
            if (c.pending) {
                box->end(false);
                QTest::keyClicks(box, " changed");
                ASSERT_EQ(table->state(), TableState::Edit);
            }
            if (c.answer != Answer::None)
                dialogs->setNextAnswer(c.answer);
            closeButton->click();
            EXPECT_EQ(window->isVisible(), !c.closes);
            EXPECT_EQ(dialogs->texts(), c.pending ? QStringList{question} : QStringList{});
            if (c.pending && !dialogs->messages().isEmpty()) {
                EXPECT_EQ(dialogs->messages().first().buttons, Button::Yes | Button::No | Button::Cancel);
            }
            EXPECT_EQ(table->state(), c.stateAfter);
            if (table->isEditing())
                table->cancel();
            table->refresh();
            EXPECT_EQ(table->fieldByName(field)->asString(), c.changeStored ? stored + " changed" : stored);
            // Back to the stored text for the next case.
            if (table->fieldByName(field)->asString() != stored) {
                table->edit();
                table->fieldByName(field)->setAsString(stored);
                table->post();
            }
        }
        window->hide();
    }
};

} // namespace dw::test
