#include <gtest/gtest.h>

#include <string>

#include "foundation/helpers/JVFigureText.h"

TEST(FigureTextTest, WhatIsLeftIsTheDifferenceOfTheDigitsShown)
{
    struct Case {
        const char *total, *used, *left;
    };
    const Case cases[] = {
        { "29.67G", "1.00G", "28.67G" },
        { "2.01G", "1.00G", "1.01G" },
        { "0.01G", "0.00G", "0.01G" },
        { "1.00G", "2.00G", "0.00G" }, // more used than held
        { "3G", "1.5G", "1.50G" }, // fewer decimals written
        { "1.239G", "0.001G", "1.23G" }, // digits past the second are not shown
        { "-3.00G", "1.00G", "0.00G" }, // a total below nothing holds nothing
        // A float holds about seven digits: the last ones of a large disk went.
        { "931322586.42G", "11.44G", "931322574.98G" },
        { "", "", "0.00G" },
        { "99999999999999999999999999.00G", "0.00G", "184467440737095516.15G" }, // saturates, never wraps
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_figure_left(c.total, c.used, "G"), c.left) << c.total << " less " << c.used;
    EXPECT_EQ(jv_figure_left("5.00GB", "1.25GB", "GB"), "3.75GB");
}
