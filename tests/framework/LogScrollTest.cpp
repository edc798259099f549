// The log-scroll rule, in the lines a log area shows.
#include "framework/LogScroll.h"

#include <gtest/gtest.h>

TEST(LogScroll, TheFirstVisibleLineIsSixAboveTheEndOrPutsTheEndAtTheBottom)
{
    struct Case {
        int endLine, linesInView, first;
    } cases[] = {
        {40, 7, 34}, {40, 14, 34}, // six lines above the end (the view clamps at its end)
        {6, 7, 0},   {3, 20, 0},   // the whole text fits
        {40, 6, 35}, {40, 3, 38}, {40, 1, 40}, // fewer than seven fit: the end on the bottom line
        {2, 3, 0},   {0, 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(framework::LogScroll::firstVisibleLine(c.endLine, c.linesInView), c.first)
            << c.endLine << " in " << c.linesInView;
}
