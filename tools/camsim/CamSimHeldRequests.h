#pragma once
// CamSimHeldRequests: what the camera keeps unanswered until the control
// socket lets it go, so that a test can look at what the app shows while it
// waits for the camera (a spinner, a connect under way, an answer on its
// way while the user moves on), however fast loopback would have answered.
//
// One name is held at a time: an op's requests ("preview.start"), every
// op's ("*", each in the order it came, so a later request never overtakes
// an earlier one), or "connect": a viewer's checked Proof, so its session
// stays short of up. A request's repeat (the same session and id) and a
// session's repeated Proof are kept once. Thread-safety: camsim's loop
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CamSimHeldRequests {
public:
    static constexpr const char* kEveryOp = "*";
    static constexpr const char* kConnect = "connect";

    struct Held {
        std::uint32_t session { 0 };
        std::uint16_t id { 0 };
        Value request;
    };

    // From now on that name is held; an empty one holds nothing.
    void hold(std::string name) { m_name = std::move(name); }
    // Keeps the request when its op is held; false: answer it now.
    bool keep(std::uint32_t session, std::uint16_t id, const Value& request);
    // Keeps the session's proven connect when connects are held; false:
    // let it up now.
    bool keepConnect(std::uint32_t session);
    // The kept requests, oldest first; nothing is held after.
    std::vector<Held> release();
    // The sessions whose connects were kept, oldest first (call before
    // release(), which lets go of them too).
    std::vector<std::uint32_t> heldConnects() const { return m_connects; }
    // Drops what a closed session sent.
    void forget(std::uint32_t session);
    void clear();
    std::size_t size() const { return m_held.size() + m_connects.size(); }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::vector<Held> m_held;
    std::vector<std::uint32_t> m_connects;
};
