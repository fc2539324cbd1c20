#pragma once
// JVSIGMeshLightMath: how a light's and a switch's data points meet the
// standard models: the road by product code (pcc), the element of each
// switch point, the models of an element, and the scalings between point
// values and model states (brightness to lightness, the schema's
// temperature range to 800-20000 K, the HSV colour text to HSL and back,
// the light mode numbers).
//
//   if (JVSIGMeshLightMath::needUseVendor(device.pcc())) ...
//   JV_TRY(std::uint16_t lightness, JVSIGMeshLightMath::lightnessFromBright(500, schema.property));
//
// A range with no width (maximum 0, minimum equal to maximum) has no
// scaling and is an error.
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JVSIGMeshLightMath {
public:
    struct HSL {
        std::uint16_t hue { 0 };
        std::uint16_t saturation { 0 };
        std::uint16_t lightness { 0 };
        bool operator==(const HSL&) const = default;
    };

    // The vendor model carries every point: 4 or more characters, the third "2".
    static bool needUseVendor(const std::string& pcc);
    // Offset from the node address of switch_led and switch_1 to switch_8.
    static std::optional<int> switchOffset(const std::string& code);
    // How many elements a multi-channel switch ("2", count, _, "0") has; 1 otherwise.
    static int groupElementCount(const std::string& pcc);
    // The elements (switch channels) a status query asks of a "2" product:
    // its 2nd character's value; 0 for any other product.
    static int switchElementCount(const std::string& pcc);
    // The models of an element to subscribe, 2-byte SIG or 4-byte vendor identifiers.
    static std::vector<Bytes> appModels(const std::string& pcc, std::uint16_t elementAddress);

    static Result<std::uint16_t> lightnessFromBright(std::int64_t bright, const JarvoSmartSchemaPropertyModel& property);
    static std::int64_t brightFromLightness(std::uint16_t lightness, const JarvoSmartSchemaPropertyModel& property);
    static Result<std::uint16_t> kelvinFromTemp(std::int64_t temp, const JarvoSmartSchemaPropertyModel& property);
    static std::int64_t tempFromKelvin(std::uint16_t kelvin, const JarvoSmartSchemaPropertyModel& property);
    // "hhhhssssvvvv": hue 0-360, saturation and value 0-1000.
    static Result<HSL> hslFromColourText(const std::string& text);
    static std::string colourTextFromHSL(const HSL& hsl);
    static std::uint8_t modeNumber(const std::string& mode);
    static std::string modeText(std::uint8_t mode);
};
