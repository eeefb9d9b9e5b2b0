/*
 * Tests that ActivationWatch, given the main window, counts an activation of that window only the
 * first time and when the focus returns to it from another window of the program, but not when it
 * returns from a modal box. Focus is moved through the window system, so where the focus window
 * does not follow activateWindow the later checks are skipped.
 */
#include "ActivationWatch.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Makes `w` the focus window as the window system would, and lets the program see it.
void activate(QWidget* w)
{
    w->activateWindow();
    QCoreApplication::processEvents();
}

TEST(ActivationWatchTest, OnlyAReturnFromAnotherWindowOfTheProgramCounts)
{
    QWidget main;
    ActivationWatch watch(&main);
    main.show();
    QWidget other;
    other.show();
    QDialog box;
    box.setModal(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    EXPECT_TRUE(watch.takeActivation()) << "the first activation counts";
    EXPECT_FALSE(watch.takeActivation());

    activate(&main);
    // Without a focus window that follows activateWindow, a return to the main window could not be
    // told from no change, so the test stops here and does not fail.
    if (QGuiApplication::focusWindow() != main.windowHandle())
        GTEST_SKIP() << "this platform does not move the focus window";

    activate(&other);
    activate(&main);
    EXPECT_TRUE(watch.takeActivation()) << "back from another window";

    // The box was made modal before it was shown, which is the case takeActivation must leave
    // uncounted.
    box.show();
    activate(&box);
    box.hide();
    activate(&main);
    EXPECT_FALSE(watch.takeActivation()) << "back from a modal box";
}

} // namespace
