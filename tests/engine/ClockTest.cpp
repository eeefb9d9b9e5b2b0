/*
 * Checks that Clock reads short dates with a two-digit year pivot (49 becomes 2049, 50 becomes
 * 1950), also reads ISO dates, gives an invalid date for bad or empty text, and lets a test pin
 * today.
 */
#include "base/Clock.h"

#include <gtest/gtest.h>

using dw::Clock;

TEST(ClockTest, TwoDigitYearsPivotAt1950AndTodayCanBePinned)
{
    Clock::setShortDateFormat("M/d/yyyy");
    const struct
    {
        const char* text;
        QDate expected;
    } cases[] = {{"3/9/2004", {2004, 3, 9}},
                 {"3/9/49", {2049, 3, 9}},
                 {"3/9/50", {1950, 3, 9}},
                 {"12/31/99", {1999, 12, 31}},
                 {"2024-02-29", {2024, 2, 29}},
                 {"13/40/2004", {}},
                 {"", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(Clock::parseDate(c.text), c.expected) << c.text;
    EXPECT_EQ(Clock::formatDate({2004, 3, 9}), "3/9/2004");

    Clock::setToday({2020, 2, 2});
    EXPECT_EQ(Clock::today(), QDate(2020, 2, 2));
    // An invalid date releases the pin, so today follows the system date again.
    Clock::setToday({});
    EXPECT_EQ(Clock::today(), QDate::currentDate());
    Clock::setShortDateFormat({});
}
