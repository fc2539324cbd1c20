/*
 * Answers four calls about a station's cloud-disk plan from one plan document stored under the
 * station's devId. Each handler starts with stationFor, which settles the caller's role and loads
 * the plan together, and then works on that copy. Three calls only read; the fourth rebuilds the
 * plan's "open" list and stores the whole document again through putPlan. The plan knows channels
 * by nodeId alone, so channelsOf finds the devices themselves through the parentId in their
 * extras.
 */
#include "tools/cloud/CloudCloudDiskCalls.h"

#include <algorithm>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kNoPlan = "CAMERA_STORAGE_ORDER_NOT_EXISTED";

struct Station {
    CloudDevice device;
    // Empty when no plan document is stored, which is not a failure of the look-up: each handler
    // tests it before use and picks its own answer.
    std::optional<Value> plan;
};

// The station when the caller is at least `role` in its home.
std::optional<Station> stationFor(CloudCallContext& call, CloudHomeStore& homes, CloudHomeStore::Role role)
{
    // A failed look-up and too low a role both end in nullopt, so the handlers answer them alike.
    // A plain member who calls status.set gets the same DEVICE_NOT_EXIST as for an unknown devId.
    // The comparison relies on the Role enumerators being declared from least to most rights.
    auto device = homes.memberDevice(call.params["devId"].stringValue(), cloudUidOf(call));
    if (!device || homes.roleOf(device->homeId, cloudUidOf(call)) < role)
        return std::nullopt;
    return Station { *device, call.cloud.store().document(CloudCloudDiskCalls::kPlans, device->devId) };
}

CloudReply noStation() { return CloudReply::error("DEVICE_NOT_EXIST", "no such station in the account's homes"); }
CloudReply noPlan() { return CloudReply::error(kNoPlan, "the station has no cloud-disk plan"); }

// The station's channels, by node id.
std::vector<CloudDevice> channelsOf(CloudCallContext& call, CloudHomeStore& homes, const CloudDevice& station)
{
    // The parent link is kept in the child's extras, so the whole home is scanned; a station
    // without channels gives an empty list.
    std::vector<CloudDevice> out;
    for (const auto& device : call.cloud.store().devices(station.homeId))
        if (homes.deviceExtras(device.devId)["parentId"].stringValue() == station.devId)
            out.push_back(device);
    // Node ids are compared as text, so "10" comes before "2"; ids padded to one width sort in
    // number order.
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return homes.deviceExtras(a.devId)["nodeId"].stringValue() < homes.deviceExtras(b.devId)["nodeId"].stringValue();
    });
    return out;
}

// With "open" holding ["01", "03"], node "03" is open and "02" is not.
bool isOpen(const Value& plan, const std::string& nodeId)
{
    const auto& open = plan["open"].arrayValue();
    return std::any_of(open.begin(), open.end(), [&](const Value& v) { return v.stringValue() == nodeId; });
}

} // namespace

Status CloudCloudDiskCalls::putPlan(CloudStore& store, const std::string& stationId, const Value& plan)
{
    return store.putDocument(kPlans, stationId, plan);
}

void CloudCloudDiskCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.ipc.serve.status.get", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["type"].stringValue() != "nvrStor")
            return cloudParamError("type: only \"nvrStor\" is served");
        auto station = stationFor(call, homes, CloudHomeStore::Role::Member);
        if (!station)
            return noStation();
        // Having no plan is an ordinary answer to this call, while the capacity and property calls
        // turn it into an error.
        if (!station->plan)
            return CloudReply::ok(Value::dict({ { "ServedStatus", "non-existent" } }));
        const Value& plan = *station->plan;
        return CloudReply::ok(Value::dict({ { "ServedStatus", plan["status"].stringValue() }, { "ServedName", plan["name"] },
            { "ServedEnd", plan["expire"].intValue() } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.cloud.disk.capacity.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto station = stationFor(call, homes, CloudHomeStore::Role::Member);
        if (!station)
            return noStation();
        if (!station->plan)
            return noPlan();
        const Value& plan = *station->plan;
        // The plan's status plays no part here: a plan that is not activated still reports its
        // figures.
        return CloudReply::ok(Value::dict({ { "serviceName", plan["name"] }, { "usedCapacity", plan["usedCapacity"].intValue() },
            { "capacity", plan["capacity"].intValue() }, { "expireData", plan["expire"].intValue() } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.cloud.disk.property.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto station = stationFor(call, homes, CloudHomeStore::Role::Member);
        if (!station)
            return noStation();
        if (!station->plan)
            return noPlan();
        const Value& plan = *station->plan;
        Value list = Value::array();
        // The list follows the station's channels, not the plan, so a channel that "open" does not
        // name is still listed, with openStatus false.
        for (const auto& channel : channelsOf(call, homes, station->device)) {
            std::string node = homes.deviceExtras(channel.devId)["nodeId"].stringValue();
            list.append(Value::dict({ { "nodeId", node }, { "nodeName", channel.name }, { "openStatus", isOpen(plan, node) } }));
        }
        return CloudReply::ok(Value::dict({ { "propertyList", list }, { "deviceCount", plan["deviceCount"].intValue() },
            { "usedDeviceCount", std::int64_t(plan["open"].count()) } }));
    });

    registerHomeStoreApi(cloud, "jarvo.m.cloud.disk.status.set", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // Tested first, so that the boolValue read further down works on a real boolean; the text
        // "true" is refused.
        if (!call.params["openStatus"].isBool())
            return cloudParamError("openStatus: true or false");
        auto station = stationFor(call, homes, CloudHomeStore::Role::Admin);
        if (!station)
            return noStation();
        std::string node = call.params["nodeId"].stringValue();
        auto channels = channelsOf(call, homes, station->device);
        // Only node ids of this station's own channels get past this point, for switching off as
        // well as on, so no foreign id is added to "open".
        bool known = std::any_of(channels.begin(), channels.end(),
            [&](const auto& c) { return homes.deviceExtras(c.devId)["nodeId"].stringValue() == node; });
        if (!known)
            return cloudParamError("nodeId: no such channel of the station");
        // Refusals that concern the plan travel in a successful reply with businessResult false,
        // unlike the parameter and station errors above.
        auto refuse = [](const char* code) { return CloudReply::ok(Value::dict({ { "businessResult", false }, { "errorCode", code } })); };
        // The empty test must stay on the left, since the right side dereferences the plan.
        if (!station->plan || (*station->plan)["status"].stringValue() != "activated")
            return refuse(kNoPlan);
        Value plan = *station->plan;
        bool on = call.params["openStatus"].boolValue();
        // The node is dropped from the list before the limit is tested, so switching on an open
        // channel again neither fails nor doubles it. With deviceCount 2 and ["01", "02"],
        // switching on "02" leaves one entry, passes and restores two. Switching on "03" leaves
        // two entries, and 2 >= 2 answers DEVICE_OVERRUN.
        Value open = Value::array();
        for (const auto& n : plan["open"].arrayValue())
            if (n.stringValue() != node)
                open.append(n);
        if (on) {
            if (std::int64_t(open.count()) >= plan["deviceCount"].intValue())
                return refuse("DEVICE_OVERRUN");
            open.append(node);
        }
        // Up to here only the local copy is changed, so a refusal leaves the stored plan as it
        // was.
        plan.set("open", open);
        if (auto status = CloudCloudDiskCalls::putPlan(call.cloud.store(), station->device.devId, plan); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(Value::dict({ { "businessResult", true }, { "errorCode", "" } }));
    });
}
