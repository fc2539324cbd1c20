#pragma once
// A colour data point's text value: twelve hex digits, hue (0 to 360),
// saturation and value (each 0 to 1000), four digits each. A colour light
// quick item whose input type is "colour" opens the colour, saturation
// and intensity page; "colour_sv" (a light of one hue) the saturation and
// intensity page, which keeps the hue the light has. The pages run 0 to 100.
//
//   auto hsv = JVHomeColourValue::parse("007803e80320");   // 120, 1000, 800
//   std::string text = JVHomeColourValue::format({ 240, 500, 1000 });
//
// Thread-safety: stateless.

#include <optional>
#include <string>

struct JVHomeColourValue {
    int hue { 0 };
    int saturation { 1000 };
    int value { 1000 };

    // nullopt for any text that is not twelve hex digits.
    static std::optional<JVHomeColourValue> parse(const std::string& text);
    // Each part clamped to its range first.
    static std::string format(const JVHomeColourValue& colour);

    // The pages' positions (0 to 100) and back.
    double hueProgress() const { return hue / 3.6; }
    double saturationProgress() const { return saturation / 10.0; }
    double valueProgress() const { return value / 10.0; }
    static JVHomeColourValue fromProgress(double hue, double saturation, double value);
};
