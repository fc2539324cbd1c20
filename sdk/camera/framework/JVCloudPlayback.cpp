/*
 * Plays stored objects one after another: a range or a single clip becomes a list of sources, each
 * is fetched, opened and parsed on the queue, and its units wait in m_units until deliver() hands
 * them to the sink at their time. Fetching and delivery run side by side, so later objects load
 * while earlier ones play. The mutex guards the state of the play and is released before the sink,
 * a fetch or a caller's block runs. Every begin() and stop() raises m_generation, and tasks
 * carrying an older number do nothing, so no timer or fetch has to be cancelled.
 */
#include "sdk/camera/framework/JVCloudPlayback.h"

#include <algorithm>
#include <set>

#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr int kFailed = -1;
constexpr int kNoAnswer = -2;
constexpr int kNotFound = -6;
constexpr int kRefused = -7;
constexpr int kBadData = -9;
// The longest wait between two pictures that is still the recording's own.
constexpr double kLongestPause = 2.0;
constexpr std::size_t kMaxObjectBytes = 16 * 1024 * 1024;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Default fetcher. Without an environment it answers 0 before returning, so a caller must cope
// with done running inside the call.
void sessionFetch(const std::string& url, const JVCloudPlayback::Headers& headers,
    std::function<void(int status, Bytes body)> done)
{
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setHTTPMethod("GET");
    for (const auto& [name, value] : headers)
        request->setValue(value, name);
    auto environment = JVApiEnvironment::current();
    if (!environment) {
        done(0, {});
        return;
    }
    auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
    auto task = session->dataTaskWithRequest_completionHandler(request,
        [done](const Bytes& body, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            if (error || !http)
                return done(0, {});
            // A body over the limit is passed on as an empty one with its status unchanged, so it
            // is not kept for decryption.
            done(http->statusCode(), body.size() <= kMaxObjectBytes ? body : Bytes());
        });
    task->resume();
}

} // namespace

// The constructor is private so that a shared_ptr owns every instance, which shared_from_this()
// and weak_from_this() need.
std::shared_ptr<JVCloudPlayback> JVCloudPlayback::make(std::shared_ptr<DispatchQueue> queue, Sink sink, Fetch fetch)
{
    return std::shared_ptr<JVCloudPlayback>(new JVCloudPlayback(std::move(queue), std::move(sink), std::move(fetch)));
}

JVCloudPlayback::JVCloudPlayback(std::shared_ptr<DispatchQueue> queue, Sink sink, Fetch fetch)
    : m_queue(std::move(queue))
    , m_sink(std::move(sink))
    , m_fetch(fetch ? std::move(fetch) : Fetch(sessionFetch))
{
}

// Replaces the object list even when the reply is unreadable, which leaves it empty. A running
// play is not affected, because play() copied what it needs into its sources. The set returns a
// bucket once however many objects share it, and one whose objects were all skipped is left out.
std::string JVCloudPlayback::configure(const std::string& prefixReply)
{
    auto parsed = Value::fromJSON(prefixReply);
    std::vector<Object> objects;
    std::set<std::string> buckets;
    if (parsed && parsed->isArray())
        for (const auto& prefix : parsed->arrayValue()) {
            for (const auto& object : prefix["objects"].arrayValue()) {
                Object o { object["name"].stringValue(), object["startTime"].intValue(), object["endTime"].intValue() };
                // A name is "<devId>/<start>/<n>": the devId salts its key.
                if (o.name.empty() || o.name.find('/') == std::string::npos || o.end <= o.start)
                    continue;
                objects.push_back(std::move(o));
                buckets.insert(prefix["bucket"].stringValue());
            }
        }
    // play() keeps this order for its sources, so the objects are fetched and their units queued
    // by start time.
    std::sort(objects.begin(), objects.end(), [](const Object& a, const Object& b) { return a.start < b.start; });
    std::lock_guard guard(m_lock);
    m_objects = std::move(objects);
    if (m_objects.empty())
        return "";
    Value list = Value::array();
    for (const auto& bucket : buckets)
        list.append(bucket);
    return list.toJSON();
}

