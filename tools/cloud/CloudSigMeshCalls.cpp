#include "tools/cloud/CloudSigMeshCalls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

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

std::string hex4(std::int64_t address)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(address));
    return text;
}

// A source holder is "<uid>" or "<uid>/<install>".
std::string holderAccount(const std::string& holder) { return holder.substr(0, holder.find('/')); }

// The mesh's address book. The source addresses of accounts that no longer
// see the mesh (they left the home) are retired: the departed install may
// still send under them, and a rejoining member's must never be another's.
Value addressBook(CloudStore& store, CloudHomeStore& homes, const Value& mesh)
{
    Value book = store.document(kAddressKind, mesh["meshId"].stringValue()).value_or(Value::dict());
    for (const char* part : { "held", "sources", "sourceTimes", "retired", "sequenceTops" })
        if (!book[part].isDictionary())
            book.set(part, Value::dict());
    Value sources = Value::dict(), times = Value::dict(), retired = book["retired"];
    for (const auto& [holder, address] : book["sources"].dictionaryValue())
        if (CloudMeshCalls::seesMesh(homes, mesh, holderAccount(holder))) {
            sources.set(holder, address);
            times.set(holder, book["sourceTimes"][holder].isNumber() ? book["sourceTimes"][holder] : Value(0));
        } else {
            retired.set(hex4(address.intValue()), holderAccount(holder));
        }
    book.set("sources", sources);
    book.set("sourceTimes", times);
    book.set("retired", retired);
    return book;
}

// Addresses `account` has given back for good in the mesh.
int retiredBy(const Value& book, const std::string& account)
{
    int given = 0;
    for (const auto& [address, by] : book["retired"].dictionaryValue())
        given += by.stringValue() == account;
    return given;
}

// Takes `holder`'s source address out of use for good.
void retireSource(Value& book, const std::string& holder)
{
    Value sources = book["sources"], times = book["sourceTimes"], retired = book["retired"];
    retired.set(hex4(sources[holder].intValue()), holderAccount(holder));
    sources.remove(holder);
    times.remove(holder);
    book.set("sources", sources);
    book.set("sourceTimes", times);
    book.set("retired", retired);
}

// Room for one more source of `account`: its oldest past the cap are
// retired, since their installs may still send under them. False when the
// account has given back all it may.
bool makeRoomForSource(Value& book, const std::string& account)
{
    for (;;) {
        std::string oldest;
        double oldestTime = 0;
        int held = 0;
        for (const auto& [holder, address] : book["sources"].dictionaryValue()) {
            if (holderAccount(holder) != account)
                continue;
            ++held;
            double at = book["sourceTimes"][holder].doubleValue();
            if (oldest.empty() || at < oldestTime)
                oldest = holder, oldestTime = at;
        }
        if (held < CloudSigMeshCalls::kSourcesPerAccount)
            return true;
        if (retiredBy(book, account) >= CloudSigMeshCalls::kRetiredPerAccount)
            return false;
        retireSource(book, oldest);
    }
}

// The mesh's nodes: address (4 hex digits) to the node's record.
std::map<std::string, CloudDevice> nodesOf(CloudStore& store, CloudHomeStore& homes, const Value& mesh)
{
    std::map<std::string, CloudDevice> nodes;
    for (const auto& device : store.devices(mesh["ownerId"].intValue())) {
        Value extras = homes.deviceExtras(device.devId);
        if (extras["meshId"].stringValue() == mesh["meshId"].stringValue() && !extras["nodeId"].stringValue().empty()) {
            std::string nodeId = extras["nodeId"].stringValue();
            for (char& c : nodeId)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            nodes[nodeId] = device;
        }
    }
    return nodes;
}

// Addresses in use: a node's, a phone's, or one handed out for a pairing
// that has not yet ended. A failed pairing's address comes back once its
// hold ends; a removed node's at once.
std::set<std::int64_t> takenIn(CloudStore& store, CloudHomeStore& homes, const Value& mesh, const Value& book, double now)
{
    std::set<std::int64_t> taken;
    for (const auto& [nodeId, device] : nodesOf(store, homes, mesh))
        taken.insert(std::stoll(nodeId, nullptr, 16) & ~std::int64_t(CloudSigMeshCalls::kBlock - 1));
    for (const auto& [who, address] : book["sources"].dictionaryValue())
        taken.insert(address.intValue());
    // Given back with their SEQs spent: never again.
    for (const auto& [address, account] : book["retired"].dictionaryValue())
        taken.insert(std::stoll(address, nullptr, 16));
    for (const auto& [address, until] : book["held"].dictionaryValue())
        if (until.doubleValue() > now)
            taken.insert(std::stoll(address, nullptr, 16));
    return taken;
}

