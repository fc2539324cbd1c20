#pragma once
// JVSceneColorHelper: the colour texts that lights' colour points expect,
// and colours read back from such texts.
//
//   JVSceneColorHelper::encodeNewHsvWithH(120, 500, 800);     // "007801F40320"
//   JVSceneColorHelper::rgbhlsvWithR(255, 0, 0, 0, 0, 255, 255); // "FF00000000FFFF"
//   JVSceneColorHelper::hsvColorWithBright(1000, 0);          // warm white
//
// Class methods only, no state: safe from any thread.

#include <array>
#include <cstdint>
#include <string>

#include "platform/uikit/graphics/UIColor.h"

class JVSceneColorHelper {
public:
    // Upper-case hexadecimal of a non-negative value, at least `num`
    // digits (zeros in front), at most nine (higher digits are dropped).
    static std::string getHexByDecimal(std::int64_t value, std::int64_t num);
    // Two digits each.
    static std::string rgbHexWithRed_green_blue(std::int64_t red, std::int64_t green, std::int64_t blue);
    static std::string rgbHexWithRed_green_blue_alpha(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t alpha);
    // Four digits each: hue in degrees, saturation and value 0 to 1000.
    static std::string encodeNewHsvWithH(std::int64_t h, std::int64_t s, std::int64_t v);
    // Two digits each, in this order; the hue comes split in high and low byte.
    static std::string rgbhlsvWithR(std::int64_t r, std::int64_t g, std::int64_t b, std::int64_t hh, std::int64_t hl,
        std::int64_t ss, std::int64_t vv);
    // "RRGGBB" or "RRGGBBAA" (the alpha pair is not read), with or without
    // "#" or "0x"; anything else is the clear colour, never null.
    static UIColorPtr colorWithHexString(const std::string& text);
    // Hue, saturation and brightness of a hexadecimal colour, each 0 to 1.
    static std::array<double, 3> hsvWithRgb(const std::string& hex);
    // White light at a colour temperature 0 (warm, 2500 K) to 1000 (cold,
    // 9000 K) as "RRGGBB"; the brightness does not change it.
    static std::string rgbWithBright(std::int64_t bright, std::int64_t temp);
    // The white light's hue and saturation, then brightness / 1000.
    static std::array<double, 3> hsvWithBright(std::int64_t bright, std::int64_t temp);
    static UIColorPtr hsvColorWithBright(std::int64_t bright, std::int64_t temp);

    // Red, green and blue (0 to 1) of a hue, saturation and brightness (0 to 1).
    static std::array<double, 3> rgbOfHue(double h, double s, double v);
};