std::size_t JVCloudPlayback::objectCount() const
{
    std::lock_guard guard(m_lock);
    return m_objects.size();
}

// Times are in seconds here and in milliseconds from begin() on. A refusal or an empty range is
// answered on the queue without calling begin(), so a play already running goes on and finish is
// not called.
void JVCloudPlayback::play(std::int64_t start, std::int64_t end, const std::string& authority,
    const std::string& secret, Response response, Response finish)
{
    auto parsed = Value::fromJSON(authority);
    std::string token = parsed ? (*parsed)["token"].stringValue() : std::string();
    std::string host = parsed ? (*parsed)["host"].stringValue() : std::string();
    if (token.empty() || !host.starts_with("https://")) {
        // Never a play without a read authority.
        m_queue->async([response] { response(kRefused); });
        return;
    }
    if (!host.ends_with("/"))
        host += "/";
    std::vector<Source> sources;
    {
        std::lock_guard guard(m_lock);
        // Both ends are exclusive: for a range of 160 to 200, an object of 100 to 160 is left out
        // and one of 100 to 161 is fetched. For "cam/100/0" the salt is "cam", while the whole
        // name is the additional data.
        for (const auto& object : m_objects)
            if (object.start < end && object.end > start) {
                std::string devId = object.name.substr(0, object.name.find('/'));
                sources.push_back({ host + "ipc/storage/" + object.name, { { kAuthorityHeader, token } }, bytesOf(secret),
                    bytesOf(devId), kSegmentLabel, bytesOf(object.name) });
            }
    }
    if (sources.empty()) {
        m_queue->async([response] { response(kNotFound); });
        return;
    }
    begin(std::move(sources), start * 1000, end * 1000, false, std::move(response), std::move(finish));
}

// The text after the last slash salts the key, so the address must arrive exactly as the clip was
// sealed under. A negative offset starts at the beginning, and INT64_MAX leaves the end open.
void JVCloudPlayback::playClip(const std::string& url, std::int64_t offsetSeconds, const std::string& key,
    Response response, Response finish)
{
    std::string id = url.substr(url.rfind('/') + 1);
    if (!url.starts_with("https://") || id.empty() || key.empty()) {
        m_queue->async([response] { response(kRefused); });
        return;
    }
    begin({ Source { url, {}, bytesOf(key), bytesOf(id), kClipLabel, {} } }, std::max<std::int64_t>(0, offsetSeconds) * 1000,
        INT64_MAX, true, std::move(response), std::move(finish));
}

// Swaps in the new play under one lock, so other threads see either the old play or the new one.
// The replaced block is called in the same queue task as the first fetch and before it, so the old
// play's answer comes first.
void JVCloudPlayback::begin(std::vector<Source> sources, std::int64_t startMs, std::int64_t endMs, bool clip,
    Response response, Response finish)
{
    std::uint64_t generation;
    Response replaced;
    {
        std::lock_guard guard(m_lock);
        // A play still running ends before the new one starts.
        if (m_active)
            replaced = m_response ? std::exchange(m_response, nullptr) : std::exchange(m_finish, nullptr);
        generation = ++m_generation;
        m_sources = std::move(sources);
        m_nextSource = 0;
        // A fetch of the old play may still be out. Its answer is dropped by generation and would
        // not clear this flag, which would then block the new play's fetches.
        m_fetching = false;
        m_units.clear();
        m_startMs = startMs;
        m_endMs = endMs;
        // -1 marks a range, whose start is absolute. A clip's offset becomes a real start time in
        // fetched(), once its first unit time is known.
        m_clipOffsetMs = clip ? startMs : -1;
        m_clipSpan.reset();
        m_response = std::move(response);
        m_finish = std::move(finish);
        m_active = true;
        m_paused = false;
        m_anchored = false;
    }
    auto self = shared_from_this();
    m_queue->async([self, generation, replaced] {
        if (replaced)
            replaced(kFailed);
        self->fetchNext(generation);
    });
}

