#pragma once
// CamSimUploads: a camera's events (motion, sound, doorbell) reach the
// cloud as the device sends them (docs/protocols.md 65.6): a JPEG of the
// moment sealed in the camera picture format under a fresh key of the
// event, and a 4 s clip from the event on, posted over HTTPS to
// "/ipc/device/event" and signed with the camera's local key. Uploads run
// on a worker thread of their own, one at a time in order, so the link's
// loop never waits on the cloud; finished uploads are taken by the loop,
// which reports them. A memory point the camera stores is uploaded too,
// before the camera answers: its snapshot at the point's pose, sealed the
// same way.
//
//   CamSimUploads uploads({ .url = "https://api.kalvor.test:8443", .caFile = ca, .address = "127.0.0.1" });
//   uploads.post(profile, index, "motion", nowMs);
//   for (Value report : uploads.takeFinished()) ...   // {"report": "upload", "event", "status", "id"|"url"}
//
// Thread-safety: post() and takeFinished() from any one thread;
// postMemoryPoint() from any thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "tools/camsim/CamSimProfile.h"
#include "tools/camsim/CamSimScene.h"

class CamSimUploads {
public:
    struct Options {
        // "https://host:port"; empty: no uploads.
        std::string url;
        std::string caFile;
        // Where the host name is reached (the cloud's loopback address).
        std::string address { "127.0.0.1" };
    };
    struct Event {
        std::string devId;
        std::string localKey;
        std::string name;
        std::uint8_t cameraIndex { 0 };
        std::string type;
        std::uint64_t timeMs { 0 };
        // Doorbells so far: who rings (CamSimVisitors::atEvent) and how
        // the face sits in the picture.
        std::uint64_t visitor { 0 };
        // Who was asked for by name (CamSimVisitors::all()), else by turn.
        std::optional<std::size_t> chosen;
        // The clip is the microphone's sound alone (CamSimClip::record).
        bool soundOnly { false };
        // A memory point's snapshot (type "memorypoint"): the point and
        // the pose it was stored at, filmed at the camera's size.
        std::string mpId;
        std::string pointName;
        // The points a delete forgot (type "memorypointforget").
        std::vector<std::string> forgotten;
        CamSimSceneState pose;
        int width { 320 };
        int height { 180 };
    };

    explicit CamSimUploads(Options options);
    ~CamSimUploads();
    CamSimUploads(const CamSimUploads&) = delete;
    CamSimUploads& operator=(const CamSimUploads&) = delete;

    bool enabled() const { return !m_options.url.empty(); }
    // Whether a name is an event the cloud keeps.
    static bool uploads(const std::string& type);
    void post(const CamSimProfile& profile, std::uint8_t cameraIndex, const std::string& type, std::uint64_t timeMs,
        std::optional<std::size_t> chosenVisitor = std::nullopt, bool soundOnly = false);
    // The snapshot of a memory point the camera just stored, to
    // "/ipc/device/memory-point" (docs/protocols.md 63.16), sent before
    // it returns (the camera answers after it).
    void postMemoryPoint(const CamSimProfile& profile, const std::string& mpId, const std::string& name,
        const CamSimSceneState& pose);
    // The points a delete just forgot, to "/ipc/device/memory-point/forget",
    // sent before the camera answers the delete.
    void postForgottenPoints(const CamSimProfile& profile, const std::vector<std::string>& mpIds, std::uint64_t timeMs);
    // A ring: with `withPicture` first a plain bell's picture of who rang,
    // to "/ipc/device/ring-picture" (docs/protocols.md 63.13; its report
    // carries the address the cloud answered, "url", which the bell then
    // reports as its snapshot), then the ring's door-bell event (65.6, the
    // message of the ring), both showing the same visitor. The picture goes
    // ahead of uploads still waiting.
    void postRing(const CamSimProfile& profile, std::uint8_t cameraIndex, std::uint64_t timeMs, bool withPicture);
    std::vector<Value> takeFinished();

    // The body and its headers, for the format's own tests.
    struct Request {
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    static Request build(const Event& event, const std::string& key);
    // hex(HMAC-SHA256(localKey, devId "\n" time "\n" hex(SHA256(body)))).
    static std::string signature(const std::string& devId, const std::string& time, const std::string& body,
        const std::string& localKey);
    // The camera picture format (docs/protocols.md 15.15) of `plain`.
    static Bytes sealPicture(const Bytes& plain, const std::string& key, const Bytes& iv);

private:
    void run();
    Value send(const Event& event);

    Options m_options;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Event> m_pending;
    std::vector<Value> m_finished;
    bool m_stop { false };
    std::uint64_t m_doorbells { 0 };
    std::thread m_worker;
};
