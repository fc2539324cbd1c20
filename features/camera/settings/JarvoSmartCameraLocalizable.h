#pragma once
// JarvoSmartCameraLocalizable: the words of enumerated data-point values
// (sensitivity levels, mains frequency, recording mode...), one table per
// point, localised through jv_localized. Values are the texts the device
// reports and compare exactly; a value outside a table gets the table's
// fallback, or nothing where a table has none. List forms map a range in
// order and drop values without a text.
//
//   row->setRightText(JarvoSmartCameraLocalizable::textForPirMode(value));
//
// Thread-safety: main thread only (the localisation tables).

#include <optional>
#include <string>
#include <vector>

class JarvoSmartCameraLocalizable {
public:
    using Text = std::optional<std::string>;
    using Texts = std::vector<std::string>;

    static std::string textForPirMode(const std::string& value);
    static std::string textForAntiFlickerMode(const std::string& value);
    static std::string textForMotionSensitivity(const std::string& value);
    static std::string textForDecibelSensitivity(const std::string& value);
    static Text textForChimeType(const std::string& value);
    static Text textForChimeTune(const std::optional<std::string>& value);
    static std::string textForRecordMode(const std::string& value);
    static std::string textForAlarmTimeInterval(const std::string& value);
    static std::string textForVideoLayoutMode(const std::string& value);
    static std::string textForCameraWorkMode(const std::string& value);
    static std::string textForCameraFlipMode(const std::string& value);
    // Night vision "108": "0" auto, "2" on, anything else off.
    static std::string textForNightVision(const std::string& value);

    static Texts textsForPirModeRange(const Texts& values);
    static Texts textsForAntiFlickerRange(const Texts& values);
    static Texts textsForMotionSensitivityRange(const Texts& values);
    static Texts textsForDecibelSensitivityRange(const Texts& values);
    static Texts textsForChimeTuneRange(const Texts& values);
    static Texts textsForRecordModeRange(const Texts& values);
    static Texts textsForAlarmTimeIntervalArray(const Texts& values);
    static Texts textsForVideoLayoutModeArray(const Texts& values);
    static Texts textsForCameraWorkModeArray(const Texts& values);
    static Texts textsForCameraFlipModeArray(const Texts& values);

    // The table of a data point by its id ("188", "106", "140", "165",
    // "156", "151", "133"); nothing for any other id.
    static Text textForEnumDp(const std::string& dpId, const std::string& value);
};