// Lets one fetch run at a time; m_nextSource moves on in fetched(), after the object was taken in.
void JVCloudPlayback::fetchNext(std::uint64_t generation)
{
    Source source;
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation || m_fetching || m_nextSource >= m_sources.size())
            return;
        m_fetching = true;
        source = m_sources[m_nextSource];
    }
    std::weak_ptr<JVCloudPlayback> weak = weak_from_this();
    auto queue = m_queue;
    // Called without the lock, and the answer goes through the queue even if the fetcher replies
    // at once. The weak pointer lets the player be freed while a request is out.
    m_fetch(source.url, source.headers, [weak, queue, generation](int status, Bytes body) {
        queue->async([weak, generation, status, body = std::move(body)] {
            if (auto self = weak.lock())
                self->fetched(generation, status, body);
        });
    });
}

// Takes in one object, then starts the next fetch and delivery. A failure ends the whole play, and
// units still waiting from earlier objects are dropped.
void JVCloudPlayback::fetched(std::uint64_t generation, int status, const Bytes& body)
{
    Source source;
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation)
            return;
        source = m_sources[m_nextSource];
    }
    // Statuses without a code of their own, 500 for instance, count as bad data.
    int code = status == 200 ? 0 : status == 401 || status == 403 ? kRefused : status == 404 ? kNotFound : status == 0 ? kNoAnswer : kBadData;
    std::optional<JVCloudClip> clip;
    if (code == 0) {
        auto plain = JVCoreCrypto::open(source.ikm, source.salt, source.label, source.aad, body);
        clip = plain ? JVCloudClip::parse(*plain) : std::nullopt;
        if (!clip)
            code = kBadData;
    }
    if (code != 0) {
        end(generation, code);
        return;
    }
    Response response;
    bool more = false;
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation)
            return;
        if (m_clipOffsetMs >= 0 && m_nextSource == 0 && !clip->units.empty()) {
            std::uint64_t first = clip->units.front().timeMs;
            // With a first unit at 1000000 ms and an offset of 3000, units from 1003000 on are
            // shown and the earlier ones only feed the decoder.
            m_startMs = std::int64_t(first) + m_clipOffsetMs;
            // The last picture stays up for one frame time; the last sound packet lasts its own.
            std::uint64_t frame = clip->units.back().audio ? JVCloudClip::kAudioPacketMs
                : clip->fps > 0                            ? std::uint64_t(1000 / clip->fps)
                                                           : 0;
            // Pictures from 1000 to 5000 ms at 25 a second give 4000 + 40 = 4040 ms.
            m_clipSpan = ClipSpan { first, clip->units.back().timeMs - first + frame };
        }
        for (auto& unit : clip->units) {
            auto t = std::int64_t(unit.timeMs);
            // Units are in time order, so the rest of the object lies past the end too.
            if (t >= m_endMs)
                break;
            m_units.push_back({ std::move(unit), t >= m_startMs });
        }
        m_fetching = false;
        ++m_nextSource;
        more = m_nextSource < m_sources.size();
        response = std::exchange(m_response, nullptr);
    }
    // m_response was taken out under the lock, so it runs for the first object only, and before
    // any of its units reach the sink.
    if (response)
        response(0);
    if (more)
        fetchNext(generation);
    deliver(generation);
}

