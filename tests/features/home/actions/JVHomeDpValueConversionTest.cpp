// The number page's arithmetic: where a page starts for a device value,
// and what a page value publishes, for every input type.
#include <gtest/gtest.h>

#include <cmath>

#include "features/home/actions/JVHomeDpValueConversion.h"

namespace {

// Builds the schema of a numeric data point with step 1, so a case has to name only its limits
// and, where it matters, its scale. Scale counts decimal places: with scale 1 the raw number 235
// stands for 23.5.
JarvoSmartSchemaPropertyModel range(double min, double max, std::int64_t scale = 0)
{
    JarvoSmartSchemaPropertyModel p;
    p.type = "value";
    p.min = min;
    p.max = max;
    p.step = 1;
    p.scale = scale;
    return p;
}

TEST(JVHomeDpValueConversion, InputTypesChooseTheDisplay)
{
    // A missing type and an unknown one such as "percent2" both fall back to Plain, so kindOf
    // gives a usable kind for either.
    EXPECT_EQ(JVHomeDpValueConversion::kindOf(std::nullopt), JVHomeDpInputKind::Plain);
    EXPECT_EQ(JVHomeDpValueConversion::kindOf("percent"), JVHomeDpInputKind::Percent);
    EXPECT_EQ(JVHomeDpValueConversion::kindOf("percent1"), JVHomeDpInputKind::Percent1);
    EXPECT_EQ(JVHomeDpValueConversion::kindOf("countdown1"), JVHomeDpInputKind::Countdown);
    EXPECT_EQ(JVHomeDpValueConversion::kindOf("countdown"), JVHomeDpInputKind::Countdown);
    EXPECT_EQ(JVHomeDpValueConversion::kindOf("percent2"), JVHomeDpInputKind::Plain);
}

TEST(JVHomeDpValueConversion, PagesStartAtTheDevicesValue)
{
    struct Case {
        JVHomeDpInputKind kind;
        double min, max, v, page;
    };
    // Percent maps min..max onto 0..100 and drops the fraction: 128 of 0..255 is 50.2 and starts
    // at 50. Percent1 maps onto 1..100 and keeps it: 1 + 5 / 10 * 99 = 50.5. A range of no width
    // starts at the low end, 0 or 1, instead of dividing by zero.
    const Case cases[] {
        { JVHomeDpInputKind::Percent, 10, 1000, 505, 50 },
        { JVHomeDpInputKind::Percent, 0, 255, 128, 50 },
        { JVHomeDpInputKind::Percent, 5, 5, 5, 0 },
        { JVHomeDpInputKind::Percent1, 0, 10, 5, 50.5 },
        { JVHomeDpInputKind::Percent1, 1, 255, 255, 100 },
        { JVHomeDpInputKind::Percent1, 3, 3, 3, 1 },
        { JVHomeDpInputKind::Plain, 0, 500, 235, 235 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JVHomeDpValueConversion::pageValue(c.kind, c.v, range(c.min, c.max)), c.page)
            << c.min << ".." << c.max << " v=" << c.v;
}

TEST(JVHomeDpValueConversion, OnePageValuePublishesOneNumber)
{
    struct Case {
        JVHomeDpInputKind kind;
        double min, max;
        std::int64_t scale;
        double x;
        std::int64_t raw;
    };
    // Rounding matters for 29 per cent too: 0.29 * 100 is 28.999... in doubles, and cutting it
    // would publish 28. Results outside the schema are held to its ends, so 250 gives 10 and a
    // plain 80 with one decimal, raw 800, gives 500. With min and max both 0 a plain value passes
    // through unheld, so 7 stays 7.
    const Case cases[] {
        { JVHomeDpInputKind::Percent, 10, 1000, 0, 50, 505 },
        { JVHomeDpInputKind::Percent, 0, 100, 0, 29, 29 },
        { JVHomeDpInputKind::Percent, 0, 100, 0, 100, 100 },
        // Rounded, not cut: 49 / 99 * 10 = 4.949...
        { JVHomeDpInputKind::Percent1, 0, 10, 0, 50, 5 },
        { JVHomeDpInputKind::Percent1, 1, 255, 0, 100, 255 },
        { JVHomeDpInputKind::Percent1, 1, 255, 0, 1, 1 },
        { JVHomeDpInputKind::Percent1, 0, 10, 0, 250, 10 },
        { JVHomeDpInputKind::Plain, 0, 500, 1, 23.5, 235 },
        // A page value in single precision still lands on its integer.
        { JVHomeDpInputKind::Plain, 0, 500, 1, double(2.3f), 23 },
        { JVHomeDpInputKind::Plain, 0, 500, 1, 80, 500 },
        { JVHomeDpInputKind::Plain, 0, 0, 0, 7, 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVHomeDpValueConversion::rawValue(c.kind, c.x, range(c.min, c.max, c.scale)), c.raw)
            << int(c.kind) << " " << c.min << ".." << c.max << " x=" << c.x;
}

TEST(JVHomeDpValueConversion, StartingPageValuesPublishTheDeviceValueBack)
{
    auto p = range(0, 10);
    // Opening a page and confirming it unchanged must not move the device. For v = 3 the page
    // starts at 1 + 29.7 = 30.7, and 29.7 / 99 * 10 leads back to 3.
    for (int v = 0; v <= 10; ++v) {
        double page = JVHomeDpValueConversion::pageValue(JVHomeDpInputKind::Percent1, v, p);
        EXPECT_EQ(JVHomeDpValueConversion::rawValue(JVHomeDpInputKind::Percent1, page, p), v);
    }
}

} // namespace
