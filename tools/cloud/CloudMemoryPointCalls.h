#pragma once
// CloudMemoryPointCalls: the cloud's record of each camera's memory points
// (docs/protocols.md 63.16), each a document of kind "ipcMemoryPoint" whose
// id is the point's cloud id:
//
//   "jarvo.m.ipc.memory.point.list"   2.0 {"devId"} -> [{"id", "devId", "mpId", "name", "pic", "pos", "encryption": {"key"}}]
//   "jarvo.m.ipc.memory.point.rename" 1.0 {"id", "name"} -> true
//
// Only members of the camera's home reach them (a shared camera is not
// enough: the points steer its motor). The cloud keeps the list from the
// cameras' own answers on its broker (data point 178: a point added, points
// deleted), as a camera uploads what it stored or forgot; recordPoint()
// and removePoint() are that side. The point's snapshot comes from the
// camera as a signed upload (CloudCameraMessages, "/ipc/device/memory-point").
//
// Thread-safety: handlers run on server threads; the store locks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudStore.h"

class LocalCloud;

class CloudMemoryPointCalls {
public:
    static constexpr const char* kPoints = "ipcMemoryPoint";
    // A point's snapshot by "<devId>:<mpId>": {"pic", "key", "pictureId"}.
    static constexpr const char* kPictures = "ipcMemoryPointPicture";
    static constexpr std::size_t kNameLimit = 20;

    static void registerInto(LocalCloud& cloud);
    // The new point's cloud id.
    // With `homeId` (a camera's own upload) the point is written only while
    // the camera is in that home.
    static Result<std::string> recordPoint(CloudStore& store, const std::string& devId, const std::string& mpId,
        const std::string& name, const std::string& pic = {}, const std::string& key = {},
        std::optional<std::int64_t> homeId = std::nullopt);
    static Status removePoint(CloudStore& store, const std::string& devId, const std::string& mpId);
    // A point the camera says it stored, heard from its upload or its
    // answer, whichever comes first: listed once, under the id it first
    // got; a different name under the same mpId is a new point.
    // A point the camera deleted, with its snapshot, heard from its call
    // or its answer (the second finds nothing left).
    static Status forgetPoint(CloudStore& store, const std::string& devId, const std::string& mpId);
    static Status notePoint(CloudStore& store, const std::string& devId, const std::string& mpId, const std::string& name,
        std::optional<std::int64_t> homeId = std::nullopt);
    // The snapshot a camera uploaded for one of its points (its address, the
    // key it is sealed under, the stored picture's id): the list names it
    // as the point's "pic" and "encryption", whichever came first. With
    // `homeId` (the camera's upload) it is written, with `alongside` in the
    // same step, only while the camera is in that home.
    static Status attachPicture(CloudStore& store, const std::string& devId, const std::string& mpId,
        const std::string& url, const std::string& key, const std::string& pictureId,
        std::optional<std::int64_t> homeId = std::nullopt, const std::vector<CloudStore::DocumentWrite>& alongside = {});
    // A camera's report of 178 (docs/protocols.md 63.15): a point it added
    // is recorded, points it deleted are removed; refusals change nothing.
    static void hearCameraAnswer(CloudStore& store, const std::string& devId, const Value& reported);
    // The camera has left its home: its points and their snapshots go.
    static void forgetDevice(CloudStore& store, const std::string& devId);
};
