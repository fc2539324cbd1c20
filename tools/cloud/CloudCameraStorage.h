#pragma once
// CloudCameraStorage: what the cloud keeps of a camera's cloud-storage
// plan (docs/protocols.md 65): the plan itself (status and the storage
// secret), the recorded periods and events of its days — a seeded history
// of the last seven days plus the clips the camera uploads with its events
// — the storage objects ("segments") of each period, and the short-lived
// read authorities that open them. Segments are served over HTTPS only
// with a live authority, each sealed with JV-SEAL-1 under the secret.
//
//   auto pieces = CloudCameraStorage::pieces(cloud, "camsim-porch-01");
//   CloudHttpReply segment = CloudCameraStorage::handleGet(cloud, request);
//
// Thread-safety: stateless over the store, which locks; any server thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudCameraStorage {
public:
    // Document kinds: a plan (id devId) {"status", "secret", "uuid",
    // "productId", "name", "cameraIndex", "since"?}; an uploaded clip (id
    // "<devId>/<start>") {"devId", "start", "end", "type", "clip" (base64),
    // "message"}; an authority (id token) {"devId", "uid", "expires"}.
    static constexpr const char* kPlans = "ipcCloudPlan";
    static constexpr const char* kClips = "ipcCloudClip";
    static constexpr const char* kAuthorities = "ipcCloudAuthority";
    static constexpr const char* kBucket = "kalvor-ipc-video";
    static constexpr const char* kSegmentLabel = "kalvor-ipc-segment";
    static constexpr const char* kObjectPrefix = "/ipc/storage/";
    static constexpr const char* kSnapshotPrefix = "/ipc/snapshot/";
    static constexpr std::int64_t kSegmentSeconds = 10;
    static constexpr std::int64_t kAuthoritySeconds = 600;
    static constexpr int kHistoryDays = 7;

    struct Piece {
        std::int64_t start { 0 };
        std::int64_t end { 0 };
        std::string prefix;
        bool uploaded { false };
    };
    struct Event {
        std::int64_t start { 0 };
        std::int64_t end { 0 };
        std::string type;
    };

    // Plans for the demo's cameras: porch, garden PTZ and door bell running,
    // the garage camera's expired (its history ten days old).
    static Status seed(LocalCloud& cloud);
    static std::optional<Value> plan(const LocalCloud& cloud, const std::string& devId);
    // Every period, oldest first.
    static std::vector<Piece> pieces(const LocalCloud& cloud, const std::string& devId);
    static std::vector<Event> events(const LocalCloud& cloud, const std::string& devId);
    // A camera event the device uploaded with its clip joins the history,
    // while the camera is in the upload's home (`homeId`; none: the one
    // it is in now).
    static Status addClip(LocalCloud& cloud, const std::string& devId, const std::string& type, std::int64_t start,
        std::int64_t end, const Bytes& clip, const std::string& messageId, std::optional<std::int64_t> homeId = std::nullopt);
    // What "<prefix>" holds: {"prefix", "bucket", "objects": [{"name", "startTime", "endTime"}]}.
    static std::optional<Value> prefixRecord(const LocalCloud& cloud, const std::string& devId, const std::string& prefix);
    // The camera has left its home: its uploaded clips and authorities go,
    // the plan gets a new secret and its history starts now.
    static void forgetDevice(LocalCloud& cloud, const std::string& devId);
    // A fresh authority for the camera's objects.
    static Value issueAuthority(LocalCloud& cloud, const std::string& uid, const std::string& devId);
    // The event describe text of a type ("motion" -> "Motion detected").
    static std::string describe(const std::string& type);

    static bool handles(const CloudHttpRequest& request);
    // GET "/ipc/storage/<devId>/<start>/<index>" with "X-Storage-Authority",
    // and GET "/ipc/snapshot/<devId>/<second>".
    static CloudHttpReply handleGet(LocalCloud& cloud, const CloudHttpRequest& request);

    // The sealed object as served, and its opening, for a second side to check.
    static Bytes sealObject(const std::string& secret, const std::string& devId, const std::string& name, const Bytes& plain);

private:
    static std::optional<Bytes> objectPlain(const LocalCloud& cloud, const std::string& devId, std::int64_t start,
        std::int64_t index);
};
