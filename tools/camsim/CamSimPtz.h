#pragma once
// CamSimPtz: a simulated camera's motor and its data points: PTZ moves
// (119 direction "0" up, "2" right, "4" down, "6" left; 116 stops), optical
// zoom (163 "1" in, "0" out; 164 stops), memory points (178, JSON
// commands), preset slots (190 stores the pose under "1" to "4", 191 goes
// back to a stored one), the cruise (174 on, 175 mode, 176 time mode, 177 window,
// 179 state), motion tracking (161), privacy (105: the stream goes blank)
// and the siren (159). Moves run on camsim's clock; the pose is what the
// scene is filmed at (the band's pan, tilt and zoom). docs/protocols.md
// 63.15.
//
// Thread-safety: answer() runs on the MQTT library's thread, tick() and
// pose() on camsim's loop; one lock guards the state, and reports are
// published outside it.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/camsim/CamSimScene.h"

class CamSimPtz {
public:
    // Degrees a second, zoom steps a second, seconds at each memory point.
    static constexpr double kPanSpeed = 60;
    static constexpr double kTiltSpeed = 30;
    static constexpr double kZoomSpeed = 2;
    static constexpr std::int64_t kCruiseDwellMs = 5000;
    static constexpr std::size_t kMaxPoints = 6;
    static constexpr int kPresetSlots = 4;
    // Refusals in a memory-point answer's "data"."error".
    static constexpr std::int64_t kErrorTooMany = 10001;
    static constexpr std::int64_t kErrorCruising = 10002;
    static constexpr std::int64_t kErrorNoSuchPoint = 10004;

    struct MemoryPoint {
        std::string mpId;
        std::string name;
        std::int16_t pan { 0 };
        std::int16_t tilt { 0 };
        std::uint8_t zoom { 1 };
    };

    // `motor`: a camera with PTZ, zoom, memory points and cruise.
    explicit CamSimPtz(bool motor);

    // The points the camera starts with.
    Value initialPoints() const;
    // A data-point command; the value the camera keeps and reports
    // (nullopt: the commanded one; a nil Value: none, the camera stays
    // silent about a point it was told to be deaf to).
    std::optional<Value> answer(const std::string& dp, const Value& value, std::int64_t nowMs);
    void tick(std::int64_t nowMs);
    // Reports the camera makes by itself (the cruise state), on the loop.
    void setPublisher(std::function<void(const Value& dps)> publisher);

    CamSimSceneState pose() const;
    void setPose(std::optional<std::int64_t> pan, std::optional<std::int64_t> tilt, std::optional<std::int64_t> zoom);
    // Points whose commands the camera ignores from now on (a fault).
    void setDeafPoints(std::vector<std::string> points);
    // While calibrating the head refuses to move and reports "9" for "119".
    void setCalibrating(bool calibrating) { m_calibrating = calibrating; }
    bool isDeaf(const std::string& dp) const;
    bool isPrivate() const;
    void setPrivate(bool on);
    // {"pan", "tilt", "zoom", "private", "siren", "moving", "cruising", "points": [{"mpId", "name", "pan", "tilt", "zoom"}],
    //  "presets": {"1": {"pan", "tilt", "zoom"}}}
    Value describe() const;

    // The cruise window "HH:mm" to "HH:mm" holds the minute of the day
    // (a window that ends before it starts runs over midnight).
    static bool windowHolds(const std::string& start, const std::string& end, int minuteOfDay);

private:
    Value focusAnswer(const Value& command);
    std::optional<Value> presetAnswer(const std::string& dp, const std::string& slot);
    void move(double seconds);
    bool cruiseWanted(std::int64_t nowMs) const;
    std::int64_t cruiseStateLocked() const;

    mutable std::mutex m_lock;
    bool m_motor;
    double m_pan { 0 }, m_tilt { 0 }, m_zoom { 1 };
    int m_panStep { 0 }, m_tiltStep { 0 }, m_zoomStep { 0 };
    bool m_private { false };
    bool m_calibrating { false };
    bool m_siren { false };
    bool m_tracking { false };
    bool m_cruiseOn { false };
    std::string m_cruiseMode { "0" };
    std::string m_timeMode { "0" };
    std::string m_windowStart { "00:00" };
    std::string m_windowEnd { "23:59" };
    std::vector<MemoryPoint> m_points;
    std::map<std::string, MemoryPoint> m_presets;
    std::vector<std::string> m_deaf;
    int m_nextMpId { 1 };
    std::int64_t m_lastTickMs { 0 };
    bool m_ticked { false };
    std::int64_t m_cruiseSinceMs { 0 };
    std::size_t m_cruiseAt { 0 };
    int m_sweep { 1 };
    std::int64_t m_reportedState { -1 };
    std::function<void(const Value&)> m_publisher;
};
