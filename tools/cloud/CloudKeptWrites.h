#pragma once
// CloudKeptWrites: the request ids of the writes that make a record (a
// scene or automation, a home, a room, a group), kept for a while with the
// reply each one got.
//
// An app whose answer was lost sends the same write again under the same
// request id (with a fresh time and sign, so the replay guard lets it
// through). It must not make a second record: a repeat of an answered
// write gets the first one's reply again, and a repeat that arrives while
// the first is still being answered waits for that answer.
//
//   if (CloudKeptWrites::keeps(apiName)) {
//       auto seen = writes.admit(key, now);   // may wait for the first copy
//       if (seen.kind != CloudKeptWrites::Kind::New) return seen.reply;
//       ... answer ...; writes.remember(key, body);
//   }
//
// Keys hold the session, the API name and the request id: another account,
// another session or another call never shares an answer.
//
// Thread-safety: every method may be called from any thread; admit() blocks
// its caller (a server thread) while the first copy is answered.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class CloudKeptWrites {
public:
    enum class Kind {
        // Not seen within the window: to be answered, then remembered.
        New,
        // Answered before: `reply` is the body it got.
        Answered,
        // Still being answered after the longest wait: refuse the repeat.
        Pending,
    };
    struct Admission {
        Kind kind { Kind::New };
        std::string reply;
    };

    explicit CloudKeptWrites(double window = 600, double longestWait = 30) : m_window(window), m_longestWait(longestWait) {}

    // Whether the cloud keeps the request ids of this call.
    static bool keeps(std::string_view apiName);
    static std::string keyOf(std::string_view sid, std::string_view apiName, std::string_view requestId);

    Admission admit(const std::string& key, double now);
    // The reply body sent for an admitted key; wakes its waiting repeats.
    void remember(const std::string& key, std::string reply);
    // Stops waiting repeats (the cloud stops).
    void shutdown();
    // Repeats waiting for a first copy's answer now (a test hook).
    std::size_t waiting();

private:
    double m_window;
    double m_longestWait;
    std::mutex m_lock;
    std::condition_variable m_answered;
    bool m_shutdown { false };
    std::size_t m_waiting { 0 };
    std::map<std::string, std::optional<std::string>, std::less<>> m_seen;
    std::deque<std::pair<double, std::string>> m_order;
};
