/*
 * Turns camera events into signed JSON requests and posts them. post() and postRing() queue an
 * Event under m_lock and wake run(), which passes one at a time to send(); the memory point calls
 * skip the queue and run send() on their caller's thread. send() has build() make the body and
 * headers, and its report lands in m_finished until takeFinished() collects it. m_lock guards the
 * queue, the reports, the stop flag and the doorbell counter, and is released while a request is
 * built and sent.
 */
#include "tools/camsim/CamSimUploads.h"

#include <algorithm>

#include <httplib.h>
#include <openssl/evp.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/camsim/CamSimJpeg.h"
#include "tools/camsim/CamSimVisitors.h"

namespace {

constexpr std::uint64_t kClipMs = 4000;
constexpr const char* kRingPicture = "ringpicture";

// Draws 32 random bytes and maps each to one of 62 letters and digits. At 32 characters the key is
// long enough for sealPicture() to choose AES-256, and as plain text it can travel in the JSON
// body unescaped.
std::string randomKey()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Bytes random = JVCoreCrypto::randomBytes(32);
    std::string key;
    for (auto b : random)
        key += letters[b % 62];
    return key;
}

} // namespace

// The worker starts in the body, once all members exist, because run() uses the lock, the queue
// and the options straight away. Without a URL no thread is started.
CamSimUploads::CamSimUploads(Options options)
    : m_options(std::move(options))
{
    if (enabled())
        m_worker = std::thread([this] { run(); });
}

