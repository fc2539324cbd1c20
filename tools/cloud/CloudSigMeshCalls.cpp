#include "tools/cloud/CloudSigMeshCalls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kMeshKind = "mesh-network";
constexpr const char* kAddressKind = "sigmesh-addresses";

std::mutex& allocationLock()
{
    static std::mutex lock;
    return lock;
}

// The SIG mesh named by "meshId" when the caller sees it.
std::optional<Value> sigMeshOf(CloudCallContext& call, CloudHomeStore& homes)
{
    auto mesh = call.cloud.store().document(kMeshKind, call.params["meshId"].stringValue());
    if (!mesh || (*mesh)["kind"].stringValue() != "sigmesh" || !CloudMeshCalls::seesMesh(homes, *mesh, cloudUidOf(call)))
        return std::nullopt;
    return mesh;
}

CloudReply noSuchMesh() { return CloudReply::error("NOT_EXISTS", "no such SIG mesh"); }

Value addressBook(CloudStore& store, const std::string& meshId)
{
    Value book = store.document(kAddressKind, meshId).value_or(Value::dict());
    if (!book["next"].isNumber())
        book.set("next", CloudSigMeshCalls::kFirstAddress);
    if (!book["nodes"].isArray())
        book.set("nodes", Value::array());
    if (!book["sources"].isDictionary())
        book.set("sources", Value::dict());
    if (!book["joined"].isDictionary())
        book.set("joined", Value::dict());
    return book;
}

// `count` fresh addresses; nullopt when the mesh has run out.
std::optional<std::vector<std::int64_t>> take(Value& book, int count)
{
    std::int64_t next = book["next"].intValue();
    if (next + std::int64_t(count - 1) * CloudSigMeshCalls::kBlock > CloudSigMeshCalls::kLastAddress)
        return std::nullopt;
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i, next += CloudSigMeshCalls::kBlock)
        out.push_back(next);
    book.set("next", next);
    return out;
}

CloudReply allocateNodes(CloudCallContext& call, CloudHomeStore& homes, int count, bool batch)
{
    auto mesh = sigMeshOf(call, homes);
    if (!mesh)
        return noSuchMesh();
    std::string meshId = (*mesh)["meshId"].stringValue();
    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, meshId);
    auto taken = take(book, count);
    if (!taken)
        return CloudReply::error("MESH_ADDRESS_EXHAUSTED", "the mesh has no free addresses");
    Value nodes = book["nodes"];
    for (std::int64_t a : *taken)
        nodes.append(a);
    book.set("nodes", nodes);
    if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
        return cloudStoreFailed(status.error());
    if (!batch)
        return CloudReply::ok(taken->front());
    Value list = Value::array();
    for (std::int64_t a : *taken)
        list.append(a);
    return CloudReply::ok(list);
}

bool isHex(const std::string& text, std::size_t digits)
{
    return text.size() == digits
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

CloudReply join(CloudCallContext& call, CloudHomeStore& homes)
{
    std::int64_t homeId = call.common["gid"].intValue();
    if (homes.roleOf(homeId, cloudUidOf(call)) == CloudHomeStore::Role::None)
        return CloudReply::error("NOT_EXISTS", "no such home");
    auto mesh = sigMeshOf(call, homes);
    if (!mesh || (*mesh)["ownerId"].intValue() != homeId)
        return noSuchMesh();
    const Value& p = call.params;
    std::string uuid = p["uuid"].stringValue();
    std::string nodeId = p["nodeId"].stringValue();
    std::string devKey = p["devKey"].stringValue();
    std::string productKey = p["productKey"].stringValue();
    for (char& c : nodeId)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (uuid.empty() || uuid.size() > 64 || !isHex(nodeId, 4) || productKey.empty())
        return cloudParamError("a node needs a uuid, a 4-digit node id and a product");
    if (!devKey.empty() && !isHex(devKey, 32))
        return cloudParamError("a device key is 32 hex digits");
    std::string meshId = (*mesh)["meshId"].stringValue();
    std::int64_t address = std::stoll(nodeId, nullptr, 16);

    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, meshId);
    bool handedOut = false;
    for (const Value& a : book["nodes"].arrayValue())
        handedOut = handedOut || a.intValue() == address;
    if (!handedOut)
        return CloudReply::error("MESH_ADDRESS_INVALID", "the address was not handed out for a node of this mesh");
    Value joined = book["joined"];
    if (joined[nodeId].isString() && joined[nodeId].stringValue() != uuid)
        return CloudReply::error("MESH_ADDRESS_TAKEN", "another node has this address");
    for (const auto& [address, joinedUuid] : joined.dictionaryValue())
        if (joinedUuid.stringValue() == uuid && address != nodeId)
            return CloudReply::error("MESH_NODE_JOINED", "the node is registered at another address");
    std::string devId = "sig" + meshId.substr(meshId.size() > 4 ? meshId.size() - 4 : 0) + nodeId;
    if (auto existing = store.device(devId); existing && joined[nodeId].stringValue() == uuid)
        return CloudReply::ok(Value::dict({ { "devId", devId } }));
    auto product = homes.product(productKey);
    CloudDevice device;
    device.devId = devId;
    device.homeId = homeId;
    device.productId = productKey;
    device.name = product && (*product)["name"].isString() ? (*product)["name"].stringValue() : "Mesh light";
    device.online = true;
    if (auto status = store.putDevice(device); !status)
        return cloudStoreFailed(status.error());
    Value options = p["options"].isDictionary() ? p["options"] : Value::dict();
    // Reachable over the mesh without a gateway, as the seeded nodes are:
    // the app reads a SIG node whose parent is its mesh as offline otherwise.
    Value extras = Value::dict({ { "meshId", meshId }, { "parentId", meshId }, { "nodeId", nodeId }, { "deviceType", 12 },
        { "capability", 1 << 15 }, { "attribute", CloudSigMeshCalls::kReachableAttribute }, { "uuid", uuid },
        { "mac", p["mac"].stringValue() }, { "ver", p["ver"].stringValue() }, { "isFK", options["isFK"].boolValue() } });
    if (!devKey.empty())
        extras.set("devKey", devKey);
    if (auto status = homes.putDeviceExtras(devId, extras); !status)
        return cloudStoreFailed(status.error());
    joined.set(nodeId, uuid);
    book.set("joined", joined);
    if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(Value::dict({ { "devId", devId } }));
}

} // namespace

void CloudSigMeshCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.node.alloc", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (call.params["type"].intValue() != 1)
            return cloudParamError("a SIG mesh node address is type 1");
        return allocateNodes(call, homes, 1, false);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.sig.mesh.node.alloc.batch", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::int64_t count = call.params["num"].intValue();
        if (count < 1 || count > kMostPerBatch)
            return cloudParamError("a batch is 1 to 5 addresses");
        return allocateNodes(call, homes, int(count), true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sig.mesh.source.id.alloc", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto mesh = sigMeshOf(call, homes);
        if (!mesh)
            return noSuchMesh();
        std::string meshId = (*mesh)["meshId"].stringValue();
        std::lock_guard guard(allocationLock());
        CloudStore& store = call.cloud.store();
        Value book = addressBook(store, meshId);
        Value sources = book["sources"];
        const std::string& uid = cloudUidOf(call);
        if (sources[uid].isNumber())
            return CloudReply::ok(sources[uid].intValue());
        auto taken = take(book, 1);
        if (!taken)
            return CloudReply::error("MESH_ADDRESS_EXHAUSTED", "the mesh has no free addresses");
        sources.set(uid, taken->front());
        book.set("sources", sources);
        if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(taken->front());
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.join", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return join(call, homes);
    });
}
