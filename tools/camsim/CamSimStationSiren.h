#pragma once
// CamSimStationSiren: a base station's siren (114, boolean). On a station
// "114" is the siren; the detection schedule a camera keeps under the same
// number is not a station's, so a station answers 114 here first.
// docs/protocols.md 63.17.
//
// Thread-safety: answer() runs on the MQTT library's thread, the rest on
// camsim's loop; one lock guards the state.

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class CamSimStationSiren {
public:
    static constexpr const char* kPoint = "114";

    // {"114": false}: silent until told to sound.
    Value initialPoints() const;
    // nullopt: not the siren; else the value kept and reported (a value
    // that is not a boolean leaves the siren as it was).
    std::optional<Value> answer(const std::string& dp, const Value& value);
    bool sounding() const;

private:
    mutable std::mutex m_lock;
    bool m_sounding { false };
};
