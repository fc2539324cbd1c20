#pragma once
// CamSimSdPoints: a simulated camera's SD-card points: the state (110: 1
// normal, 4 formatting, 5 no card), the capacity (109, "total|used|free" in
// KB), formatting (111 true starts it; each query of 117 moves it on by a
// quarter: 0, 25, 50, 75, then 100 and the card empty again, or 255 when
// the control socket made it fail), removing the card (112), and the
// recording points (150 record switch, 199 loop, 197 without sound, 151
// mode "1" events or "2" continuous). docs/protocols.md 63.20.
//
// Thread-safety: answer() runs on the MQTT library's thread, control() on
// camsim's loop; one lock guards the state.

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimSdPoints {
public:
    static constexpr const char* kFullCapacity = "31115346|1048576|29000000";
    static constexpr const char* kEmptyCapacity = "31115346|0|30015488";

    CamSimSdPoints();
    Value initialPoints() const;
    // nullopt: not an SD-card point; else the value kept and reported.
    std::optional<Value> answer(const std::string& dp, const Value& value);
    // {"sdFormatFails": bool, "sdStatus": n}: faults and states to play.
    void control(const Value& command);
    Value describe() const;

private:
    mutable std::mutex m_lock;
    Value m_points;
    bool m_formatting { false };
    bool m_failNext { false };
    int m_progress { 0 };
};
