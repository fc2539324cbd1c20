#pragma once
// CamSimClassicPoints: the points a classic camera's settings pages touch
// beyond detection and the SD card: the PIR level (152 "0"-"3"), restart
// (162 true), the battery lock (153), status light (101), flip (103),
// watermark (104), wide dynamic range (107), night vision (108 "0" auto,
// "1" off, "2" on), calibration (132 true), the power source (146, read
// only), the low-battery threshold (147, a whole number 10-50), motion
// tracking (161, without a motor), the ring unit (155 "1" bound / "0"), its tune (156
// "1"-"4") and volume (157, 1-100), and the chime (165 "1"-"3", 166 5-30
// s); on a camera whose list names them, the work mode (189 "0" saving,
// "1" continuous), the video layout (196 "0"-"2"), the display's contrast
// and brightness (192, 193, 0-100) and the siren's duration (194, 10-600
// s) and volume (195, 1-100) and the lamp (138). A value outside those is refused: the old
// value is reported again.
// docs/protocols.md 63.21.
//
// Thread-safety: answer() runs on the MQTT library's thread; one lock
// guards the state.

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimClassicPoints {
public:
    // `start` (a dictionary, may be nil) overrides starting values, or (a
    // list of point ids) names the only points the camera has, or
    // ({"only": [ids], "start": {values}}) both; a camera with a motor
    // keeps motion tracking with its motor.
    CamSimClassicPoints(const Value& start, bool motor);
    Value initialPoints() const;
    // nullopt: not one of these points; else the value kept and reported.
    std::optional<Value> answer(const std::string& dp, const Value& value);
    Value describe() const;
    // The flip point (103) as kept: the camera films the other way up.
    bool flipped() const;
    // The lamp point (138, a list names it) as kept: the camera's lamp
    // lights what it films.
    bool lit() const;
    static bool acceptable(const std::string& dp, const Value& value);

private:
    mutable std::mutex m_lock;
    Value m_points;
};
