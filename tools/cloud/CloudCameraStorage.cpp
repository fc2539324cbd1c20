/*
 * Keeps a camera's cloud recordings and serves them sealed. The plan document is the root: without
 * one a camera has no history, and its secret seals what is served. Seeded periods are not stored
 * but worked out from the clock at each call, while uploaded clips are documents; walkHistory
 * joins both for the lists of pieces and events. A reader gets an authority, learns object names
 * from prefixRecord and fetches them through handleGet, which looks each one up in the same lists.
 */
#include "tools/cloud/CloudCameraStorage.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudErrorDomain.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSealedPictures.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct DemoPlan {
    const char* devId;
    const char* status;
    int cameraIndex;
};

const DemoPlan kDemoPlans[] = {
    { "camsim-porch-01", "running", 0 },
    { "camsim-garden-01", "running", 1 },
    { "camsim-door-01", "running", 2 },
    { "camsim-garage-01", "expire", 3 },
};

// The seeded day: two periods (06:00:00 for 30 s, 15:00:00 for 20 s UTC),
// a motion in the first and a sound in the second.
struct SeededPiece {
    // Seconds after midnight UTC. The start names the piece in its address, so two periods of one
    // day need different offsets.
    std::int64_t offset;
    std::int64_t length;
    // Seconds after the period's own start, not after midnight: 5 in a period from 06:00:00 puts
    // the event at 06:00:05.
    std::int64_t eventAt;
    std::int64_t eventLength;
    const char* type;
};
const SeededPiece kSeededDay[] = {
    { 6 * 3600, 30, 5, 10, "motion" },
    { 15 * 3600, 20, 2, 10, "sound" },
};

// Takes one random byte for each letter, so a count of 32 gives 32 characters out of the 62 in the
// table.
std::string storageSecretText(std::size_t count)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (auto b : CloudCrypto::randomBytes(count))
        text += letters[b % 62];
    return text;
}

// The same text is an upload's document id and the first two parts of an object's address, such as
// "camsim-porch-01/1699941600". Changing its form would break the lookups by prefix.
std::string storagePrefixOf(const std::string& devId, std::int64_t start) { return devId + "/" + std::to_string(start); }

// The seeded days end today (UTC), or ten days ago for an expired plan.
std::vector<std::int64_t> storageSeededDays(const Value& plan, double now)
{
    // Rounds down to midnight: 1699950000 becomes 1699920000.
    std::int64_t today = std::int64_t(std::floor(now / 86400)) * 86400;
    if (plan["status"].stringValue() == "expire")
        today -= 10 * 86400;
    std::vector<std::int64_t> days;
    // Counts down so that the oldest day comes first and today, or the shifted last day, comes
    // last.
    for (int d = CloudCameraStorage::kHistoryDays - 1; d >= 0; --d)
        days.push_back(today - d * 86400);
    return days;
}

// An ending slash adds no part, so "a/b/" gives two, but a double slash gives an empty one in the
// middle. An empty path gives none.
std::vector<std::string> storagePathParts(std::string_view path)
{
    std::vector<std::string> parts;
    while (!path.empty()) {
        auto slash = path.find('/');
        parts.emplace_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return parts;
}

std::optional<std::int64_t> storageNumber(const std::string& text)
{
    // Digits only and at most 12 of them, so stoll cannot overflow or throw and the result is not
    // negative.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

} // namespace

Status CloudCameraStorage::seed(LocalCloud& cloud)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    for (const auto& entry : kDemoPlans) {
        auto device = store.device(entry.devId);
        // Seeding again leaves an existing plan alone, so its secret and its "since" survive a
        // restart of the set-up.
        if (!device || store.document(kPlans, entry.devId))
            continue;
        JV_TRY_STATUS(store.putDocument(kPlans, entry.devId,
            Value::dict({ { "status", entry.status }, { "secret", storageSecretText(32) }, { "uuid", entry.devId },
                { "productId", device->productId }, { "name", device->name },
                { "cameraIndex", std::int64_t(entry.cameraIndex) } })));
        // A uuid the device already has is kept; only a missing one is filled in with the device
        // id.
        Value extras = homes.deviceExtras(entry.devId);
        if (!extras.contains("uuid")) {
            extras.set("uuid", entry.devId);
            JV_TRY_STATUS(homes.putDeviceExtras(entry.devId, extras));
        }
    }
    return {};
}

std::optional<Value> CloudCameraStorage::plan(const LocalCloud& cloud, const std::string& devId)
{
    return cloud.store().document(kPlans, devId);
}