// `count` free addresses, lowest first; nullopt when the mesh has too few.
std::optional<std::vector<std::int64_t>> take(const std::set<std::int64_t>& taken, int count)
{
    std::vector<std::int64_t> out;
    for (std::int64_t a = CloudSigMeshCalls::kFirstAddress; a <= CloudSigMeshCalls::kLastAddress && int(out.size()) < count;
         a += CloudSigMeshCalls::kBlock)
        if (!taken.contains(a))
            out.push_back(a);
    if (int(out.size()) < count)
        return std::nullopt;
    return out;
}

// Spending a mesh's addresses is pairing: only the home's administrators may.
std::optional<CloudReply> refusedUnlessAdmin(CloudCallContext& call, CloudHomeStore& homes, const Value& mesh)
{
    if (homes.roleOf(mesh["ownerId"].intValue(), cloudUidOf(call)) < CloudHomeStore::Role::Admin)
        return cloudManagersOnly();
    return std::nullopt;
}

CloudReply allocateNodes(CloudCallContext& call, CloudHomeStore& homes, int count, bool batch)
{
    auto mesh = sigMeshOf(call, homes);
    if (!mesh)
        return noSuchMesh();
    if (auto refusal = refusedUnlessAdmin(call, homes, *mesh))
        return *refusal;
    std::string meshId = (*mesh)["meshId"].stringValue();
    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, homes, *mesh);
    auto taken = take(takenIn(store, homes, *mesh, book, call.now), count);
    if (!taken)
        return CloudReply::error("MESH_ADDRESS_EXHAUSTED", "the mesh has no free addresses");
    Value held = Value::dict();
    for (const auto& [address, until] : book["held"].dictionaryValue())
        if (until.doubleValue() > call.now)
            held.set(address, until);
    for (std::int64_t a : *taken)
        held.set(hex4(a), call.now + CloudSigMeshCalls::kHoldSeconds);
    book.set("held", held);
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
    if (auto refusal = refusedUnlessAdmin(call, homes, *mesh))
        return *refusal;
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

    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, homes, *mesh);
    auto nodes = nodesOf(store, homes, *mesh);
    for (const auto& [address, device] : nodes)
        if (homes.deviceExtras(device.devId)["uuid"].stringValue() == uuid) {
            if (address != nodeId)
                return CloudReply::error("MESH_NODE_JOINED", "the node is registered at another address");
            return CloudReply::ok(Value::dict({ { "devId", device.devId } }));
        }
    if (nodes.contains(nodeId))
        return CloudReply::error("MESH_ADDRESS_TAKEN", "another node has this address");
    Value held = book["held"];
    if (!held[nodeId].isNumber() || held[nodeId].doubleValue() <= call.now)
        return CloudReply::error("MESH_ADDRESS_INVALID", "the address was not handed out for a node of this mesh");
    std::string devId = "sig" + meshId.substr(meshId.size() > 4 ? meshId.size() - 4 : 0) + nodeId;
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
    // No reachable attribute: a node whose parent is its mesh is reached
    // only through the phone's proxy, so the app reads it online while it
    // hears the node and offline when the radio or the proxy goes.
    Value extras = Value::dict({ { "meshId", meshId }, { "parentId", meshId }, { "nodeId", nodeId }, { "deviceType", 12 },
        { "capability", 1 << 15 }, { "uuid", uuid },
        { "mac", p["mac"].stringValue() }, { "ver", p["ver"].stringValue() }, { "isFK", options["isFK"].boolValue() } });
    for (const char* key : { "vendorId", "companyId" })
        if (options[key].isString())
            extras.set(key, options[key]);
    if (!devKey.empty())
        extras.set("devKey", devKey);
    if (auto status = homes.putDeviceExtras(devId, extras); !status)
        return cloudStoreFailed(status.error());
    held.remove(nodeId);
    book.set("held", held);
    if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(Value::dict({ { "devId", devId } }));
}

