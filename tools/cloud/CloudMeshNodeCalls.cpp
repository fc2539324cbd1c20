/*
 * Hands out node numbers, turns a paired node into a device of the home, takes away nodes and
 * whole meshes, and sends data points to nodes and groups. Pairing takes two calls: the allocation
 * writes its numbers into the mesh document's "held" with an end time, and the join stores the
 * device and its extras and then drops the hold. Numbers of joined nodes are in no list of their
 * own but are read from the extras of the home's devices, so both sources must be looked at to
 * find a free one. Data points are addressed to the mesh itself, once gatewayOf has found an
 * online gateway for it.
 */
#include "tools/cloud/CloudMeshNodeCalls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudSigMeshCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;
// The store kind of the mesh documents; it must stay equal to the one in CloudMeshGroupCalls.cpp,
// which reads the same meshes.
constexpr const char* kNodeMeshKind = "mesh-network";
// Names the one counter document from which new device ids are numbered, whichever mesh the node
// joins.
constexpr const char* kNodeCounter = "mesh-node";
// Added to call.now when a number is handed out. A hold taken at 1000 ends at 1600 and no longer
// counts at 1600 itself, because holds are compared with "later than now".
constexpr double kHoldSeconds = 600;
constexpr int kProprietaryCapability = 1 << 11;
constexpr int kSigCapability = 1 << 15;

CloudReply nodeMeshNotFound()
{
    return CloudReply::error("NOT_EXISTS", "no such mesh");
}

// The way in for handlers that get a mesh id from the caller: an unknown mesh and one the caller
// may not see both give nullopt.
std::optional<Value> meshOf(CloudCallContext& call, CloudHomeStore& homes, const std::string& meshId)
{
    auto mesh = call.cloud.store().document(kNodeMeshKind, meshId);
    if (!mesh || !CloudMeshCalls::seesMesh(homes, *mesh, cloudUidOf(call)))
        return std::nullopt;
    return mesh;
}

// Any kind other than "sigmesh" is treated as proprietary.
bool isSig(const Value& mesh)
{
    return mesh["kind"].stringValue() == "sigmesh";
}

// Finds nodes by the "meshId" in their extras, among the devices of the mesh's own home only.
// Gateways are marked by "meshGatewayOf" instead and are not picked up by that mark. The result is
// a separate list, so a caller can remove devices while walking it.
std::vector<CloudDevice> nodesIn(CloudStore& store, const Value& mesh)
{
    std::vector<CloudDevice> out;
    CloudHomeStore homes(store);
    for (const auto& device : store.devices(mesh["ownerId"].intValue()))
        if (homes.deviceExtras(device.devId)["meshId"].stringValue() == mesh["meshId"].stringValue())
            out.push_back(device);
    return out;
}

// Node numbers (or SIG addresses) taken by nodes and by allocations still held.
std::set<long> takenIn(CloudCallContext& call, const Value& mesh)
{
    std::set<long> taken;
    CloudHomeStore homes(call.cloud.store());
    // The two sources write numbers in different bases: a node's "nodeId" is hex and a key of
    // "held" is decimal, so number 16 is "10" in the extras and "16" in "held". A "nodeId" without
    // digits reads as 0, which is never handed out.
    for (const auto& device : nodesIn(call.cloud.store(), mesh))
        taken.insert(std::strtol(homes.deviceExtras(device.devId)["nodeId"].stringValue().c_str(), nullptr, 16));
    for (const auto& [number, until] : mesh["held"].dictionaryValue())
        if (until.doubleValue() > call.now)
            taken.insert(std::strtol(number.c_str(), nullptr, 10));
    return taken;
}

// Builds "held" anew from the holds still running and the new numbers, so ended holds are cleared
// out here and the map does not grow for ever. The whole mesh document is written back, so `mesh`
// must be a complete record.
Status holdNumbers(CloudCallContext& call, Value mesh, const std::vector<long>& numbers)
{
    Value held = Value::dict();
    for (const auto& [number, until] : mesh["held"].dictionaryValue())
        if (until.doubleValue() > call.now)
            held.set(number, until);
    for (long n : numbers)
        held.set(std::to_string(n), call.now + kHoldSeconds);
    mesh.set("held", held);
    return call.cloud.store().putDocument(kNodeMeshKind, mesh["meshId"].stringValue(), mesh);
}

// Ends a hold early, once the node's own extras keep the number taken. Like holdNumbers it writes
// back the whole mesh document.
Status releaseNumber(CloudCallContext& call, Value mesh, long number)
{
    Value held = mesh["held"];
    held.remove(std::to_string(number));
    mesh.set("held", held);
    return call.cloud.store().putDocument(kNodeMeshKind, mesh["meshId"].stringValue(), mesh);
}