// Every seeded period that has ended and every uploaded clip of the camera,
// each handed to `seeded` or `uploaded`.
template <typename Seeded, typename Uploaded>
static void walkHistory(const LocalCloud& cloud, const std::string& devId, Seeded seeded, Uploaded uploaded)
{
    // Without a plan neither callback runs, even if clips are stored. Seeded periods come before
    // uploads whatever their times, so callers must sort.
    auto record = CloudCameraStorage::plan(cloud, devId);
    if (!record)
        return;
    double now = cloud.now();
    // What was recorded before the camera came to its present home is not its history.
    std::int64_t since = (*record)["since"].intValue();
    // A period counts once it is over: the one from 06:00:00 for 30 s shows from 06:00:30 on. One
    // that began before "since" stays out even if it ended later. Uploads are not held to "since";
    // forgetDevice removes them instead.
    for (std::int64_t day : storageSeededDays(*record, now))
        for (const auto& piece : kSeededDay)
            if (day + piece.offset + piece.length <= now && day + piece.offset >= since)
                seeded(day + piece.offset, piece);
    // The slash closes the id, so a camera "cam-1" does not pick up the clips of "cam-10".
    for (const auto& [id, clip] : cloud.store().documentsWithPrefix(CloudCameraStorage::kClips, devId + "/"))
        uploaded(id, clip);
}

