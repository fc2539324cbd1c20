#include "tools/cloud/CloudMemoryPointCalls.h"

#include <algorithm>
#include <mutex>

#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraMessages.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {
constexpr const char* kSequence = "ipcMemoryPointSeq";
std::mutex g_sequenceLock;
// The upload and the answer of one add arrive on two threads.
std::mutex g_noteLock;

bool isMember(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId)
{
    return homes.memberDevice(devId, cloudUidOf(call)).has_value();
}
} // namespace

Result<std::string> CloudMemoryPointCalls::recordPoint(CloudStore& store, const std::string& devId,
    const std::string& mpId, const std::string& name, const std::string& pic, const std::string& key,
    std::optional<std::int64_t> homeId)
{
    std::int64_t next = 1;
    {
        std::lock_guard lock(g_sequenceLock);
        if (auto seq = store.document(kSequence, "next"))
            next = (*seq)["next"].intValue();
        if (auto saved = store.putDocument(kSequence, "next", Value::dict({ { "next", next + 1 } })); !saved)
            return std::unexpected(saved.error());
    }
    std::string id = std::to_string(next);
    Value point = Value::dict({ { "id", id }, { "devId", devId }, { "mpId", mpId }, { "name", name }, { "pic", pic },
        { "pos", "" } });
    if (!key.empty())
        point.set("encryption", Value::dict({ { "key", key } }));
    auto saved = homeId ? store.putDocumentsOfDevice(devId, *homeId, { { kPoints, id, point } }) : store.putDocument(kPoints, id, point);
    if (!saved)
        return std::unexpected(saved.error());
    return id;
}

Status CloudMemoryPointCalls::attachPicture(CloudStore& store, const std::string& devId, const std::string& mpId,
    const std::string& url, const std::string& key, const std::string& pictureId, std::optional<std::int64_t> homeId,
    const std::vector<CloudStore::DocumentWrite>& alongside)
{
    std::string id = devId + ":" + mpId;
    auto old = store.document(kPictures, id);
    Value attached = Value::dict({ { "pic", url }, { "key", key }, { "pictureId", pictureId } });
    if (homeId) {
        std::vector<CloudStore::DocumentWrite> writes = alongside;
        writes.push_back({ kPictures, id, attached });
        JV_TRY_STATUS(store.putDocumentsOfDevice(devId, *homeId, writes));
    } else {
        JV_TRY_STATUS(store.putDocument(kPictures, id, attached));
    }
    // A newer snapshot of the same point replaces the older one.
    if (old && (*old)["pictureId"].stringValue() != pictureId)
        (void)store.removeDocument(CloudCameraMessages::kPictures, (*old)["pictureId"].stringValue());
    return {};
}

Status CloudMemoryPointCalls::removePoint(CloudStore& store, const std::string& devId, const std::string& mpId)
{
    for (const auto& [id, point] : store.documents(kPoints))
        if (point["devId"].stringValue() == devId && point["mpId"].stringValue() == mpId)
            return store.removeDocument(kPoints, id);
    return {};
}

Status CloudMemoryPointCalls::notePoint(CloudStore& store, const std::string& devId, const std::string& mpId,
    const std::string& name, std::optional<std::int64_t> homeId)
{
    std::lock_guard lock(g_noteLock);
    for (const auto& [id, point] : store.documents(kPoints))
        if (point["devId"].stringValue() == devId && point["mpId"].stringValue() == mpId
            && point["name"].stringValue() == name)
            return {};
    JV_TRY_STATUS(removePoint(store, devId, mpId));
    if (auto recorded = recordPoint(store, devId, mpId, name, {}, {}, homeId); !recorded)
        return std::unexpected(recorded.error());
    return {};
}

Status CloudMemoryPointCalls::forgetPoint(CloudStore& store, const std::string& devId, const std::string& mpId)
{
    std::lock_guard lock(g_noteLock);
    JV_TRY_STATUS(removePoint(store, devId, mpId));
    // A deleted point's snapshot goes with it; an added one's may have come
    // before the camera's answer was heard.
    if (auto picture = store.document(kPictures, devId + ":" + mpId)) {
        JV_TRY_STATUS(store.removeDocument(CloudCameraMessages::kPictures, (*picture)["pictureId"].stringValue()));
        JV_TRY_STATUS(store.removeDocument(kPictures, devId + ":" + mpId));
    }
    return {};
}