CamSimUploads::~CamSimUploads()
{
    {
        // The flag is set under the lock so that the worker cannot check its wait condition, miss
        // the change and then sleep through the notification.
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Waits for an upload in progress to end. Events still queued are dropped, since run() looks
    // at m_stop before the queue. With uploads disabled there is no thread to join.
    if (m_worker.joinable())
        m_worker.join();
}

bool CamSimUploads::uploads(const std::string& type)
{
    return type == "motion" || type == "sound" || type == "doorbell";
}

void CamSimUploads::post(const CamSimProfile& profile, std::uint8_t cameraIndex, const std::string& type,
    std::uint64_t timeMs, std::optional<std::size_t> chosenVisitor, bool soundOnly)
{
    if (!enabled() || !uploads(type))
        return;
    {
        std::lock_guard guard(m_lock);
        // Only doorbells advance the counter, including those with a chosen visitor, whose number
        // still decides where the face sits in the picture.
        std::uint64_t visitor = type == "doorbell" ? m_doorbells++ : 0;
        m_pending.push_back({ profile.devId, profile.localKey, profile.name, cameraIndex, type, timeMs, visitor,
            type == "doorbell" ? chosenVisitor : std::nullopt });
        // Set before the lock is released, or the worker could take the event without it.
        m_pending.back().soundOnly = soundOnly;
    }
    m_wake.notify_all();
}

void CamSimUploads::postRing(const CamSimProfile& profile, std::uint8_t cameraIndex, std::uint64_t timeMs, bool withPicture)
{
    if (!enabled())
        return;
    {
        std::lock_guard guard(m_lock);
        // Only a picture of who rang takes the next visitor's turn: a ring
        // without one leaves the turns of the bell's pictures as they were.
        std::uint64_t visitor = withPicture ? m_doorbells++ : m_doorbells;
        // The bell shows who rang only once the cloud holds the picture: it
        // goes before events still waiting (a clip each, slow to film).
        if (withPicture)
            m_pending.push_front({ profile.devId, profile.localKey, profile.name, cameraIndex, kRingPicture, timeMs, visitor });
        // Carries the same number as the picture, so both show one visitor. With the counter at 5,
        // a ring with a picture queues 5 twice and leaves 6; a ring without one queues 5 once and
        // leaves 5.
        m_pending.push_back({ profile.devId, profile.localKey, profile.name, cameraIndex, "doorbell", timeMs, visitor });
    }
    m_wake.notify_all();
}

void CamSimUploads::postMemoryPoint(const CamSimProfile& profile, const std::string& mpId, const std::string& name,
    const CamSimSceneState& pose)
{
    if (!enabled())
        return;
    Event event { profile.devId, profile.localKey, profile.name, pose.cameraIndex, "memorypoint", pose.timeMs, 0 };
    event.mpId = mpId;
    event.pointName = name;
    event.pose = pose;
    // Caps each side on its own: a 1920 by 1080 profile is drawn at 640 by 360, a smaller one at
    // its own size.
    event.width = std::min(profile.width, 640);
    event.height = std::min(profile.height, 360);
    // Sent at once, on the caller's thread: the cloud holds the snapshot
    // before the camera's answer reaches anyone.
    Value report = send(event);
    // Taken only after the request has ended, so a slow cloud does not block the worker or callers
    // that need the lock.
    std::lock_guard guard(m_lock);
    m_finished.push_back(std::move(report));
}

void CamSimUploads::postForgottenPoints(const CamSimProfile& profile, const std::vector<std::string>& mpIds,
    std::uint64_t timeMs)
{
    // An empty list sends nothing and leaves no report.
    if (!enabled() || mpIds.empty())
        return;
    Event event { profile.devId, profile.localKey, profile.name, 0, "memorypointforget", timeMs, 0 };
    event.forgotten = mpIds;
    Value report = send(event);
    std::lock_guard guard(m_lock);
    m_finished.push_back(std::move(report));
}

std::vector<Value> CamSimUploads::takeFinished()
{
    std::lock_guard guard(m_lock);
    // Swaps in an empty list, so each report is handed out once.
    return std::exchange(m_finished, {});
}

void CamSimUploads::run()
{
    for (;;) {
        Event event;
        {
            std::unique_lock guard(m_lock);
            // The condition is checked again after every wake-up, so a spurious one, or one whose
            // event is already gone, just goes back to waiting.
            m_wake.wait(guard, [&] { return m_stop || !m_pending.empty(); });
            if (m_stop)
                return;
            event = m_pending.front();
            m_pending.pop_front();
        }
        // The event is a copy already off the queue, so new events can be added while this one is
        // being sent.
        Value report = send(event);
        std::lock_guard guard(m_lock);
        m_finished.push_back(std::move(report));
    }
}

// Returns a 64-byte header followed by the AES-CBC ciphertext. The header holds the IV at bytes 4
// to 19 and the plain length at 20 to 23, low byte first; the rest is zero. The IV must be 16
// bytes.
Bytes CamSimUploads::sealPicture(const Bytes& plain, const std::string& key, const Bytes& iv)
{
    Bytes keyBytes(key.begin(), key.end());
    bool wide = keyBytes.size() > 16;
    // A key of up to 16 characters is filled with zeros to 16 for AES-128; a longer one is filled
    // or cut to 32 for AES-256.
    keyBytes.resize(wide ? 32 : 16, 0);
    Bytes out(64, 0);
    std::copy(iv.begin(), iv.end(), out.begin() + 4);
    auto length = std::uint32_t(plain.size());
    for (int i = 0; i < 4; ++i)
        out[20 + i] = std::uint8_t(length >> (8 * i));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // CBC padding adds 1 to 16 bytes, so one extra block always suffices: 100 plain bytes become
    // 112, and 96 also become 112.
    Bytes cipher(plain.size() + 16);
    int n = 0, tail = 0;
    bool done = EVP_EncryptInit_ex(ctx, wide ? EVP_aes_256_cbc() : EVP_aes_128_cbc(), nullptr, keyBytes.data(), iv.data()) == 1
        && EVP_EncryptUpdate(ctx, cipher.data(), &n, plain.data(), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx, cipher.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // When encryption fails the caller gets the header alone, with no ciphertext after it.
    if (!done)
        return out;
    cipher.resize(std::size_t(n + tail));
    out.insert(out.end(), cipher.begin(), cipher.end());
    return out;
}

CamSimUploads::Request CamSimUploads::build(const Event& event, const std::string& key)
{
    auto seconds = std::int64_t(event.timeMs / 1000);
    // Must run after the body is final, since the signature covers its hash. The same stamp goes
    // into the header and the signed text, so the receiver can recompute it.
    auto sign = [&](Request& request) {
        std::string stamp = std::to_string(seconds);
        request.headers = { { "X-Device-Id", event.devId }, { "X-Device-Time", stamp },
            { "X-Device-Sign", signature(event.devId, stamp, request.body, event.localKey) } };
    };
    if (event.type == "memorypointforget") {
        Value mpIds = Value::array();
        for (const auto& mpId : event.forgotten)
            mpIds.append(mpId);
        Request request;
        request.body = Value::dict({ { "mpIds", mpIds }, { "time", seconds } }).toJSON();
        sign(request);
        return request;
    }
    if (event.type == "memorypoint") {
        // What the camera sees at the point: its scene at the point's pose.
        CamSimScene scene(event.width, event.height, event.name);
        scene.draw(event.pose);
        Bytes picture = sealPicture(CamSimJpeg::encode(scene, 90), key, JVCoreCrypto::randomBytes(16));
        Request request;
        request.body = Value::dict({ { "mpId", event.mpId }, { "name", event.pointName }, { "time", seconds },
                                         { "key", key }, { "picture", base64Encode(picture) } })
                           .toJSON();
        sign(request);
        return request;
    }
    if (event.type == kRingPicture) {
        // Plain: the ring screen loads it as it would any picture.
        Bytes still = CamSimVisitors::doorPicture(CamSimVisitors::atEvent(event.visitor), 640, 360, event.visitor);
        Request request;
        request.body = Value::dict({ { "time", seconds }, { "picture", base64Encode(still) } }).toJSON();
        sign(request);
        return request;
    }
    // The shot covers the 4000 ms from the event on. The still and the clip are both made from it,
    // except at a doorbell, where the still is a visitor's picture.
    CamSimClip::Shot shot { .name = event.name, .cameraIndex = event.cameraIndex, .startMs = event.timeMs,
        .endMs = event.timeMs + kClipMs };
    // At a doorbell someone is at the door; other events film the scene.
    Bytes still = event.type == "doorbell"
        ? CamSimVisitors::doorPicture(event.chosen ? CamSimVisitors::all().at(*event.chosen) : CamSimVisitors::atEvent(event.visitor),
              320, 180, event.visitor)
        : CamSimClip::still(shot);
    Bytes picture = sealPicture(still, key, JVCoreCrypto::randomBytes(16));
    Bytes clip = event.soundOnly ? CamSimClip::record(shot) : CamSimClip::film(shot);
    Request request;
    // The sealing key travels in the body beside the picture; the clip is only base64 encoded
    // here. Times are cut to whole seconds: an event at 10900 ms gives clipStart 10 and clipEnd
    // 14.
    request.body = Value::dict({ { "type", event.type }, { "time", seconds }, { "key", key },
                                     { "picture", base64Encode(picture) }, { "clip", base64Encode(clip) },
                                     { "clipStart", seconds }, { "clipEnd", std::int64_t((event.timeMs + kClipMs) / 1000) } })
                       .toJSON();
    sign(request);
    return request;
}

std::string CamSimUploads::signature(const std::string& devId, const std::string& time, const std::string& body,
    const std::string& localKey)
{
    // Hashing the body first keeps the signed text to three short lines however large the clip is.
    std::string digest = hexEncode(JVCoreCrypto::sha256(Bytes(body.begin(), body.end())));
    std::string text = devId + "\n" + time + "\n" + digest;
    return hexEncode(JVCoreCrypto::hmacSHA256(Bytes(localKey.begin(), localKey.end()), Bytes(text.begin(), text.end())));
}

Value CamSimUploads::send(const Event& event)
{
    Value report = Value::dict({ { "report", "upload" }, { "camera", event.devId }, { "event", event.type } });
    Request request = build(event, randomKey());
    // Drops the scheme, then splits at the colon: a URL ending in host:8443 gives that host and
    // port 8443, and one without a colon gives port 443.
    std::string rest = m_options.url.substr(m_options.url.find("://") + 3);
    std::string host = rest.substr(0, rest.find(':'));
    int port = rest.find(':') == std::string::npos ? 443 : std::atoi(rest.substr(rest.find(':') + 1).c_str());
    httplib::SSLClient https(host, port);
    // Connects to the configured address while the URL's host name still serves for the
    // certificate check against caFile.
    https.set_hostname_addr_map({ { host, m_options.address } });
    https.set_ca_cert_path(m_options.caFile.c_str());
    https.enable_server_certificate_verification(true);
    // Seconds. These limits also matter to the memory point calls, whose caller waits here.
    https.set_connection_timeout(5);
    https.set_read_timeout(10);
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers)
        headers.emplace(name, value);
    const char* path = event.type == "memorypoint" ? "/ipc/device/memory-point"
        : event.type == kRingPicture                ? "/ipc/device/ring-picture"
        : event.type == "memorypointforget"        ? "/ipc/device/memory-point/forget"
                                                   : "/ipc/device/event";
    auto answer = https.Post(path, headers, request.body, "application/json");
    // No HTTP answer at all, such as a refused connection or a failed handshake, is reported as
    // status 0, which no real response carries.
    if (!answer) {
        report.set("status", 0);
        return report;
    }
    report.set("status", answer->status);
    // A body that is not a JSON object adds nothing, and the report then has only the status.
    if (auto body = Value::fromJSON(answer->body); body && body->isDictionary())
        report.set(event.type == kRingPicture ? "url" : "id", (*body)[event.type == kRingPicture ? "url" : "id"]);
    return report;
}
