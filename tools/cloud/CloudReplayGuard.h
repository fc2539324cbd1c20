#pragma once
// CloudReplayGuard: remembers the (request id, sign) pairs the cloud
// accepted for a while, with the reply each one got.
//
// The app keeps a request's id when it sends the request again (the
// address-to-name fallback), so within one second the second send is byte
// for byte the first. It cannot be told apart from a captured copy: both
// get the reply recorded for the first, and the call never runs twice. A
// copy that arrives while the first is still being answered is refused.
//
//   auto seen = guard.admit(requestId, sign, now);
//   if (seen.kind == CloudReplayGuard::Kind::Answered) return seen.reply;
//   ... answer ...; guard.remember(requestId, sign, body);
//
// Thread-safety: every method may be called from any thread.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class CloudReplayGuard {
public:
    enum class Kind {
        // Not seen within the window: recorded now, to be answered.
        New,
        // Seen and answered: `reply` is what it got.
        Answered,
        // Seen, its answer not made yet.
        Pending,
    };
    struct Admission {
        Kind kind { Kind::New };
        std::string reply;
    };

    explicit CloudReplayGuard(double window = 600) : m_window(window) {}

    Admission admit(std::string_view requestId, std::string_view sign, double now);
    // The reply body sent for an admitted pair.
    void remember(std::string_view requestId, std::string_view sign, std::string reply);

private:
    static std::string keyOf(std::string_view requestId, std::string_view sign);

    double m_window;
    std::mutex m_lock;
    // Pair -> reply body, nullopt until answered.
    std::map<std::string, std::optional<std::string>, std::less<>> m_seen;
    // In admission order, so forgetting starts at the front.
    std::deque<std::pair<double, std::string>> m_order;
};
