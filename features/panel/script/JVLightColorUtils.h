#pragma once
// JVLightColorUtils: colour conversions of light panels: the RGB colour of a
// white-light setting (brightness and temperature, each 0-255), a black-body
// approximation, HSV <-> RGB, and the four-hex-digit forms lights use.
//
//   auto rgb = JVLightColorUtils::calculateColor(255, 128);   // {r, g, b} 0...255
//
// Thread rule: pure functions, any thread.
#include <optional>
#include <string>
#include <vector>

struct JVRGBType {
    double red { 0 }, green { 0 }, blue { 0 };
};
struct JVFloatRGB {
    float red { 0 }, green { 0 }, blue { 0 };
};

JVRGBType RGBTypeMake(double red, double green, double blue);
// `temperature` in hundreds of kelvin; outputs 0...255.
void CalculateImageColorTemperature(int temperature, int& red, int& green, int& blue);
// Hue in degrees, saturation and value 0...1.
void RGBToHSV(int red, int green, int blue, double& hue, double& saturation, double& value);
void HSVToRGB(int& red, int& green, int& blue, double hue, double saturation, double value);

class JVLightColorUtils {
public:
    static JVFloatRGB calculateColor(int brightness, int temperature);
    static std::string convertToHardwareValue(int value);
    static std::optional<std::vector<int>> convertToSoftwareValue(const std::string& text);
};
