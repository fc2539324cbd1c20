#pragma once
// CamSimSdPoints: a simulated camera's SD-card points: the state (110: 1
// normal, 4 formatting, 5 no card), the capacity (109, "total|used|free" in
// KB), formatting (111 true starts it; each query of 117 moves it on by a
// quarter: 0, 25, 50, 75, then 100 and the card empty again, or 255 when
// the control socket made it fail), removing the card (112), and the
// recording points (150 record switch, 199 loop, 197 without sound, 151
// mode "1" events or "2" continuous). docs/protocols.md 63.20.
//
// A base station's storage is the same card under other points (230-236,
// docs/protocols.md 63.22): its kinds (230, bit 0 SD card, bit 1 hard
// disk) and the kind it records to (231), no recording points.
//
// Thread-safety: answer() runs on the MQTT library's thread, control() on
// camsim's loop; one lock guards the state.

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimSdPoints {
public:
    struct Layout {
        const char* status;
        const char* capacity;
        const char* format;
        const char* formatState;
        const char* unmount;
        const char* fullCapacity;
        const char* emptyCapacity;
        // Control keys that play faults and states.
        const char* failsKey;
        const char* statusKey;
        bool recordPoints; // 150, 199, 197, 151
        bool kinds; // 230 and 231
    };
    static constexpr const char* kFullCapacity = "31115346|1048576|29000000";
    static constexpr const char* kEmptyCapacity = "31115346|0|30015488";
    static constexpr Layout kSDCard { "110", "109", "111", "117", "112", kFullCapacity, kEmptyCapacity, "sdFormatFails",
        "sdStatus", true, false };
    // 60 GB, 10 used, 49 free (the disk keeps a reserve); empty after a format.
    static constexpr Layout kStation { "232", "233", "234", "235", "236", "62914560|10485760|51380224",
        "62914560|0|61865984", "storageFormatFails", "storageStatus", false, true };
    static constexpr const char* kSupportedKinds = "230";
    static constexpr const char* kCurrentKind = "231";

    explicit CamSimSdPoints(Layout layout = kSDCard);
    Value initialPoints() const;
    // nullopt: not one of these points; else the value kept and reported.
    std::optional<Value> answer(const std::string& dp, const Value& value);
    // {failsKey: bool, statusKey: n, "supportedStorage": n}: faults and states to play.
    void control(const Value& command);
    Value describe() const;

private:
    Layout m_layout;
    mutable std::mutex m_lock;
    Value m_points;
    bool m_formatting { false };
    bool m_failNext { false };
    int m_progress { 0 };
};
