#include "sdk/mesh/sig/JVSIGMeshLightMath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/MeshErrors.h"

namespace lightmath {

NSError noScale(const std::string& what) { return MeshErrors::make(MeshErrors::InvalidArgument, what); }

std::uint16_t clampTo(double value, double low, double high) { return std::uint16_t(std::clamp(value, low, high)); }

}

bool JVSIGMeshLightMath::needUseVendor(const std::string& pcc) { return pcc.size() >= 4 && pcc[2] == '2'; }

std::optional<int> JVSIGMeshLightMath::switchOffset(const std::string& code)
{
    if (code == "switch_led")
        return 0;
    if (code.size() == 8 && code.starts_with("switch_") && code[7] >= '1' && code[7] <= '8')
        return code[7] - '1';
    return std::nullopt;
}

int JVSIGMeshLightMath::groupElementCount(const std::string& pcc)
{
    if (pcc.size() >= 4 && pcc[0] == '2' && pcc[3] == '0')
        return std::isdigit(static_cast<unsigned char>(pcc[1])) ? pcc[1] - '0' : 0;
    return 1;
}

int JVSIGMeshLightMath::switchElementCount(const std::string& pcc)
{
    if (pcc.size() >= 2 && pcc[0] == '2' && std::isdigit(static_cast<unsigned char>(pcc[1])))
        return pcc[1] - '0';
    return 0;
}

std::vector<Bytes> JVSIGMeshLightMath::appModels(const std::string& pcc, std::uint16_t elementAddress)
{
    std::vector<Bytes> models { Bytes { 0x10, 0x00 } };
    if (pcc.size() <= 3)
        return models;
    if (elementAddress % 8 == 0)
        models.push_back(Bytes { 0x07, 0xD0, 0x00, 0x04 });
    if (pcc[0] == '1')
        for (Bytes model : { Bytes { 0x13, 0x00 }, Bytes { 0x13, 0x03 }, Bytes { 0x13, 0x06 }, Bytes { 0x13, 0x07 } })
            models.push_back(model);
    return models;
}

Result<std::uint16_t> JVSIGMeshLightMath::lightnessFromBright(std::int64_t bright,
    const JarvoSmartSchemaPropertyModel& property)
{
    if (property.max <= 0)
        return std::unexpected(lightmath::noScale("the brightness has no maximum"));
    double lightness = std::ceil(((double(bright) / property.max) * 1000 * 65535) / 1000);
    return lightmath::clampTo(lightness, 1, 65535);
}

std::int64_t JVSIGMeshLightMath::brightFromLightness(std::uint16_t lightness, const JarvoSmartSchemaPropertyModel& property)
{
    return std::int64_t(lightness / 65535.0 * std::trunc(property.max));
}

Result<std::uint16_t> JVSIGMeshLightMath::kelvinFromTemp(std::int64_t temp, const JarvoSmartSchemaPropertyModel& property)
{
    if (property.max <= property.min)
        return std::unexpected(lightmath::noScale("the colour temperature has no range"));
    double kelvin = std::ceil(((double(temp) - property.min) / (property.max - property.min)) * 1000 * 19200 / 1000) + 800;
    return lightmath::clampTo(kelvin, 800, 20000);
}

std::int64_t JVSIGMeshLightMath::tempFromKelvin(std::uint16_t kelvin, const JarvoSmartSchemaPropertyModel& property)
{
    double k = std::clamp(double(kelvin), 800.0, 20000.0);
    return std::int64_t(property.min + (k - 800) / 19200.0 * (property.max - property.min));
}

Result<JVSIGMeshLightMath::HSL> JVSIGMeshLightMath::hslFromColourText(const std::string& text)
{
    auto bytes = text.size() == 12 ? hexDecode(text) : std::nullopt;
    if (!bytes)
        return std::unexpected(lightmath::noScale("a colour is 12 hex digits"));
    double h = ((*bytes)[0] << 8 | (*bytes)[1]) / 360.0;
    double s = ((*bytes)[2] << 8 | (*bytes)[3]) / 1000.0;
    double v = ((*bytes)[4] << 8 | (*bytes)[5]) / 1000.0;
    double l2 = (2 - s) * v;
    double divisor = l2 <= 1 ? l2 : 2 - l2;
    double saturation = divisor == 0 ? 0 : (s * v) / divisor;
    double lightness = l2 * 0.5;
    auto scale = [](double x) { return std::ceil(x * 100 * 65535 / 100); };
    return HSL { lightmath::clampTo(scale(h), 0, 65535), lightmath::clampTo(scale(saturation), 0, 65535),
        lightmath::clampTo(scale(lightness), 1, 65535) };
}

std::string JVSIGMeshLightMath::colourTextFromHSL(const HSL& hsl)
{
    double h = double(float(hsl.hue) / 65535.0f) * 360;
    double l2 = 2 * double(float(hsl.lightness) / 65535.0f);
    double t = l2 <= 1 ? l2 : 2 - l2;
    double d = t * double(float(hsl.saturation) / 65535.0f);
    double v = (l2 + d) / 2;
    double s = (l2 + d) == 0 ? 0 : double(float(2 * d) / float(l2 + d));
    char text[16];
    std::snprintf(text, sizeof text, "%04x%04x%04x", unsigned(std::trunc(h)) & 0xFFFF,
        unsigned(std::trunc(s * 1000)) & 0xFFFF, unsigned(std::trunc(v * 1000)) & 0xFFFF);
    return text;
}

std::uint8_t JVSIGMeshLightMath::modeNumber(const std::string& mode)
{
    return mode == "colour" ? 1 : mode == "scene" ? 2 : mode == "music" ? 3 : 0;
}

std::string JVSIGMeshLightMath::modeText(std::uint8_t mode)
{
    return mode == 1 ? "colour" : mode == 2 ? "scene" : mode == 3 ? "music" : "white";
}
