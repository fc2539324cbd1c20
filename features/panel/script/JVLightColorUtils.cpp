#include "features/panel/script/JVLightColorUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int clampByte(double v)
{
    return int(std::clamp(v, 0.0, 255.0));
}

} // namespace

JVRGBType RGBTypeMake(double red, double green, double blue)
{
    return { red, green, blue };
}

void CalculateImageColorTemperature(int temperature, int& red, int& green, int& blue)
{
    double t = std::clamp(temperature, 10, 400);
    double r, g, b;
    if (t < 67) {
        r = 255;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
        if (t > 65)
            b = 255;
        else if (t < 20)
            b = 0;
        else
            b = 138.5177312231 * std::log(t - 10) - 305.0447927307;
    } else {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
        b = 255;
    }
    red = clampByte(r);
    green = clampByte(g);
    blue = clampByte(b);
}

void RGBToHSV(int red, int green, int blue, double& hue, double& saturation, double& value)
{
    double r = std::clamp(red, 0, 255) / 255.0;
    double g = std::clamp(green, 0, 255) / 255.0;
    double b = std::clamp(blue, 0, 255) / 255.0;
    double largest = std::max({ r, g, b });
    double spread = largest - std::min({ r, g, b });
    value = largest;
    if (largest > 0 && spread > 0) {
        if (r == largest)
            hue = 60 * ((g - b) / spread);
        else if (g == largest)
            hue = 60 * (2 + (b - r) / spread);
        else
            hue = 60 * (4 + (r - g) / spread);
        if (hue < 0)
            hue += 360;
        saturation = spread / largest;
    } else {
        hue = saturation = 0;
    }
    hue = std::clamp(hue, 0.0, 360.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
}

void HSVToRGB(int& red, int& green, int& blue, double hue, double saturation, double value)
{
    saturation = std::clamp(saturation, 0.0, 1.0);
    value = std::clamp(value, 0.0, 1.0);
    double r, g, b;
    if (std::fabs(saturation) < 0.000001) {
        r = g = b = value;
    } else {
        double h = std::fmod(hue, 360.0);
        if (h < 0)
            h += 360;
        h /= 60;
        double smallest = value * (1 - saturation);
        double middle = smallest + saturation * value * (1 - std::fabs(std::fmod(h, 2.0) - 1));
        switch (int(h)) {
        case 0: r = value, g = middle, b = smallest; break;
        case 1: r = middle, g = value, b = smallest; break;
        case 2: r = smallest, g = value, b = middle; break;
        case 3: r = smallest, g = middle, b = value; break;
        case 4: r = middle, g = smallest, b = value; break;
        default: r = value, g = smallest, b = middle; break;
        }
    }
    red = clampByte(r * 255);
    green = clampByte(g * 255);
    blue = clampByte(b * 255);
}

JVFloatRGB JVLightColorUtils::calculateColor(int brightness, int temperature)
{
    int t = int(float(temperature) / 255.f * 100.f + 17.f + 0.5f);
    int r, g, b;
    CalculateImageColorTemperature(t, r, g, b);
    double hue, saturation, value;
    RGBToHSV(r, g, b, hue, saturation, value);
    value = std::clamp(value + brightness / 255.0 * 2 - 1, 0.0, 1.0);
    HSVToRGB(r, g, b, hue, saturation, value);
    return { float(r), float(g), float(b) };
}

std::string JVLightColorUtils::convertToHardwareValue(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
    return text;
}

std::optional<std::vector<int>> JVLightColorUtils::convertToSoftwareValue(const std::string& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<int> values;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::string group = text.substr(at, 4);
        group.erase(0, group.find_first_not_of('0'));
        if (group.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        values.push_back(group.empty() ? 0 : int(std::stoul(group, nullptr, 16)));
    }
    return values;
}