void CloudMemoryPointCalls::forgetDevice(CloudStore& store, const std::string& devId)
{
    for (const auto& [id, point] : store.documents(kPoints))
        if (point["devId"].stringValue() == devId)
            (void)store.removeDocument(kPoints, id);
    for (const auto& [id, picture] : store.documentsWithPrefix(kPictures, devId + ":")) {
        (void)store.removeDocument(CloudCameraMessages::kPictures, picture["pictureId"].stringValue());
        (void)store.removeDocument(kPictures, id);
    }
}

void CloudMemoryPointCalls::hearCameraAnswer(CloudStore& store, const std::string& devId, const Value& reported)
{
    if (!store.document(CloudCameraDemo::kCameraRecords, devId))
        return;
    Value answer = reported.isString() ? Value::fromJSON(reported.stringValue()).value_or(Value()) : reported;
    const Value& data = answer["data"];
    if (!data.isDictionary() || data["error"].intValue() != 0)
        return;
    std::int64_t type = answer["type"].intValue();
    if (type == 1 && !data["mpId"].stringValue().empty()) {
        (void)notePoint(store, devId, data["mpId"].stringValue(), data["name"].stringValue());
    } else if (type == 2) {
        for (const auto& set : data["sets"].arrayValue())
            (void)forgetPoint(store, devId, set["mpId"].stringValue());
    }
}

void CloudMemoryPointCalls::registerInto(LocalCloud& cloud)
{
    // The cloud hears the cameras' memory-point answers on its broker, as
    // a camera's upload of what it stored or forgot.
    if (auto* publisher = cloud.publisher())
        publisher->addReportListener([cloud = &cloud](const std::string& devId, const Value& dps) {
            if (dps.contains("178"))
                hearCameraAnswer(cloud->store(), devId, dps["178"]);
        });
    registerHomeStoreApi(cloud, "jarvo.m.ipc.memory.point.list", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string devId = call.params["devId"].stringValue();
        if (devId.empty())
            return cloudParamError("\"devId\" names the camera");
        if (!isMember(call, homes, devId))
            return CloudReply::error("DEVICE_NOT_EXIST", "no such camera in the account's homes");
        std::vector<Value> points;
        for (const auto& [id, point] : call.cloud.store().documents(kPoints)) {
            if (point["devId"].stringValue() != devId)
                continue;
            Value shown = point;
            if (auto picture = call.cloud.store().document(kPictures, devId + ":" + point["mpId"].stringValue())) {
                shown.set("pic", (*picture)["pic"]);
                shown.set("encryption", Value::dict({ { "key", (*picture)["key"] } }));
            }
            points.push_back(shown);
        }
        std::sort(points.begin(), points.end(),
            [](const Value& a, const Value& b) { return a["id"].intValue() < b["id"].intValue(); });
        return CloudReply::ok(Value(Value::Array(points.begin(), points.end())));
    });
    registerHomeStoreApi(cloud, "jarvo.m.ipc.memory.point.rename", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string id = call.params["id"].stringValue();
        std::string name = call.params["name"].stringValue();
        if (id.empty())
            return cloudParamError("\"id\" names the memory point");
        if (name.find_first_not_of(" \t\r\n") == std::string::npos)
            return cloudParamError("a name is needed");
        std::size_t characters = 0;
        for (unsigned char c : name)
            characters += (c & 0xC0) != 0x80;
        if (characters > kNameLimit)
            return CloudReply::error("NAME_TOO_LONG", "a memory point's name has at most " + std::to_string(kNameLimit)
                    + " characters");
        auto point = call.cloud.store().document(kPoints, id);
        // Someone else's point reads as no point at all.
        if (!point || !isMember(call, homes, (*point)["devId"].stringValue()))
            return CloudReply::error("MEMORY_POINT_NOT_EXIST", "no such memory point");
        point->set("name", name);
        if (auto saved = call.cloud.store().putDocument(kPoints, id, *point); !saved)
            return cloudStoreFailed(saved.error());
        return CloudReply::ok(Value(true));
    });
}
