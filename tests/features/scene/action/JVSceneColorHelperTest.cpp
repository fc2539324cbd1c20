/*
 * Checks how colours become text and text becomes colours, and how a white light's brightness and
 * temperature become a swatch. Hex text runs through the cases: numbers are joined into it,
 * strings are parsed from it, and the swatch tests read it back byte by byte. The helper's
 * functions are called without an instance; the last test goes through a feature model, whose
 * function code and data points decide the colour.
 */
#include <gtest/gtest.h>

#include "features/scene/action/JVSceneColorHelper.h"
#include "features/scene/action/JVSceneFunctionModels.h"

namespace {

// Pair 1 of "FFA246" is the text "A2", so 162. A pair past the end makes substr or stoi throw, so
// the length is asserted before the first use.
int byteAt(const std::string& hex, std::size_t pair) { return std::stoi(hex.substr(pair * 2, 2), nullptr, 16); }

} // namespace

TEST(JVSceneColorHelper, HexTextsArePaddedUpperCaseAndAtMostNineDigits)
{
    // The width is a minimum: 10 at width 4 gains zeros, while 255 at width 1 keeps both digits.
    // Zero at width 0 has no digits at all, a negative number reads as zero, and a ten-digit value
    // loses its leading digit.
    struct Case {
        std::int64_t value, width;
        const char* text;
    } cases[] = {
        { 0, 2, "00" },
        { 0, 0, "" },
        { 10, 2, "0A" },
        { 255, 1, "FF" },
        { 10, 4, "000A" },
        // Never cut to the width.
        { 4096, 2, "1000" },
        { 1000, 4, "03E8" },
        { 0x123456789A, 2, "23456789A" },
        { -5, 2, "00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSceneColorHelper::getHexByDecimal(c.value, c.width), c.text) << c.value;
}

TEST(JVSceneColorHelper, ColourTextsJoinTheirPartsInOrder)
{
    EXPECT_EQ(JVSceneColorHelper::rgbHexWithRed_green_blue(255, 8, 0), "FF0800");
    EXPECT_EQ(JVSceneColorHelper::rgbHexWithRed_green_blue_alpha(255, 8, 0, 128), "FF080080");
    // Four digits for each part: 120 is 0078, 500 is 01F4 and 800 is 0320.
    EXPECT_EQ(JVSceneColorHelper::encodeNewHsvWithH(120, 500, 800), "007801F40320");
    // Hue 360 split as 1 and 104.
    EXPECT_EQ(JVSceneColorHelper::rgbhlsvWithR(255, 0, 0, 1, 104, 255, 141), "FF0000" "01" "68" "FF" "8D");
}

TEST(JVSceneColorHelper, HexStringsReadAsColoursOrClear)
{
    // With eight digits the first six are the colour and the last two are dropped, so "0000FF80"
    // is opaque blue. Text of another length or with a non-hex digit gives a clear colour, not a
    // null one.
    struct Case {
        const char* text;
        double r, g, b, a;
    } cases[] = {
        { "FF8000", 1, 128.0 / 255, 0, 1 },
        { " #ff8000\n", 1, 128.0 / 255, 0, 1 },
        { "0x00FF00", 0, 1, 0, 1 },
        { "0000FF80", 0, 0, 1, 1 },
        { "0XFF880080", 1, 136.0 / 255, 0, 1 },
        { "FF88", 0, 0, 0, 0 },
        { "#FFF", 0, 0, 0, 0 },
        { "FF80001", 0, 0, 0, 0 },
        { "GG8000", 0, 0, 0, 0 },
        { "", 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        auto colour = JVSceneColorHelper::colorWithHexString(c.text);
        ASSERT_TRUE(colour) << c.text;
        EXPECT_NEAR(colour->red(), c.r, 1e-9) << c.text;
        EXPECT_NEAR(colour->green(), c.g, 1e-9) << c.text;
        EXPECT_NEAR(colour->blue(), c.b, 1e-9) << c.text;
        EXPECT_NEAR(colour->alpha(), c.a, 1e-9) << c.text;
    }
    // Hue is a fraction of the circle: green at 120 of 360 degrees is 1/3.
    auto hsv = JVSceneColorHelper::hsvWithRgb("00FF00");
    EXPECT_NEAR(hsv[0], 1.0 / 3, 1e-9);
    EXPECT_NEAR(hsv[1], 1, 1e-9);
    EXPECT_NEAR(hsv[2], 1, 1e-9);
}

TEST(JVSceneColorHelper, WhiteLightFollowsTheKelvinCurveFromWarmToCold)
{
    // Worked out by hand from the curve: 2500 K, 4495 K, 5750 K, 5997 K, 9000 K.
    struct Case {
        // The temperature runs from 0 to 1000 over 2500 K to 9000 K, 6.5 K a step: 500 gives 2500
        // + 3250 = 5750 K.
        std::int64_t temp;
        const char* rgb;
    } cases[] = { { 0, "FFA246" }, { 307, "FFD8B5" }, { 500, "FFEEE5" }, { 538, "FFF1EB" }, { 1000, "D4E1FF" } };
    for (const auto& c : cases) {
        EXPECT_EQ(JVSceneColorHelper::rgbWithBright(0, c.temp), c.rgb) << c.temp;
        EXPECT_EQ(JVSceneColorHelper::rgbWithBright(1000, c.temp), c.rgb) << "the brightness does not tint it";
    }
    auto hsv = JVSceneColorHelper::hsvWithBright(250, 1000);
    EXPECT_NEAR(hsv[2], 0.25, 1e-9);
    // The colour of temperature 0 is FFA246, and brightness 500 of 1000 halves its channels,
    // leaving alpha at 1.
    auto dim = JVSceneColorHelper::hsvColorWithBright(500, 0);
    EXPECT_NEAR(dim->red(), 0.5, 1e-9);
    EXPECT_NEAR(dim->green(), 0.5 * 0xA2 / 255.0, 1e-9);
    EXPECT_NEAR(dim->blue(), 0.5 * 0x46 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(dim->alpha(), 1);
}

TEST(JVSceneColorHelper, AWhiteLightsSwatchIsItsTemperatureAtItsBrightness)
{
    auto point = [](bool temperature, double value) {
        auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
        dp->editable = true;
        dp->dpModel.property.min = 0;
        dp->dpModel.property.max = 1000;
        dp->schemaSelectedValue = std::int64_t(value);
        dp->valueType = temperature ? "light_temp" : "bright";
        return dp;
    };
    JarvoSmartSceneFeatureModel white;
    white.functionCode = "white_light";
    white.dataPoints = { point(false, 1000), point(true, 0) };
    std::string full = white.rgbColor();
    ASSERT_EQ(full.size(), 6u) << full;
    EXPECT_NEAR(byteAt(full, 0), 0xFF, 1);
    EXPECT_NEAR(byteAt(full, 1), 0xA2, 1);
    EXPECT_NEAR(byteAt(full, 2), 0x46, 1);
    // Brightness 0 is shown at a fifth, never black.
    white.dataPoints = { point(false, 0), point(true, 0) };
    // A fifth of the full red channel: 255 / 5 = 51.
    std::string dim = white.rgbColor();
    EXPECT_NEAR(byteAt(dim, 0), 51, 1);
    // Without points: the neutral 307 at a fifth.
    white.dataPoints = {};
    std::string neutral = white.rgbColor();
    EXPECT_NEAR(byteAt(neutral, 1), 0xD8 / 5.0, 1);

    JarvoSmartSceneFeatureModel colour;
    colour.functionCode = "color_light";
    // The colour light is given no data points; its swatch comes from the hue, saturation and
    // value set here.
    colour.setH_s_v(0, 1, 1);
    EXPECT_EQ(colour.rgbColor(), "FF0000");
}
