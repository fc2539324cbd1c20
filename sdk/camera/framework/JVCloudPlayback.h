#pragma once
// JVCloudPlayback: plays what a camera keeps in cloud storage, and single
// message clips (docs/protocols.md 65). configure() takes the storage's
// prefix reply (the objects of the periods) and answers the buckets to ask
// a read authority for; play() fetches the objects of a time range over
// HTTPS with that authority, opens each (JV-SEAL-1 under the storage
// secret), and hands its records (pictures, or a message's sound packets)
// to the sink paced by their times on the platform clock. Units before the asked start are handed over
// unshown, so the decoder has the key frame they hang on. A gap of more than
// 2 s between two pictures (the hours between a day's pieces) is not waited
// out: the next piece plays on at once.
//
//   auto cloud = JVCloudPlayback::make(queue, sink);
//   std::string buckets = cloud->configure(prefixReplyJson);        // ["kalvor-ipc-video"]
//   cloud->play(start, end, authorityJson, secret, onResponse, onFinish);
//
// Codes (docs/protocols.md 63.9): 0 started or played to the end; -7 no
// read authority, or the cloud refused it (expired, not a member); -6
// nothing stored in the range; -9 an object that does not open or parse
// (a wrong key); -2 no answer; -1 another play replaced this one; -8
// stopped.
//
// IMPORTANT: thread-safety. Calls are safe from any thread; the sink and
// both blocks run on the given queue; each play ends in exactly one
// response and, when it started, exactly one finish.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/framework/JVCloudClip.h"

class JVCloudPlayback : public std::enable_shared_from_this<JVCloudPlayback> {
public:
    using Response = std::function<void(int code)>;
    using Sink = std::function<void(const JVCloudClip::Unit& unit, bool show)>;
    using Headers = std::map<std::string, std::string>;
    // GET `url` with `headers`; done(status, body), status 0 for no answer.
    using Fetch = std::function<void(const std::string& url, const Headers& headers,
        std::function<void(int status, Bytes body)> done)>;

    // What a play's pending block answers once stop() ended it.
    static constexpr int kStopped = -8;
    static constexpr const char* kSegmentLabel = "kalvor-ipc-segment";
    static constexpr const char* kClipLabel = "kalvor-ipc-clip";
    static constexpr const char* kAuthorityHeader = "X-Storage-Authority";

    // Without `fetch` the SDK's URL session (its trust and host names) fetches.
    static std::shared_ptr<JVCloudPlayback> make(std::shared_ptr<DispatchQueue> queue, Sink sink, Fetch fetch = {});

    // The buckets value (a JSON list text) for the objects of the prefix
    // reply; "" when the text names no object.
    std::string configure(const std::string& prefixReply);
    std::size_t objectCount() const;
    void play(std::int64_t start, std::int64_t end, const std::string& authority, const std::string& secret,
        Response response, Response finish);
    // A message clip by its address (without "@key") and key, from
    // `offsetSeconds` into the clip.
    void playClip(const std::string& url, std::int64_t offsetSeconds, const std::string& key, Response response,
        Response finish);
    int pause();
    int resume();
    int stop();
    bool isPlaying() const;
    // A play begun and not ended: playing, paused or waiting for its next object.
    bool isActive() const;
    // A message clip's first unit time and length, once its object landed;
    // nothing while a range of recordings plays.
    struct ClipSpan {
        std::uint64_t firstMs { 0 };
        std::uint64_t durationMs { 0 };
    };
    std::optional<ClipSpan> clipSpan() const;

private:
    struct Object {
        std::string name;
        std::int64_t start { 0 };
        std::int64_t end { 0 };
    };
    struct Source {
        std::string url;
        Headers headers;
        Bytes ikm;
        Bytes salt;
        std::string label;
        Bytes aad;
    };
    struct Pending {
        JVCloudClip::Unit unit;
        bool show { true };
    };

    JVCloudPlayback(std::shared_ptr<DispatchQueue> queue, Sink sink, Fetch fetch);
    void begin(std::vector<Source> sources, std::int64_t startMs, std::int64_t endMs, bool clip, Response response,
        Response finish);
    void fetchNext(std::uint64_t generation);
    void fetched(std::uint64_t generation, int status, const Bytes& body);
    void deliver(std::uint64_t generation);
    // Ends the play at `generation` with `code` (response or finish, whichever is due).
    void end(std::uint64_t generation, int code);

    std::shared_ptr<DispatchQueue> m_queue;
    Sink m_sink;
    Fetch m_fetch;
    mutable std::mutex m_lock;
    std::vector<Object> m_objects;
    // The current play.
    std::uint64_t m_generation { 0 };
    std::vector<Source> m_sources;
    std::size_t m_nextSource { 0 };
    bool m_fetching { false };
    std::deque<Pending> m_units;
    std::int64_t m_startMs { 0 };
    std::int64_t m_endMs { 0 };
    std::int64_t m_clipOffsetMs { -1 };
    std::optional<ClipSpan> m_clipSpan;
    Response m_response;
    Response m_finish;
    bool m_active { false };
    bool m_paused { false };
    double m_pausedAt { 0 };
    bool m_anchored { false };
    double m_anchorClock { 0 };
    std::uint64_t m_anchorMs { 0 };
};
