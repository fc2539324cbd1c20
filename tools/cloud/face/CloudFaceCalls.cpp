/*
 * Registers the app's face calls with the local cloud: each handler checks its parameters, passes
 * the work to CloudFaceService and turns the outcome into a CloudReply. The face calls go through
 * registerHomeCall, which first finds the home named by "gid" and works out what the caller may
 * see and manage there. The two service-status calls name a device instead of a home, so they are
 * registered directly and check the caller's membership themselves.
 */
#include "tools/cloud/face/CloudFaceCalls.h"

#include <charconv>
#include <optional>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/face/CloudFaceService.h"

namespace {

// The largest page both record queries accept. Their error texts spell out the 100, so change them
// together.
constexpr std::size_t kPageLimit = 100;

// An id as the app sends it: a whole number or its decimal text.
std::optional<std::int64_t> idOf(const Value& value)
{
    if (value.isNumber()) {
        double d = value.doubleValue();
        // Zero and negative numbers fail the first test, fractions such as 3.5 the second.
        if (d < 1 || d != double(std::int64_t(d)))
            return std::nullopt;
        return std::int64_t(d);
    }
    const std::string& text = value.stringValue();
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be consumed: "12" gives 12, while "12a" stops at the letter and is
    // refused, as are "" and "0".
    if (!value.isString() || text.empty() || error != std::errc() || end != text.data() + text.size() || id < 1)
        return std::nullopt;
    return id;
}

// All or nothing: one bad element refuses the whole list, and so does an empty list. Numbers and
// text may be mixed, so ["7", 8] gives 7 and 8; duplicates are kept.
std::optional<std::vector<std::int64_t>> idsOf(const Value& value)
{
    if (!value.isArray() || value.arrayValue().empty())
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& element : value.arrayValue()) {
        auto id = idOf(element);
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

// A count as the app sends it: a whole number not below zero.
std::optional<std::size_t> countOf(const Value& value)
{
    // Unlike idOf this takes no decimal text. Zero passes, so a caller that needs at least one
    // must check that itself.
    if (!value.isNumber() || value.doubleValue() < 0 || value.doubleValue() != double(std::int64_t(value.doubleValue())))
        return std::nullopt;
    return std::size_t(value.intValue());
}

// Success is answered with true. A failure keeps the service's own code and message, with a
// general code filling in when the service gave none, so the app never receives an empty code.
CloudReply answer(const Status& status)
{
    if (status)
        return CloudReply::ok(Value(true));
    const std::string& code = status.error().stringCode();
    return CloudReply::error(code.empty() ? "JARVO_COMMON_ERROR" : code, status.error().message());
}

CloudReply faceHomeMissing() { return CloudReply::error("NOT_EXISTS", "no such home"); }

// The member's home of the call, or nullopt.
std::optional<std::int64_t> memberHome(CloudCallContext& call, CloudHomeStore& homes)
{
    auto homeId = idOf(call.params["gid"]);
    // A malformed id and a home in which the caller has no role end in the same nullopt, so the
    // reply does not tell an outsider whether the home exists.
    if (!homeId || homes.roleOf(*homeId, cloudUidOf(call)) == CloudHomeStore::Role::None)
        return std::nullopt;
    return homeId;
}

// What a call may do with the home's faces: see those of the cameras it
// sees, and delete when it manages the home.
struct FaceCaller {
    std::int64_t homeId { 0 };
    // Left empty unless the caller is a custom member; only then is there a check per device.
    CloudFaceService::Sees sees;
    // Checked by the delete handlers themselves before they call the service.
    bool manages { false };
};

using FaceHandler = std::function<CloudReply(CloudCallContext&, CloudFaceService&, const FaceCaller&)>;

// Wraps a handler so that it runs only for a member of the home, with its FaceCaller already
// filled in. The handler is copied into the registered lambda and so outlives this function.
void registerHomeCall(LocalCloud& cloud, const char* name, const char* version, FaceHandler handler)
{
    registerHomeStoreApi(cloud, name, { version }, [handler](CloudCallContext& call, CloudHomeStore& homes) {
        auto homeId = memberHome(call, homes);
        if (!homeId)
            return faceHomeMissing();
        // The comparison relies on the Role values being ordered by rights, with Admin and those
        // above it counting as managers.
        FaceCaller caller { *homeId, {}, homes.roleOf(*homeId, cloudUidOf(call)) >= CloudHomeStore::Role::Admin };
        // The filter keeps the uid by value but the store by address, so it must not outlive the
        // store. It asks the home store anew for each device.
        if (homes.isCustomMember(*homeId, cloudUidOf(call)))
            caller.sees = [store = &call.cloud.store(), uid = cloudUidOf(call)](const std::string& devId) {
                return CloudHomeStore(*store).memberDevice(devId, uid).has_value();
            };
        return handler(call, call.cloud.faces(), caller);
    });
}

CloudReply notManager() { return CloudReply::error("PERMISSION_DENIED", "only the home's owner and admins delete its faces"); }

// The camera's service record with its state on the cloud's clock.
std::optional<Value> servedRecord(CloudCallContext& call, const std::string& devId)
{
    auto record = call.cloud.store().document(CloudFaceService::kServedKind, devId);
    if (!record)
        return std::nullopt;
    // The end is kept as text in milliseconds while now() counts seconds, hence the factor. With
    // an end of "1700000000000" the record is running at 1699999999 and expired at 1700000000, as
    // the comparison is strict. Text that is missing or not a number reads as 0 and so counts as
    // expired.
    double endMs = std::strtod((*record)["gmtServedEnd"].stringValue().c_str(), nullptr);
    record->set("servedStatus", endMs > call.cloud.now() * 1000 ? "running" : "expire");
    return record;
}

// A device the caller reaches as a member of its home.
std::optional<CloudDevice> memberDevice(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId)
{
    return homes.memberDevice(devId, cloudUidOf(call));
}

} // namespace

void CloudFaceCalls::registerInto(LocalCloud& cloud)
{
    registerHomeCall(cloud, "jarvo.m.ai.face.unconfirm.count", "1.0", [](CloudCallContext&, CloudFaceService& faces, const FaceCaller& caller) {
        // Counts the same filtered list that the get call returns, so the number and the list
        // follow the same rules.
        return CloudReply::ok(Value::dict({ { "count", std::int64_t(faces.unconfirmed(caller.homeId, caller.sees).arrayValue().size()) } }));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.unconfirm.get", "2.0", [](CloudCallContext&, CloudFaceService& faces, const FaceCaller& caller) {
        return CloudReply::ok(faces.unconfirmed(caller.homeId, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.confirm", "1.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto faceId = idOf(call.params["faceId"]);
        // Only text is accepted: a numeric 1 turns into "" here and is refused below. "1" reaches
        // confirm as true, "2" as false.
        std::string type = call.params["confirmType"].isString() ? call.params["confirmType"].stringValue() : "";
        if (!faceId || (type != "1" && type != "2"))
            return cloudParamError("faceId and a confirmType of \"1\" or \"2\" are needed");
        return answer(faces.confirm(caller.homeId, *faceId, type == "1", caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.aquaintance.get", "2.0", [](CloudCallContext&, CloudFaceService& faces, const FaceCaller& caller) {
        return CloudReply::ok(faces.acquaintances(caller.homeId, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.unaquaintance.get", "1.0", [](CloudCallContext&, CloudFaceService& faces, const FaceCaller& caller) {
        return CloudReply::ok(faces.unacquaintances(caller.homeId, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.aquaintance.rename", "1.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto faceId = idOf(call.params["faceId"]);
        if (!faceId || !call.params["name"].isString())
            return cloudParamError("faceId and name are needed");
        std::string name = cloudTypedName(call.params["name"]);
        // The check runs on the text cloudTypedName returned, which is also what rename receives,
        // so the name that was checked is the name that is used.
        if (auto refused = cloudNameRefusal(name))
            return *refused;
        return answer(faces.rename(caller.homeId, *faceId, name, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.aquaintance.merge", "1.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto ids = idsOf(call.params["faceIds"]);
        if (!ids)
            return cloudParamError("faceIds: a list of face ids is needed");
        // A list of one id, or with the same id twice, gets past idsOf; how to treat it is left to
        // the service.
        return answer(faces.merge(caller.homeId, *ids, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.aquaintance.delete", "1.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto ids = idsOf(call.params["faceIds"]);
        if (!ids)
            return cloudParamError("faceIds: a list of face ids is needed");
        // Parameters are checked before rights, so a bad list gets the parameter error whoever
        // sends it. remove takes no sees filter, which makes this the check that decides who may
        // delete.
        if (!caller.manages)
            return notManager();
        return answer(faces.remove(caller.homeId, *ids));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.record.by.id.query", "2.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto faceId = idOf(call.params["faceId"]);
        auto offset = countOf(call.params["offset"]);
        auto limit = countOf(call.params["limit"]);
        // An offset of 0 is the start of the list and valid, but a limit of 0 is not, though
        // countOf lets both through.
        if (!faceId || !offset || !limit || *limit == 0 || *limit > kPageLimit)
            return cloudParamError("faceId, offset and a limit of 1 to 100 are needed");
        return CloudReply::ok(faces.recordsOf(caller.homeId, *faceId, *offset, *limit, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.record.by.timerange.query", "2.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        const Value& after = call.params["timeGT"];
        const Value& before = call.params["timeLT"];
        auto offset = countOf(call.params["offset"]);
        auto limit = countOf(call.params["limit"]);
        // The two times need only be numbers; they do not go through countOf, so negative ones
        // pass.
        if (!after.isNumber() || !before.isNumber() || !offset || !limit || *limit == 0 || *limit > kPageLimit)
            return cloudParamError("timeGT, timeLT (numbers), offset and a limit of 1 to 100 are needed");
        return CloudReply::ok(faces.recordsBetween(caller.homeId, after.intValue(), before.intValue(), *offset, *limit, caller.sees));
    });
    registerHomeCall(cloud, "jarvo.m.ai.face.record.by.id.delete", "1.0", [](CloudCallContext& call, CloudFaceService& faces, const FaceCaller& caller) {
        auto ids = idsOf(call.params["recordIds"]);
        if (!ids)
            return cloudParamError("recordIds: a list of record ids is needed");
        if (!caller.manages)
            return notManager();
        return answer(faces.removeRecords(caller.homeId, *ids));
    });

    registerHomeStoreApi(cloud, "jarvo.m.ipc.serve.status.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["type"].stringValue() != "face")
            return cloudParamError("type: only \"face\" is served");
        std::string devId = call.params["devId"].stringValue();
        // Membership comes before the record is read, so the status of a camera is told only to
        // those who reach it.
        if (!memberDevice(call, homes, devId))
            return CloudReply::error("DEVICE_NOT_EXIST", "no such device");
        auto record = servedRecord(call, devId);
        // No record and an expired one both answer "inactive". The record is tested first because
        // an empty optional must not be dereferenced.
        bool running = record && (*record)["servedStatus"].stringValue() == "running";
        return CloudReply::ok(Value::dict({ { "serveStatus", running ? "activated" : "inactive" } }));
    });
    registerHomeStoreApi(cloud, "jarvo.customer.serve.type.instance.served.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["serveType"].stringValue() != "ai_vision")
            return cloudParamError("serveType: only \"ai_vision\" is served");
        // The instance is the camera's hardware id (uuid), or its device id for a camera without one.
        std::string instance = call.params["instanceId"].stringValue();
        // Searches the devices of each home the caller belongs to. An empty instance is ruled out
        // because it could match a camera without a uuid. memberDevice is asked as well, since
        // being in the home does not mean that a custom member reaches each device in it.
        for (const auto& home : homes.homesOf(cloudUidOf(call)))
            for (const auto& device : call.cloud.store().devices(home.homeId))
                if (!instance.empty() && (homes.deviceExtras(device.devId)["uuid"].stringValue() == instance || device.devId == instance)
                    && homes.memberDevice(device.devId, cloudUidOf(call))) {
                    if (auto record = servedRecord(call, device.devId))
                        return CloudReply::ok(*record);
                    // A camera that was found but has no service record is no error: the reply is
                    // an empty record.
                    return CloudReply::ok(Value::dict());
                }
        // Also reached when the instance matched a device the caller may not reach, so that case
        // looks the same as an unknown one.
        return CloudReply::error("DEVICE_NOT_EXIST", "no such device");
    });
}