// Each install of the app sends under its own address: one account's phone
// and tablet keep separate sequence counters, so one address for both would
// get the lower counter's messages dropped by the nodes as replays.
std::string sourceHolder(CloudCallContext& call)
{
    std::string install = call.common["deviceId"].stringValue();
    return install.empty() ? cloudUidOf(call) : cloudUidOf(call) + "/" + install;
}


constexpr const char* kRenewLimit = "MESH_SOURCE_RENEW_LIMIT";

CloudReply sourceAddress(CloudCallContext& call, CloudHomeStore& homes)
{
    auto mesh = sigMeshOf(call, homes);
    if (!mesh)
        return noSuchMesh();
    std::string meshId = (*mesh)["meshId"].stringValue();
    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, homes, *mesh);
    const std::string holder = sourceHolder(call);
    const std::string account = cloudUidOf(call);
    if (book["sources"][holder].isNumber() && call.params["renew"].boolValue()) {
        // The install lost the counter it sent under this address.
        if (retiredBy(book, account) >= CloudSigMeshCalls::kRetiredPerAccount)
            return CloudReply::error(kRenewLimit, "the account gave back too many source addresses");
        retireSource(book, holder);
    }
    if (book["sources"][holder].isNumber()) {
        // Left in the book: a departed account's addresses, now retired.
        if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(book["sources"][holder].intValue());
    }
    // An install id is the client's to choose: one account cannot spend
    // the mesh's addresses by making them up.
    if (!makeRoomForSource(book, account))
        return CloudReply::error(kRenewLimit, "the account gave back too many source addresses");
    auto taken = take(takenIn(store, homes, *mesh, book, call.now), 1);
    if (!taken)
        return CloudReply::error("MESH_ADDRESS_EXHAUSTED", "the mesh has no free addresses");
    Value sources = book["sources"];
    sources.set(holder, taken->front());
    book.set("sources", sources);
    Value times = book["sourceTimes"];
    times.set(holder, call.now);
    book.set("sourceTimes", times);
    if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(taken->front());
}

// A block of SEQs for the install's own address, above every block handed
// out under that address before: the top is kept before the answer goes,
// so a counter brought back from a copy, or a second app sharing one,
// never sends a SEQ sent before.
CloudReply sequenceBlock(CloudCallContext& call, CloudHomeStore& homes)
{
    auto mesh = sigMeshOf(call, homes);
    if (!mesh)
        return noSuchMesh();
    const Value& p = call.params;
    std::int64_t address = p["address"].intValue();
    std::int64_t from = p["from"].intValue();
    std::int64_t count = p["num"].intValue();
    if (!p["address"].isNumber() || !p["from"].isNumber() || !p["num"].isNumber() || from < 1
        || from > CloudSigMeshCalls::kLastSequence || count < 1 || count > CloudSigMeshCalls::kMostSequencesPerBlock)
        return cloudParamError("a block names the source address, the first SEQ wanted and 1 to 65536 SEQs");
    std::string meshId = (*mesh)["meshId"].stringValue();
    std::lock_guard guard(allocationLock());
    CloudStore& store = call.cloud.store();
    Value book = addressBook(store, homes, *mesh);
    const std::string holder = sourceHolder(call);
    if (!book["sources"][holder].isNumber() || book["sources"][holder].intValue() != address)
        return CloudReply::error("MESH_SOURCE_NOT_HELD", "the install holds no such source address in the mesh");
    Value tops = book["sequenceTops"];
    std::int64_t first = std::max(from, tops[hex4(address)].intValue());
    if (count > CloudSigMeshCalls::kLastSequence + 1 - first)
        return CloudReply::error("MESH_SEQUENCE_EXHAUSTED", "the source address has no SEQs left");
    tops.set(hex4(address), first + count);
    book.set("sequenceTops", tops);
    if (auto status = store.putDocument(kAddressKind, meshId, book); !status)
        return cloudStoreFailed(status.error());
    return CloudReply::ok(Value::dict({ { "first", first }, { "top", first + count } }));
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
        return sourceAddress(call, homes);
    });

    registerHomeStoreApi(cloud, "jarvo.m.sig.mesh.source.seq.reserve", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return sequenceBlock(call, homes);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.ble.mesh.join", { "3.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return join(call, homes);
    });
}
