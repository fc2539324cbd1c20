#pragma once
// CamSimHeldRequests: control requests of one named op kept unanswered
// until the control socket lets them go, so that a test can look at what
// the app shows while it waits for the camera (a spinner), however fast
// loopback would have answered.
//
// A request's repeat (the same session and id) is kept once. Thread-safety:
// camsim's loop thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CamSimHeldRequests {
public:
    struct Held {
        std::uint32_t session { 0 };
        std::uint16_t id { 0 };
        Value request;
    };

    // From now on requests of `op` are kept; an empty name keeps none.
    void hold(std::string op) { m_op = std::move(op); }
    // Keeps the request when its op is held; false: answer it now.
    bool keep(std::uint32_t session, std::uint16_t id, const Value& request);
    // The kept requests, oldest first; nothing is held after.
    std::vector<Held> release();
    // Drops what a closed session sent.
    void forget(std::uint32_t session);
    void clear();
    std::size_t size() const { return m_held.size(); }
    const std::string& op() const { return m_op; }

private:
    std::string m_op;
    std::vector<Held> m_held;
};