// The first free numbers: node numbers 1-255, or SIG unicast addresses of
// eight elements from 0x0008 to 0x7FF8.
std::vector<long> freeNumbers(CloudCallContext& call, const Value& mesh, long count)
{
    // Joined nodes and running holds are gathered once, before the search. With 1, 2 and 4 taken
    // in a proprietary mesh, a count of 2 gives 3 and 5.
    std::set<long> taken = takenIn(call, mesh);
    std::vector<long> out;
    bool sig = isSig(mesh);
    // The search stops at `count` or at the end of the range, so the list may be shorter than
    // asked for; the caller must check its size.
    for (long n = sig ? 8 : 1; n <= (sig ? 0x7FF8 : 255) && long(out.size()) < count; n += sig ? 8 : 1)
        if (!taken.contains(n))
            out.push_back(n);
    return out;
}

// A new node's data points: every point of its product's schema at its
// resting value.
Value restingDps(const Value& product)
{
    Value dps = Value::dict();
    auto schema = Value::fromJSON(product["schemaInfo"]["schema"].stringValue());
    // A product without a readable schema gives a node without data points instead of failing the
    // join.
    if (!schema)
        return dps;
    // A switch starts as false, a number at its lowest allowed value (a "min" of 10 gives 10, not
    // 0), an enum at the first entry of its range, and text or raw as empty. A point of another
    // type is left out.
    for (const auto& point : schema->arrayValue()) {
        std::string id = point["id"].stringValue();
        const Value& property = point["property"];
        std::string type = property["type"].stringValue();
        if (type == "bool")
            dps.set(id, false);
        else if (type == "value")
            dps.set(id, property["min"].intValue());
        else if (type == "enum")
            dps.set(id, property["range"][0]);
        else if (type == "string" || type == "raw")
            dps.set(id, "");
    }
    return dps;
}

