#pragma once
// JarvoSmartCameraPending: the camera object's pending requests, one entry
// per kind ("connect", "preview", ...). Every request ends in exactly one
// answer, always on the main queue: its success, its failure, or, when it
// is replaced by a newer request of its kind or dropped (stopped,
// disconnected, the object gone), a failure saying so. A join adds a
// caller to the entry instead of replacing it (a second connect shares the
// first one's answer).
//
//   pending.set("preview", success, failure);      // a pending preview answers "superseded"
//   pending.succeed("preview");
//   pending.dropAll(JarvoSmartCameraPending::kDisconnected);
//
// Thread-safety: every call from any thread; the lock is never held while
// a block runs.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"

class JarvoSmartCameraPending {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError& error)>;

    // Codes of the camera error domain for answers no camera gave.
    static constexpr long kSuperseded = -30001;
    static constexpr long kStopped = -30002;
    static constexpr long kDisconnected = -30003;
    static constexpr long kUnsupported = -30004;
    // Asked outside the play mode it belongs to (talk outside the live picture).
    static constexpr long kNotInThisMode = -30005;
    // A time slice without its start or its end.
    static constexpr long kIncompleteSlice = -30006;
    // A resume of a playback that is not paused.
    static constexpr long kNotPaused = -30007;
    // A recording into another place already runs: one at a time.
    static constexpr long kOtherRecording = -30008;
    static NSError reasonError(long code);

    void set(const std::string& key, Success success, Failure failure);
    void join(const std::string& key, Success success, Failure failure);
    bool has(const std::string& key) const;
    void succeed(const std::string& key);
    void fail(const std::string& key, const NSError& error);
    // Fails every entry whose key starts with `prefix`.
    void failPrefix(const std::string& prefix, const NSError& error);
    // Answers the entry's callers with the reason's failure.
    void drop(const std::string& key, long reason);
    void dropAll(long reason);

private:
    struct Caller {
        Success success;
        Failure failure;
    };
    std::vector<Caller> take(const std::string& key);
    static void answer(std::vector<Caller> callers, std::optional<NSError> error);

    mutable std::mutex m_lock;
    std::map<std::string, std::vector<Caller>> m_entries;
};