// Hands over units until one is not due yet, then sets a timer for it. Extra calls, such as a
// timer left from before a pause, do no harm: a unit is taken under the lock and the rest wait for
// their time.
void JVCloudPlayback::deliver(std::uint64_t generation)
{
    for (;;) {
        Pending next;
        {
            std::lock_guard guard(m_lock);
            if (generation != m_generation || !m_active || m_paused)
                return;
            if (m_units.empty()) {
                if (m_nextSource < m_sources.size())
                    return; // the next object is on its way; it delivers when it lands
                break;
            }
            Pending& front = m_units.front();
            if (front.show) {
                double now = Clock::current().monotonicNow();
                if (!m_anchored) {
                    m_anchored = true;
                    m_anchorClock = now;
                    m_anchorMs = front.unit.timeMs;
                }
                // The first shown unit ties recording time to the clock. Tied as 1000 ms at 50.0
                // s, a unit of 1040 ms is due at 50.04 s. Units not shown skip this and go out at
                // once.
                double due = m_anchorClock + double(front.unit.timeMs - m_anchorMs) / 1000.0;
                // A day's recordings are pieces hours apart: the next piece
                // plays on at once instead of after the gap.
                if (due > now + kLongestPause) {
                    m_anchorClock = now;
                    m_anchorMs = front.unit.timeMs;
                    due = now;
                }
                // Less than half a millisecond early counts as due, which saves a timer for a
                // rounding difference.
                if (due > now + 0.0005) {
                    std::weak_ptr<JVCloudPlayback> weak = weak_from_this();
                    m_queue->after(due - now, [weak, generation] {
                        if (auto self = weak.lock())
                            self->deliver(generation);
                    });
                    return;
                }
            }
            next = std::move(front);
            m_units.pop_front();
        }
        m_sink(next.unit, next.show);
    }
    end(generation, 0);
}

// Runs the one block that is due. If the play never started, that is the response, and finish is
// cleared without a call.
void JVCloudPlayback::end(std::uint64_t generation, int code)
{
    Response block;
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation || !m_active)
            return;
        m_active = false;
        m_units.clear();
        block = m_response ? std::exchange(m_response, nullptr) : std::exchange(m_finish, nullptr);
        m_finish = nullptr;
    }
    if (block)
        block(code);
}

// Fetching goes on during a pause; deliver() holds the units back. A second pause keeps the first
// m_pausedAt, so the whole pause is counted.
int JVCloudPlayback::pause()
{
    std::lock_guard guard(m_lock);
    if (!m_active)
        return kFailed;
    if (!m_paused) {
        m_paused = true;
        m_pausedAt = Clock::current().monotonicNow();
    }
    return 0;
}

int JVCloudPlayback::resume()
{
    std::uint64_t generation;
    {
        std::lock_guard guard(m_lock);
        if (!m_active)
            return kFailed;
        if (!m_paused)
            return 0;
        m_paused = false;
        // Moves the clock tie by the length of the pause: paused at 100 s and resumed at 107 s,
        // units come 7 s later. Before the first shown unit the value does not matter, as
        // deliver() sets it afresh.
        m_anchorClock += Clock::current().monotonicNow() - m_pausedAt;
        generation = m_generation;
    }
    std::weak_ptr<JVCloudPlayback> weak = weak_from_this();
    m_queue->async([weak, generation] {
        if (auto self = weak.lock())
            self->deliver(generation);
    });
    return 0;
}

// Posts the block to the queue because stop() may be called from another thread. Stopping an idle
// player succeeds.
int JVCloudPlayback::stop()
{
    Response block;
    {
        std::lock_guard guard(m_lock);
        if (!m_active)
            return 0;
        // A stopped play ends in its pending block with "closed".
        block = m_response ? std::exchange(m_response, nullptr) : std::exchange(m_finish, nullptr);
        m_finish = nullptr;
        m_active = false;
        m_units.clear();
        // Turns away the fetch answer and timers still out for this play.
        ++m_generation;
    }
    if (block)
        m_queue->async([block] { block(kStopped); });
    return 0;
}

// The span outlives the end of its clip and is cleared when the next play begins.
std::optional<JVCloudPlayback::ClipSpan> JVCloudPlayback::clipSpan() const
{
    std::lock_guard guard(m_lock);
    return m_clipSpan;
}

bool JVCloudPlayback::isPlaying() const
{
    std::lock_guard guard(m_lock);
    return m_active && !m_paused;
}

bool JVCloudPlayback::isActive() const
{
    std::lock_guard guard(m_lock);
    return m_active;
}
