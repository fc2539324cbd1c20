#pragma once
// CloudCameraMessages: a camera's alarm messages (docs/protocols.md 65.5
// and 65.6). A camera posts each event as the device ("/ipc/device/event",
// signed with its local key): the moment's picture, already sealed in the
// camera picture format under a key of the event, and a short clip. The
// cloud keeps the picture as it came (served at "/ipc/pictures/<id>"), the
// clip sealed with JV-SEAL-1 under the same key when fetched
// ("/ipc/clips/<id>"), and a message that names both as "address@key".
// With a storage plan the clip also joins the camera's recordings. The
// event is also an alarm of the message centre (CloudAlarms) for whoever
// sees the camera, under the same id; what the camera no longer keeps
// leaves the message centre too. A
// memory point's snapshot comes the same way ("/ipc/device/memory-point")
// and is served like an event's picture. A plain bell's picture of the
// visitor at a ring ("/ipc/device/ring-picture") is kept plain in the
// object storage, the latest one per bell, and answered as its address.
//
//   auto id = CloudCameraMessages::intake(cloud, event);   // what the device upload does
//
// The calls: "jarvo.m.msg.days.by.json" 2.0, "jarvo.m.msg.list.by.json"
// 1.0, "jarvo.m.ipc.msg.sort.tag.get" 1.0; "jarvo.m.msg.remove" 1.0 also
// removes camera messages (removeFor). Only members of the camera's home
// read or remove them; a removal naming one the caller may not remove is
// refused whole (refusedFor).
//
// Thread-safety: stateless over the store, which locks; any server thread.

#include <variant>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class CloudStore;
class LocalCloud;

class CloudCameraMessages {
public:
    // Document kinds: a message (id = message id), a picture blob and a clip
    // ({"clip": base64, "key"}) under the message id.
    static constexpr const char* kMessages = "ipcMessage";
    static constexpr const char* kPictures = "ipcMessagePicture";
    static constexpr const char* kClips = "ipcMessageClip";
    // Each camera's messages by time: "<devId>/<time, 12 digits>/<id>" -> {}.
    static constexpr const char* kIndex = "ipcMessageByCamera";
    // Signed uploads already taken, by "<time, 12 digits>/<signature>".
    static constexpr const char* kUploadsSeen = "ipcUploadSeen";
    // What a camera keeps: its newest messages, none older than this.
    static constexpr std::size_t kMaxMessagesPerCamera = 500;
    static constexpr std::int64_t kKeepSeconds = 30 * 86400;
    static constexpr const char* kClipLabel = "kalvor-ipc-clip";
    static constexpr std::int64_t kSignWindowSeconds = 300;
    static constexpr std::size_t kMaxPicture = 512 * 1024;
    static constexpr std::size_t kMaxClip = 4 * 1024 * 1024;

    struct Event {
        std::string devId;
        std::string type; // "motion", "sound" or "doorbell"
        std::int64_t time { 0 };
        std::string key;
        Bytes picture; // camera picture format under `key`
        Bytes clip;    // clip form, plain
        std::int64_t clipStart { 0 };
        std::int64_t clipEnd { 0 };
        // The home the upload came from (the camera's when its signature
        // was checked); none: the camera's home as the intake starts. Every
        // step is of that home: none is taken while the camera is elsewhere.
        std::optional<std::int64_t> homeId;
    };

    // One event into the cloud; the message id, or why it was refused.
    static Result<std::string> intake(LocalCloud& cloud, const Event& event);
    // The camera's automations that wait for this event hear of it: its
    // event point (CloudCameraPoints::eventCode) reported with the message's
    // picture, while the camera is still in the upload's home. Needs a
    // started cloud.
    static void tellAutomations(LocalCloud& cloud, const Event& event, const std::string& messageId);
    // The messages among `ids` whose camera is in one of the account's homes.
    // The ids among `ids` that are camera messages of cameras `uid` is no
    // member of.
    static std::set<std::string> refusedFor(LocalCloud& cloud, const std::string& uid, const std::set<std::string>& ids);
    static void removeFor(LocalCloud& cloud, const std::string& uid, const std::set<std::string>& ids);
    // Every message of the camera, with its picture and clip: the camera
    // has left its home.
    static void forgetDevice(CloudStore& store, const std::string& devId);
    // The camera's messages, oldest first, read through the index.
    static std::vector<Value> messagesOf(const CloudStore& store, const std::string& devId);
    // Indexes messages stored before the index was kept (once, at start).
    static void indexStored(CloudStore& store);
    static void registerInto(LocalCloud& cloud);

    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(LocalCloud& cloud, const CloudHttpRequest& request);
    // The message code of an event type ("motion" -> "ipc_motion").
    static std::string codeOf(const std::string& type);
    // Tests: runs on the server's thread once a device's signed JSON upload
    // has checked and before any of it is written, as a removal of the
    // device racing the upload would; empty to end.
    static void setUploadCheckedHook(std::function<void(const std::string& devId)> hook);
    // Where a bell's ring pictures lie in the object storage.
    static std::string ringPicturePrefix(const std::string& devId);
    // The bell's latest ring picture, by devId: {"path"}, written under the
    // home check once the object is stored.
    static constexpr const char* kRingPictures = "ipcRingPicture";

private:
    static CloudHttpReply handleUpload(LocalCloud& cloud, const CloudHttpRequest& request);
    // A memory point's snapshot ("/ipc/device/memory-point"), kept as an
    // event's picture is and handed to the point's record.
    static CloudHttpReply handlePointPicture(LocalCloud& cloud, const CloudHttpRequest& request);
    // Points the camera deleted ("/ipc/device/memory-point/forget"), told
    // before it answers the delete.
    static CloudHttpReply handlePointForget(LocalCloud& cloud, const CloudHttpRequest& request);
    // A plain bell's picture of its visitor ("/ipc/device/ring-picture").
    static CloudHttpReply handleRingPicture(LocalCloud& cloud, const CloudHttpRequest& request);
    // A signed upload whose body is a JSON object: the device, its home and
    // the body, or the refusal to send.
    struct SignedUpload {
        std::string devId;
        // The camera's home when the signature checked: the upload's home.
        std::int64_t homeId { 0 };
        Value body;
    };
    // The device's signed upload checked (device, time, signature, once):
    // the device and its home (the body left empty), or the refusal to send.
    static std::variant<SignedUpload, CloudHttpReply> checkSignedUpload(LocalCloud& cloud, const CloudHttpRequest& request);
    using SignedUploadCheck = std::variant<SignedUpload, CloudHttpReply>;
    static SignedUploadCheck checkSignedJsonUpload(LocalCloud& cloud, const CloudHttpRequest& request);
};