std::vector<CloudCameraStorage::Piece> CloudCameraStorage::pieces(const LocalCloud& cloud, const std::string& devId)
{
    std::vector<Piece> out;
    walkHistory(cloud, devId,
        [&](std::int64_t start, const SeededPiece& piece) {
            out.push_back({ start, start + piece.length, storagePrefixOf(devId, start), false });
        },
        [&](const std::string& id, const Value& clip) {
            // The document's id serves as the prefix, which lets objectPlain fetch the clip's
            // bytes by it later.
            out.push_back({ clip["start"].intValue(), clip["end"].intValue(), id, true });
        });
    std::sort(out.begin(), out.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
    return out;
}

// Event starts can differ from piece starts: a seeded motion begins 5 s into its period, while an
// upload's event spans the whole clip. Pictures are addressed by the event's start, objects by the
// piece's.
std::vector<CloudCameraStorage::Event> CloudCameraStorage::events(const LocalCloud& cloud, const std::string& devId)
{
    std::vector<Event> out;
    walkHistory(cloud, devId,
        [&](std::int64_t start, const SeededPiece& piece) {
            out.push_back({ start + piece.eventAt, start + piece.eventAt + piece.eventLength, piece.type });
        },
        [&](const std::string&, const Value& clip) {
            out.push_back({ clip["start"].intValue(), clip["end"].intValue(), clip["type"].stringValue() });
        });
    std::sort(out.begin(), out.end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    return out;
}

std::string CloudCameraStorage::describe(const std::string& type)
{
    if (type == "motion")
        return "Motion detected";
    if (type == "sound")
        return "Sound detected";
    if (type == "doorbell")
        return "Someone rang the door bell";
    return "Camera event";
}

// Stores an upload under the camera and its start second, so two clips with the same start share
// one document id. Without a given home the device's present one is used.
Status CloudCameraStorage::addClip(LocalCloud& cloud, const std::string& devId, const std::string& type,
    std::int64_t start, std::int64_t end, const Bytes& clip, const std::string& messageId, std::optional<std::int64_t> homeId)
{
    // A camera without a plan is no error: the upload is dropped and the caller sees success.
    if (!plan(cloud, devId))
        return {};
    // The history holds the last days; a clip older than those goes.
    double oldest = cloud.now() - double(kHistoryDays * 86400);
    // The id after "devId/" is the start time; an id whose rest is no number is left alone. A
    // failed removal does not stop the new clip from being stored.
    for (const auto& id : cloud.store().documentIdsWithPrefix(kClips, devId + "/"))
        if (auto at = storageNumber(id.substr(devId.size() + 1)); at && double(*at) < oldest)
            (void)cloud.store().removeDocument(kClips, id);
    auto device = cloud.store().device(devId);
    if (!device)
        return std::unexpected(makeError(kLocalCloudErrorDomain, CloudStore::kDeviceGoneCode, "no device " + devId));
    // Written only while the camera is in the upload's home: a removal's
    // clean-up has run or will find it, and a camera handed to another home
    // meanwhile brings none of it along.
    return cloud.store().putDocumentsOfDevice(devId, homeId.value_or(device->homeId),
        { { kClips, storagePrefixOf(devId, start),
            Value::dict({ { "devId", devId }, { "start", start }, { "end", end }, { "type", type },
                { "clip", base64Encode(clip) }, { "message", messageId } }) } });
}

// Finds nothing for an unknown prefix, nor for a seeded period that is still running, because
// pieces leaves that out.
std::optional<Value> CloudCameraStorage::prefixRecord(const LocalCloud& cloud, const std::string& devId,
    const std::string& prefix)
{
    for (const auto& piece : pieces(cloud, devId)) {
        if (piece.prefix != prefix)
            continue;
        Value objects = Value::array();
        // An uploaded clip is one object; a seeded period is cut in 10 s.
        std::int64_t step = piece.uploaded ? piece.end - piece.start : kSegmentSeconds;
        // A 30 s seeded period gives objects 0, 1 and 2, starting at 0, 10 and 20 s; the last end
        // is cut to the period's. A clip whose end equals its start has a step of 0, but the loop
        // does not run and the list is empty.
        for (std::int64_t at = piece.start, index = 0; at < piece.end; at += step, ++index)
            objects.append(Value::dict({ { "name", prefix + "/" + std::to_string(index) }, { "startTime", at },
                { "endTime", std::min(at + step, piece.end) } }));
        return Value::dict({ { "prefix", prefix }, { "bucket", kBucket }, { "objects", objects } });
    }
    return std::nullopt;
}

// Clears what belongs to the old home when a camera leaves it: clips, read authorities, and by a
// new secret and "since" the seeded past. The plan itself stays, so the camera goes on recording
// in its next home.
void CloudCameraStorage::forgetDevice(LocalCloud& cloud, const std::string& devId)
{
    CloudStore& store = cloud.store();
    for (const auto& [id, clip] : store.documentsWithPrefix(kClips, devId + "/"))
        (void)store.removeDocument(kClips, id);
    // Authorities are stored by token, so finding a camera's own means walking through them all.
    for (const auto& [token, authority] : store.documents(kAuthorities))
        if (authority["devId"].stringValue() == devId)
            (void)store.removeDocument(kAuthorities, token);
    // Stops here so that the update below does not make a plan for a camera that had none.
    if (!store.document(kPlans, devId))
        return;
    (void)store.updateDocument(kPlans, devId, [&](std::optional<Value> plan) {
        Value kept = plan.value_or(Value::dict());
        kept.set("secret", storageSecretText(32));
        // Rounded up, so at 100.4 "since" is 101 and a period that began at 100 counts as the old
        // home's.
        kept.set("since", std::int64_t(std::ceil(cloud.now())));
        return kept;
    });
}

// Does not check that the account may see the camera. The uid is stored with the token so that
// authorityRefusal can check membership at each read.
Value CloudCameraStorage::issueAuthority(LocalCloud& cloud, const std::string& uid, const std::string& devId)
{
    // Authorities live minutes: the ones run out go as new ones come.
    for (const auto& [old, authority] : cloud.store().documents(kAuthorities))
        if (double(authority["expires"].intValue()) <= cloud.now())
            (void)cloud.store().removeDocument(kAuthorities, old);
    std::string token = hexEncode(CloudCrypto::randomBytes(16));
    auto expires = std::int64_t(cloud.now()) + kAuthoritySeconds;
    (void)cloud.store().putDocument(kAuthorities, token,
        Value::dict({ { "devId", devId }, { "uid", uid }, { "expires", expires } }));
    // "expireTime" is a length in seconds, "expiresAt" a point in time. The path is where
    // handleGet expects this camera's objects.
    return Value::dict({ { "token", token }, { "expireTime", kAuthoritySeconds }, { "expiresAt", expires },
        { "bucket", kBucket }, { "host", cloud.url("/") }, { "path", std::string(kObjectPrefix) + devId + "/" } });
}

// Must hold before handleGet is called, which cuts a prefix off the path without checking that it
// is there.
bool CloudCameraStorage::handles(const CloudHttpRequest& request)
{
    return request.method == "GET"
        && (request.path.starts_with(kObjectPrefix) || request.path.starts_with(kSnapshotPrefix));
}

// The device id and the object's name go into the seal, so the name must be the
// "devId/start/index" that prefixRecord lists.
Bytes CloudCameraStorage::sealObject(const std::string& secret, const std::string& devId, const std::string& name,
    const Bytes& plain)
{
    return CloudCrypto::seal(bytesFromString(secret), bytesFromString(devId), kSegmentLabel, bytesFromString(name), plain);
}

std::optional<Bytes> CloudCameraStorage::objectPlain(const LocalCloud& cloud, const std::string& devId,
    std::int64_t start, std::int64_t index)
{
    auto record = plan(cloud, devId);
    if (!record)
        return std::nullopt;
    for (const auto& piece : pieces(cloud, devId)) {
        if (piece.start != start)
            continue;
        if (piece.uploaded) {
            // Pieces carry no bytes, so the clip is read again; it may have been removed since the
            // list was made. An upload has object 0 and no other.
            auto clip = cloud.store().document(kClips, piece.prefix);
            if (!clip || index != 0)
                return std::nullopt;
            return base64Decode((*clip)["clip"].stringValue());
        }
        // In a 30 s period index 2 covers 20 to 30 s, and index 3 starts at the end and finds
        // nothing.
        std::int64_t from = start + index * kSegmentSeconds;
        if (index < 0 || from >= piece.end)
            return std::nullopt;
        std::int64_t to = std::min(from + kSegmentSeconds, piece.end);
        // Seeded film is made on request from the plan's name and camera index; times go over in
        // milliseconds.
        return CamSimClip::film({ .name = (*record)["name"].stringValue(),
            .cameraIndex = std::uint8_t((*record)["cameraIndex"].intValue()), .startMs = std::uint64_t(from) * 1000,
            .endMs = std::uint64_t(to) * 1000 });
    }
    return std::nullopt;
}

// The refusal of a request whose read authority does not open the camera's
// objects and pictures; nothing when it does.
static std::optional<CloudHttpReply> authorityRefusal(LocalCloud& cloud, const CloudHttpRequest& request,
    const std::string& devId)
{
    // A missing header and an unknown token both end as no authority and get the same 401.
    auto token = request.headers.find("x-storage-authority");
    auto authority = token == request.headers.end() ? std::nullopt
                                                    : cloud.store().document(CloudCameraStorage::kAuthorities, token->second);
    if (!authority || (*authority)["devId"].stringValue() != devId)
        return CloudHttpReply::text(401, "no read authority for this camera");
    if (double((*authority)["expires"].intValue()) <= cloud.now())
        return CloudHttpReply::text(401, "the read authority has expired");
    // Checked at each read, so someone who has left the home is refused even while the token still
    // runs.
    if (!CloudHomeStore(cloud.store()).memberDevice(devId, (*authority)["uid"].stringValue()))
        return CloudHttpReply::text(403, "not a member of the camera's home");
    return std::nullopt;
}

CloudHttpReply CloudCameraStorage::handleGet(LocalCloud& cloud, const CloudHttpRequest& request)
{
    bool snapshot = request.path.starts_with(kSnapshotPrefix);
    auto parts = storagePathParts(request.path.substr(std::string_view(snapshot ? kSnapshotPrefix : kObjectPrefix).size()));
    // A picture's address is camera and event start, an object's is camera, piece start and index.
    if (parts.size() != (snapshot ? 2u : 3u))
        return CloudHttpReply::text(404, "no such object");
    const std::string& devId = parts[0];
    auto record = plan(cloud, devId);
    auto first = storageNumber(parts[1]);
    if (!record || !first)
        return CloudHttpReply::text(404, "no such object");
    // A picture of an event, as an object, opens only with a live authority.
    if (auto refused = authorityRefusal(cloud, request, devId))
        return *refused;
    CloudHttpReply reply;
    reply.contentType = "application/octet-stream";
    if (snapshot) {
        // An event's picture, in the camera picture format under the secret:
        // the key is the plan's, never part of the address.
        bool known = false;
        // The start must match an event to the second: the seeded motion's picture is at 06:00:05,
        // not at the period's 06:00:00.
        for (const auto& event : events(cloud, devId))
            known = known || event.start == *first;
        if (!known)
            return CloudHttpReply::text(404, "no such picture");
        // The picture is drawn from the plan and the time for uploaded events too; it is not taken
        // from the clip.
        Bytes jpeg = CamSimClip::still({ .name = (*record)["name"].stringValue(),
            .cameraIndex = std::uint8_t((*record)["cameraIndex"].intValue()), .startMs = std::uint64_t(*first) * 1000 });
        // Each answer draws 16 fresh random bytes, so the same picture is not sealed with the same
        // ones twice by design of the call.
        reply.body = stringFromBytes(
            CloudSealedPictures::seal(jpeg, (*record)["secret"].stringValue(), CloudCrypto::randomBytes(16)));
        return reply;
    }
    auto index = storageNumber(parts[2]);
    auto plain = index ? objectPlain(cloud, devId, *first, *index) : std::nullopt;
    // An index that is no number, one past the end and a clip without bytes all give the same 404.
    if (!plain || plain->empty())
        return CloudHttpReply::text(404, "no such object");
    std::string name = devId + "/" + parts[1] + "/" + parts[2];
    reply.body = stringFromBytes(sealObject((*record)["secret"].stringValue(), devId, name, *plain));
    return reply;
}
