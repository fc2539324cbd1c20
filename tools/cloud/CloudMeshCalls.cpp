#include "tools/cloud/CloudMeshCalls.h"

#include <algorithm>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshNodeCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;
constexpr const char* kMeshKind = "mesh-network";

// The home of a mesh call: "gid" of the common parameters.
std::int64_t meshHomeOf(const CloudCallContext& call)
{
    return call.common["gid"].intValue();
}

CloudReply meshNotFound()
{
    return CloudReply::error("NOT_EXISTS", "no such mesh");
}

// Makes a mesh of the home of the call, when the caller manages it.
CloudReply createMesh(CloudCallContext& call, CloudHomeStore& homes, bool sig)
{
    std::int64_t homeId = meshHomeOf(call);
    Role role = homes.roleOf(homeId, cloudUidOf(call));
    if (role == Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    if (role < Role::Admin)
        return cloudManagersOnly();
    std::string name = call.params["meshName"].stringValue();
    if (!sig && name.empty())
        return cloudParamError("a mesh needs a \"meshName\"");
    CloudStore& store = call.cloud.store();
    std::int64_t next = store.document("counter", kMeshKind).value_or(Value::dict())["next"].intValue();
    if (next <= 0)
        next = 1001;
    if (auto status = store.putDocument("counter", kMeshKind, Value::dict({ { "next", next + 1 } })); !status)
        return cloudStoreFailed(status.error());
    std::string meshId = (sig ? "sigmesh" : "vmesh") + std::to_string(next);
    Value mesh = Value::dict({ { "meshId", meshId }, { "kind", sig ? "sigmesh" : "mesh" }, { "ownerId", homeId },
        { "localKey", hexEncode(CloudCrypto::randomBytes(8)) }, { "password", hexEncode(CloudCrypto::randomBytes(4)) },
        { "pv", "2.2" }, { "share", false }, { "created", next } });
    if (sig) {
        // A SIG mesh's name is its network key; its app key travels as "meshKey".
        mesh.set("name", hexEncode(CloudCrypto::randomBytes(16)));
        mesh.set("meshKey", hexEncode(CloudCrypto::randomBytes(16)));
        mesh.set("code", "");
    } else {
        mesh.set("name", name);
        mesh.set("code", call.params["code"].stringValue().empty() ? name : call.params["code"].stringValue());
    }
    if (auto status = store.putDocument(kMeshKind, meshId, mesh); !status)
        return cloudStoreFailed(status.error());
    mesh.remove("kind");
    mesh.remove("created");
    return CloudReply::ok(mesh);
}

// The mesh named by "meshId" when the caller belongs to its home.
std::optional<Value> visibleMesh(CloudCallContext& call, CloudHomeStore& homes)
{
    auto mesh = call.cloud.store().document(kMeshKind, call.params["meshId"].stringValue());
    if (!mesh || !CloudMeshCalls::seesMesh(homes, *mesh, cloudUidOf(call)))
        return std::nullopt;
    return mesh;
}

bool partOfMesh(const Value& extras, const std::string& meshId)
{
    return extras["meshGatewayOf"].stringValue() == meshId || extras["meshId"].stringValue() == meshId;
}

} // namespace

std::vector<Value> CloudMeshCalls::meshesOf(CloudStore& store, std::int64_t homeId, const char* kind)
{
    std::vector<Value> out;
    for (auto [id, mesh] : store.documents(kMeshKind))
        if (mesh["ownerId"].intValue() == homeId && mesh["kind"].stringValue() == kind) {
            out.push_back(mesh);
        }
    std::stable_sort(out.begin(), out.end(),
        [](const Value& a, const Value& b) { return a["created"].intValue() < b["created"].intValue(); });
    for (auto& mesh : out) {
        mesh.remove("kind");
        mesh.remove("created");
        mesh.remove("held");
        mesh.remove("sources");
    }
    return out;
}

bool CloudMeshCalls::seesMesh(const CloudHomeStore& homes, const Value& mesh, const std::string& uid)
{
    std::int64_t homeId = mesh["ownerId"].intValue();
    if (homes.roleOf(homeId, uid) == Role::None)
        return false;
    if (!homes.isCustomMember(homeId, uid))
        return true;
    for (const auto& device : homes.devicesSeenIn(homeId, uid))
        if (partOfMesh(homes.deviceExtras(device.devId), mesh["meshId"].stringValue()))
            return true;
    return false;
}

void CloudMeshCalls::registerInto(LocalCloud& cloud)
{
    CloudMeshNodeCalls::registerInto(cloud);

    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.create", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return createMesh(call, homes, false);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.sig.mesh.create", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return createMesh(call, homes, true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto mesh = visibleMesh(call, homes);
        if (!mesh)
            return meshNotFound();
        if (homes.roleOf((*mesh)["ownerId"].intValue(), cloudUidOf(call)) < Role::Admin)
            return cloudManagersOnly();
        std::string name = call.params["name"].stringValue();
        if (name.empty())
            return cloudParamError("a mesh needs a name");
        mesh->set("name", name);
        if (auto status = call.cloud.store().putDocument(kMeshKind, (*mesh)["meshId"].stringValue(), *mesh); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.mesh.relation.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto mesh = visibleMesh(call, homes);
        if (!mesh)
            return meshNotFound();
        std::string meshId = (*mesh)["meshId"].stringValue();
        std::vector<CloudDevice> gateways, nodes;
        for (const auto& device : homes.devicesSeenIn((*mesh)["ownerId"].intValue(), cloudUidOf(call))) {
            Value extras = homes.deviceExtras(device.devId);
            if (extras["meshGatewayOf"].stringValue() == meshId)
                gateways.push_back(device);
            else if (extras["meshId"].stringValue() == meshId && !extras["nodeId"].stringValue().empty())
                nodes.push_back(device);
        }
        Value relations = Value::dict();
        for (const auto& gateway : gateways) {
            Value seen = Value::array();
            for (const auto& node : nodes)
                seen.append(Value::dict({ { "nodeId", homes.deviceExtras(node.devId)["nodeId"].stringValue() },
                    { "devId", node.devId }, { "isOnline", gateway.online && node.online } }));
            relations.set(gateway.devId, seen);
        }
        return CloudReply::ok(relations);
    });
}