// Makes or renews the device record of a paired node. The parameters are checked before the first
// write; after that the order is device, extras, hold. `sig` is the kind of mesh the call is for,
// and a mesh of the other kind is refused.
CloudReply join(CloudCallContext& call, CloudHomeStore& homes, bool sig)
{
    std::int64_t homeId = call.common["gid"].intValue();
    auto mesh = meshOf(call, homes, call.params["meshId"].stringValue());
    // The mesh must belong to the home named by the call's "gid"; a mesh the caller sees in
    // another home is answered as if it did not exist.
    if (!mesh || (*mesh)["ownerId"].intValue() != homeId)
        return nodeMeshNotFound();
    if (isSig(*mesh) != sig)
        return cloudParamError(sig ? "not a SIG mesh" : "not a proprietary mesh");
    // Joining a node is pairing: for the home's administrators only.
    if (homes.roleOf(homeId, cloudUidOf(call)) < Role::Admin)
        return cloudManagersOnly();
    std::string uuid = call.params["uuid"].stringValue();
    std::string nodeText = call.params["nodeId"].stringValue();
    auto product = homes.product(call.params["productKey"].stringValue());
    if (uuid.empty())
        return cloudParamError("a node needs a \"uuid\"");
    if (!product)
        return cloudParamError("unknown \"productKey\"");
    char* end = nullptr;
    long number = std::strtol(nodeText.c_str(), &end, 16);
    // `end` shows where the parsing stopped: "1f" is read to its end and gives 31, while "1g"
    // stops at the g and is refused. The length is tested too, so "5" must be sent as "05". "00"
    // is well formed but fails the range test below.
    bool wellFormed = !nodeText.empty() && *end == '\0' && nodeText.size() == (sig ? 4u : 2u);
    if (!wellFormed || number < 1 || number > (sig ? 0x7FFF : 255))
        return cloudParamError(sig ? "\"nodeId\" is four hex digits of a unicast address"
                                   : "\"nodeId\" is two hex digits of a node number 1-255");
    if (!sig && call.params["encryptedAuthKey"].stringValue().empty())
        return cloudParamError("a node needs its \"encryptedAuthKey\"");
    if (sig && call.params["devKey"].stringValue().size() != 32)
        return cloudParamError("a SIG node needs its 16-byte \"devKey\"");
    // The same node paired again keeps its record; another node may not
    // take a number in use.
    std::optional<CloudDevice> again;
    // The uuid is compared before the number, so a node that pairs again with its old number does
    // not collide with itself. The loop goes on after a match, because a later device may still
    // hold the number the node now asks for.
    for (const auto& device : nodesIn(call.cloud.store(), *mesh)) {
        Value extras = homes.deviceExtras(device.devId);
        if (extras["uuid"].stringValue() == uuid)
            again = device;
        else if (std::strtol(extras["nodeId"].stringValue().c_str(), nullptr, 16) == number)
            return CloudReply::error("NODE_ID_EXISTS", "that node number is in use in the mesh");
    }
    CloudDevice device;
    if (again) {
        // The known record is taken over whole, so the node keeps its device id, name, local key
        // and data points; the product sent with this call does not change them.
        device = *again;
    } else {
        CloudStore& store = call.cloud.store();
        std::int64_t next = store.document("counter", kNodeCounter).value_or(Value::dict())["next"].intValue();
        // A missing counter document reads as 0, so the first node gets 1.
        next = next <= 0 ? 1 : next;
        // The counter is moved on before the device is stored. If a later step fails, a number is
        // skipped rather than given to two devices.
        if (auto status = store.putDocument("counter", kNodeCounter, Value::dict({ { "next", next + 1 } })); !status)
            return cloudStoreFailed(status.error());
        // Unique through the counter, not the node number: a node that leaves and joins again with
        // the same node number gets a new id, such as "<meshId>-node8" after "<meshId>-node7".
        device.devId = (*mesh)["meshId"].stringValue() + "-node" + std::to_string(next);
        device.homeId = homeId;
        device.name = (*product)["name"].stringValue().empty() ? "Mesh node" : (*product)["name"].stringValue();
        device.productId = (*product)["id"].stringValue();
        device.localKey = hexEncode(CloudCrypto::randomBytes(8));
        device.dps = restingDps(*product);
    }
    // Set for a new and a returning node alike, since a node that has just been paired is taken to
    // be reachable.
    device.online = true;
    if (auto status = call.cloud.store().putDevice(device); !status)
        return cloudStoreFailed(status.error());
    std::string ver = call.params["ver"].stringValue();
    // A proprietary node's tile reads the reachable bit, as the seeded
    // nodes' do; a SIG node goes without, so its tile follows the proxy.
    Value extras = Value::dict({ { "meshId", (*mesh)["meshId"] }, { "parentId", (*mesh)["meshId"] },
        { "nodeId", nodeText }, { "uuid", uuid }, { "capability", sig ? kSigCapability : kProprietaryCapability },
        { "meshCategory", (*product)["meshCategory"].stringValue().empty() ? "0001" : (*product)["meshCategory"].stringValue() },
        { "moduleMap", Value::dict({ { "bluetooth", Value::dict({ { "isOnline", true }, { "verSw", ver }, { "pv", "" } }) } }) } });
    if (sig) {
        extras.set("devKey", call.params["devKey"]);
        extras.set("mac", call.params["mac"]);
    } else {
        extras.set("attribute", CloudSigMeshCalls::kReachableAttribute);
    }
    // The extras are what make the device a node: nodesIn finds it by "meshId", and its "nodeId"
    // takes over from the hold in keeping the number from others. They are put together afresh for
    // a returning node as well, so a changed number replaces the old one.
    if (auto status = homes.putDeviceExtras(device.devId, extras); !status)
        return cloudStoreFailed(status.error());
    // Last on purpose: were the hold dropped before the extras were stored, the number would for a
    // moment look free to another allocation.
    if (auto status = releaseNumber(call, *mesh, number); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(Value::dict({ { "devId", device.devId }, { "name", device.name } }));
}

// Picks free numbers and holds them before they are sent out, so that the next allocation passes
// over them while their nodes are still being paired.
CloudReply allocate(CloudCallContext& call, CloudHomeStore& homes, bool sig, long count)
{
    auto mesh = meshOf(call, homes, call.params["meshId"].stringValue());
    if (!mesh)
        return nodeMeshNotFound();
    if (isSig(*mesh) != sig)
        return cloudParamError(sig ? "not a SIG mesh" : "not a proprietary mesh");
    // A number handed out is spent until its hold ends: administrators only.
    if (homes.roleOf((*mesh)["ownerId"].intValue(), cloudUidOf(call)) < Role::Admin)
        return cloudManagersOnly();
    if (count < 1 || count > 64)
        return cloudParamError("\"num\" is 1 to 64");
    std::vector<long> numbers = freeNumbers(call, *mesh, count);
    // All or nothing: when fewer are free than asked for, the call fails before anything is held.
    if (long(numbers.size()) < count)
        return CloudReply::error("NO_AVAILABLE_NODE_ID", "no free node address in the mesh");
    if (auto status = holdNumbers(call, *mesh, numbers); !status)
        return cloudStoreFailed(status.error());
    // A single number is answered bare and several as a list; the batch call gets a list even for
    // one.
    if (count == 1 && call.apiName != "jarvo.m.device.sig.mesh.node.alloc.batch")
        return CloudReply::ok(numbers[0]);
    Value list = Value::array();
    for (long n : numbers)
        list.append(n);
    return CloudReply::ok(list);
}

CloudReply meshList(CloudCallContext& call, CloudHomeStore& homes, const char* kind)
{
    std::int64_t homeId = call.common["gid"].intValue();
    // Someone with no role in the home hears that there is no such home, not that rights are
    // lacking.
    if (homes.roleOf(homeId, cloudUidOf(call)) == Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    Value list = Value::array();
    for (auto& mesh : CloudMeshCalls::meshesOf(call.cloud.store(), homeId, kind))
        if (CloudMeshCalls::seesMesh(homes, mesh, cloudUidOf(call))) {
            // The running holds are bookkeeping of the allocation and are kept out of the reply.
            mesh.remove("held");
            list.append(std::move(mesh));
        }
    return CloudReply::ok(list);
}

} // namespace

// Sight is tested twice, for the mesh and then for each node, so a caller who sees the mesh may
// still get a shorter or an empty list. Empty means no node to show; nullopt means no mesh.
std::optional<Value> CloudMeshNodeCalls::nodesOf(CloudCallContext& call, CloudHomeStore& homes, const std::string& meshId)
{
    auto mesh = meshOf(call, homes, meshId);
    if (!mesh)
        return std::nullopt;
    Value list = Value::array();
    for (const auto& device : nodesIn(call.cloud.store(), *mesh))
        if (homes.seesDevice(device, cloudUidOf(call)))
            list.append(homes.deviceJSONFor(device, cloudUidOf(call)));
    return list;
}

namespace {

// The gateway's road of a mesh: its topic and key stand for its online
// gateway; nothing when no gateway of the mesh is online or there is no broker.
std::optional<CloudReply> gatewayOf(CloudCallContext& call, CloudHomeStore& homes, const std::string& meshId,
    std::int64_t homeId, CloudDevice& gateway, std::string& pv)
{
    // The result reads the other way round from most lookups here: nullopt means success, with
    // `gateway` and `pv` filled in, and a value is the error to send back. Without a publisher
    // there is no way to reach a gateway, so that too is GW_OFFLINE.
    auto mesh = call.cloud.store().document(kNodeMeshKind, meshId);
    if (!mesh || !call.cloud.publisher())
        return CloudReply::error("GW_OFFLINE", "no gateway of the mesh is reachable");
    bool gatewayOnline = false;
    // One online device of the home that names this mesh in "meshGatewayOf" is enough; which one
    // it is does not matter, because the message goes to the mesh's id.
    for (const auto& other : call.cloud.store().devices(homeId))
        gatewayOnline = gatewayOnline || (other.online && homes.deviceExtras(other.devId)["meshGatewayOf"].stringValue() == meshId);
    if (!gatewayOnline)
        return CloudReply::error("GW_OFFLINE", "no gateway of the mesh is online");
    gateway.devId = meshId;
    gateway.localKey = (*mesh)["localKey"].stringValue();
    pv = (*mesh)["pv"].stringValue();
    return std::nullopt;
}

} // namespace

// There are three outcomes: nullopt when the device has no "meshId" and must be reached another
// way, an error when no gateway can take the message, and true once it was published. True does
// not say that the node has acted on it.
std::optional<CloudReply> CloudMeshNodeCalls::publishToNode(CloudCallContext& call, CloudHomeStore& homes,
    const CloudDevice& device, const Value& dps)
{
    Value extras = homes.deviceExtras(device.devId);
    std::string meshId = extras["meshId"].stringValue();
    if (meshId.empty())
        return std::nullopt;
    CloudDevice gateway;
    std::string pv;
    if (auto refusal = gatewayOf(call, homes, meshId, device.homeId, gateway, pv))
        return refusal;
    // "meshCategory" may list several parts divided by commas, and only the first is sent:
    // "0401,02" gives "0401". Without a comma find returns npos and substr keeps the whole text.
    std::string category = extras["meshCategory"].stringValue();
    // "cid" is the node's number inside the mesh, not its device id, and "ctype" 0 marks it as a
    // single node; publishToGroup sends 2.
    Value body = Value::dict({ { "cid", extras["nodeId"] }, { "ctype", 0 }, { "dps", dps },
        { "pcc", category.substr(0, category.find(',')) } });
    if (!call.cloud.publisher()->publishToDevice(gateway, 5, body, pv))
        return CloudReply::error("GW_OFFLINE", "no gateway of the mesh is reachable");
    return CloudReply::ok(true);
}

std::optional<CloudReply> CloudMeshNodeCalls::publishToGroup(CloudCallContext& call, CloudHomeStore& homes,
    const Value& group, const Value& dps)
{
    std::string meshId = group["meshId"].stringValue();
    // Tested before the gateway is looked for, so a group of another kind gets nullopt and not
    // GW_OFFLINE when the mesh is out of reach.
    if (group["type"].intValue() != 1 || meshId.empty())
        return std::nullopt;
    CloudDevice gateway;
    std::string pv;
    if (auto refusal = gatewayOf(call, homes, meshId, group["homeId"].intValue(), gateway, pv))
        return refusal;
    // One message serves the whole group: "cid" is the group's address as stored in "localId", and
    // the members are not listed. "pcc" is the category saved when the group was created.
    Value body = Value::dict({ { "cid", group["localId"] }, { "ctype", 2 }, { "dps", dps }, { "pcc", group["pcc"] } });
    if (!call.cloud.publisher()->publishToDevice(gateway, 5, body, pv))
        return CloudReply::error("GW_OFFLINE", "no gateway of the mesh is reachable");
    return CloudReply::ok(true);
}

void CloudMeshNodeCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.join", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return join(call, homes, false);
    });
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.node.alloc", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return allocate(call, homes, false, 1);
    });
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.leave", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto mesh = meshOf(call, homes, call.params["meshId"].stringValue());
        if (!mesh)
            return nodeMeshNotFound();
        std::int64_t homeId = (*mesh)["ownerId"].intValue();
        if (homes.roleOf(homeId, cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        std::string devId = call.params["devId"].stringValue();
        auto device = call.cloud.store().device(devId);
        // The device must be a node of the very mesh named in the call. Without this test an admin
        // of one mesh's home could remove any device by its id through this call.
        if (!device || homes.deviceExtras(devId)["meshId"].stringValue() != (*mesh)["meshId"].stringValue())
            return CloudReply::error("NOT_EXISTS", "no such node in the mesh");
        if (auto status = homes.removeDevice(devId); !status)
            return cloudStoreFailed(status.error());
        // Sent after the removal succeeded, with the home id taken from the mesh, as the device
        // record is gone by then.
        CloudPublisherChanges::deviceRemoved(call.cloud, homeId, devId);
        return CloudReply::ok(true);
    });
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.dismiss", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto mesh = meshOf(call, homes, call.params["meshId"].stringValue());
        if (!mesh)
            return nodeMeshNotFound();
        std::int64_t homeId = (*mesh)["ownerId"].intValue();
        if (homes.roleOf(homeId, cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        std::string meshId = (*mesh)["meshId"].stringValue();
        // Nodes go first, then the gateways' marks, and the mesh document last. A failure on the
        // way returns early with the document still in place, so the call can be repeated and
        // carries on with the nodes that are left.
        for (const auto& node : nodesIn(call.cloud.store(), *mesh)) {
            if (auto status = homes.removeDevice(node.devId); !status)
                return cloudStoreFailed(status.error());
            CloudPublisherChanges::deviceRemoved(call.cloud, homeId, node.devId);
        }
        // Gateways are devices in their own right and stay in the home; they only lose the mark
        // that ties them to this mesh.
        for (const auto& device : call.cloud.store().devices(homeId)) {
            Value extras = homes.deviceExtras(device.devId);
            if (extras["meshGatewayOf"].stringValue() == meshId) {
                extras.remove("meshGatewayOf");
                if (auto status = homes.putDeviceExtras(device.devId, extras); !status)
                    return cloudStoreFailed(status.error());
            }
        }
        // From here on meshOf no longer finds the mesh, so this must follow the steps above, which
        // a repeated call could not reach without it.
        if (auto status = call.cloud.store().removeDocument(kNodeMeshKind, meshId); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });
    registerHomeStoreApi(cloud, "jarvo.m.my.group.mesh.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return meshList(call, homes, "mesh");
    });
    registerHomeStoreApi(cloud, "jarvo.m.device.sig.mesh.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return meshList(call, homes, "sigmesh");
    });
    registerHomeStoreApi(cloud, "jarvo.m.product.name.get", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // Looked up by product id alone; neither a home nor a role is asked for.
        auto product = homes.product(call.params["productId"].stringValue());
        if (!product)
            return CloudReply::error("NOT_EXISTS", "no such product");
        return CloudReply::ok((*product)["name"].stringValue());
    });
}
