#include "sdk/device/Service/JVHomeCacheArchive.h"

#include <mutex>
#include <set>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKFile.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

constexpr const char* kDomain = "JVHomeCacheArchive";

// What a device keeps to itself; a product entry carrying one of these
// never hands it to the device it is joined with.
const std::set<std::string, std::less<>> kDeviceSecretKeys { "localKey", "devKey", "secKey", "sessionKey" };

std::vector<std::shared_ptr<JarvoSmartHomeModel>> homesOf(const Value& list)
{
    std::vector<std::shared_ptr<JarvoSmartHomeModel>> out;
    for (const Value& item : list.arrayValue())
        if (auto home = JarvoSmartHomeModel::fromJSON(item))
            out.push_back(home);
    return out;
}

std::vector<std::shared_ptr<JarvoSmartGroupModel>> groupsOf(const Value& list)
{
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> out;
    for (const Value& item : list.arrayValue())
        if (auto group = JarvoSmartGroupModel::fromJSON(item))
            out.push_back(group);
    return out;
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devicesOf(const Value& list)
{
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> out;
    JarvoSmartSchemaModel::Memo schemas;
    for (const Value& item : list.arrayValue())
        if (auto device = JarvoSmartDeviceModel::fromJSON(item, &schemas); device && !device->devId().empty())
            out.push_back(device);
    return out;
}

void addProductId(std::vector<std::string>& ids, const std::string& id)
{
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// One home's batch answer, result by result.
void replayHome(JVHomeCacheService& cache, std::int64_t homeId, const Value& results,
    JVReportedDps::Mark askedAt = JVReportedDps::kLatest)
{
    Value merge = Value::dict();
    std::vector<std::string> groupProductIds;
    Value products = Value::array();
    for (const Value& result : results.arrayValue()) {
        if (!result.isDictionary() || !jvsdk_toBool(result["success"]))
            continue;
        std::string api = result["a"].stringValue();
        const Value& body = result["result"];
        if (api == "jarvo.m.location.get") {
            cache.updateHomeInfo(JarvoSmartHomeModel::fromJSON(body));
            if (body.isDictionary() && body.contains("rooms")) {
                std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms;
                for (const Value& r : body["rooms"].arrayValue())
                    if (auto room = JarvoSmartRoomModel::fromJSON(r))
                        rooms.push_back(room);
                cache.updateRoomList(std::move(rooms), homeId);
            }
        } else if (api == "jarvo.m.my.group.device.group.list") {
            auto groups = groupsOf(body);
            for (const auto& g : groups)
                addProductId(groupProductIds, g->productId());
            cache.updateGroupList(std::move(groups), homeId);
        } else if (api == "jarvo.m.my.group.device.list") {
            merge.set("devices", body);
        } else if (api == "jarvo.m.my.rule.device.list") {
            merge.set("ruleDevices", body);
        } else if (api == "jarvo.m.device.ref.info.my.list") {
            merge.set("products", body);
            products = body;
            Value joined = JVHomeCacheArchive::joinDevicesWithProducts(
                JVHomeCacheArchive::deviceDictsMergeRuleDevicesToDevices(merge), products);
            auto devices = devicesOf(joined);
            for (const auto& d : devices) {
                if (d->deviceType() != 6 && d->deviceType() != 12)
                    continue;
                if (auto cached = cache.getDeviceInfoWithDevId(d->devId()))
                    d->setIsMeshBleOnline(cached->isMeshBleOnline());
            }
            cache.updateDeviceList(std::move(devices), homeId, askedAt);
        } else if (api == "jarvo.m.my.group.device.relation.list") {
            cache.updateRelations(body, homeId);
        } else if (api == "jarvo.m.my.group.device.sort.list") {
            cache.updateDeviceOrGroupOrder(body, homeId);
        } else if (api == "jarvo.m.my.shared.device.list") {
            Value joined = JVHomeCacheArchive::joinDevicesWithProducts(body, products);
            Value shared = Value::array();
            for (Value device : joined.arrayValue()) {
                device.set("isShare", true);
                shared.append(std::move(device));
            }
            cache.updateSharedDeviceList(devicesOf(shared), askedAt);
        } else if (api == "jarvo.m.my.shared.device.group.list") {
            auto groups = groupsOf(body);
            for (const auto& g : groups)
                addProductId(groupProductIds, g->productId());
            cache.updateSharedGroupList(std::move(groups));
            if (!groupProductIds.empty()) {
                Value wanted = Value::array();
                for (const Value& p : products.arrayValue())
                    if (std::find(groupProductIds.begin(), groupProductIds.end(), p["id"].stringValue())
                        != groupProductIds.end())
                        wanted.append(p);
                cache.updateGroupProductList(wanted);
            }
        } else if (api == "jarvo.m.my.group.mesh.list") {
            if (!body.isDictionary()) {
                // One bad result costs only itself.
                JV_DEVICE_LOG_WARN("home cache replay: mesh list is not a dictionary, skipped");
                continue;
            }
            for (const char* kind : { "mesh", "sigmesh" }) {
                const Value& list = body[kind];
                if (list.arrayValue().empty())
                    continue;
                if (auto mesh = JarvoSmartBleMeshModel::fromJSON(list[0])) {
                    mesh->setHomeId(homeId);
                    cache.updateMeshModel(mesh);
                }
            }
        }
    }
}

// One lock for every file operation, so a late write and a logout's
// removal never interleave. Trivially destructible: a worker still running
// at exit never meets a destroyed lock.
std::mutex g_archiveLock;

std::optional<Value> openedArchive(const Bytes& sealed, const Bytes& key)
{
    if (key.empty())
        return std::nullopt;
    auto opened = jvsdk_aes256DecryptWithKeyData(sealed, key);
    if (!opened)
        return std::nullopt;
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(opened->data()), opened->size()));
    if (!parsed)
        return std::nullopt;
    return *parsed;
}

} // namespace

void JVHomeCacheArchive::applyHomeDetail(JVHomeCacheService& cache, std::int64_t homeId, const Value& results,
    JVReportedDps::Mark askedAt)
{
    replayHome(cache, homeId, results, askedAt);
}

std::string JVHomeCacheArchive::accountFolder(const std::string& account)
{
    // A digest, so the folder names no account.
    return std::string(kFolder) + "/" + jvsdk_sha256String(bytesFromString("kalvor.home.archive/" + account)).substr(0, 24);
}

std::optional<std::string> JVHomeCacheArchive::pathFor(const std::string& relative)
{
    return JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(relative);
}

Status JVHomeCacheArchive::write(const std::string& relative, const Value& root)
{
    auto path = pathFor(relative);
    auto folder = pathFor(relative.substr(0, relative.rfind('/')));
    if (!path || !folder)
        return std::unexpected(NSError(kDomain, 1, "no documents folder"));
    Bytes key = JVDeviceUtils::getDeviceCacheLocalKey();
    if (key.empty())
        return std::unexpected(NSError(kDomain, 2, "no archive key"));
    JVSDKFile::sharedInstance().jvsdk_mkdirAtPath(*folder);
    std::string json = root.toJSON();
    auto sealed = jvsdk_aes256EncryptWithKeyData(Bytes(json.begin(), json.end()), key);
    if (!sealed)
        return std::unexpected(NSError(kDomain, 2, "the archive cannot be encrypted"));
    return NSFileManager::writeAtomically(*path, *sealed);
}

std::optional<Value> JVHomeCacheArchive::read(const std::string& relative)
{
    auto path = pathFor(relative);
    if (!path)
        return std::nullopt;
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!bytes)
        return std::nullopt;
    if (auto value = openedArchive(*bytes, JVDeviceUtils::getDeviceCacheLocalKey()))
        return value;
    auto value = openedArchive(*bytes, JVDeviceUtils::legacyDeviceCacheLocalKey());
    if (!value)
        return std::nullopt;
    // Sealed by an earlier version: read this once, never again.
    if (auto status = write(relative, *value); !status) {
        JV_DEVICE_LOG_WARN("home archive not moved to the installation's key: " + status.error().message());
        JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*path);
    }
    return value;
}

Status JVHomeCacheArchive::writeHomeList(const JVSessionTag& tag, const Value& answer)
{
    std::lock_guard guard(g_archiveLock);
    if (!tag.isCurrent())
        return std::unexpected(NSError(kDomain, 3, "the session that loaded the home list has ended"));
    return write(accountFolder(tag.account()) + "/" + kHomeListFile, answer);
}

Status JVHomeCacheArchive::writeHomeDetail(const JVSessionTag& tag, std::int64_t homeId, const Value& batchResults)
{
    std::lock_guard guard(g_archiveLock);
    if (!tag.isCurrent())
        return std::unexpected(NSError(kDomain, 3, "the session that loaded the home has ended"));
    return write(accountFolder(tag.account()) + "/" + kHomeDetailFile,
        Value::dict({ { std::to_string(homeId), batchResults.toJSON() } }));
}

std::optional<Value> JVHomeCacheArchive::readHomeList(const std::string& account)
{
    if (account.empty())
        return std::nullopt;
    std::lock_guard guard(g_archiveLock);
    return read(accountFolder(account) + "/" + kHomeListFile);
}

std::optional<Value> JVHomeCacheArchive::readHomeDetail(const std::string& account)
{
    if (account.empty())
        return std::nullopt;
    std::lock_guard guard(g_archiveLock);
    return read(accountFolder(account) + "/" + kHomeDetailFile);
}

bool JVHomeCacheArchive::removeDetailOfHome(const std::string& account, std::int64_t homeId)
{
    if (account.empty())
        return false;
    std::lock_guard guard(g_archiveLock);
    std::string relative = accountFolder(account) + "/" + kHomeDetailFile;
    auto detail = read(relative);
    if (!detail || !detail->contains(std::to_string(homeId)))
        return false;
    auto path = pathFor(relative);
    return path && JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*path);
}

void JVHomeCacheArchive::removeAll()
{
    std::lock_guard guard(g_archiveLock);
    if (auto folder = pathFor(kFolder))
        JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*folder);
}

void JVHomeCacheArchive::adoptLegacyArchives(const std::string& account, bool sessionWasKept)
{
    std::lock_guard guard(g_archiveLock);
    for (const char* name : { kHomeListFile, kHomeDetailFile }) {
        auto legacy = pathFor(std::string(kFolder) + "/" + name);
        if (!legacy || !JVSDKFile::sharedInstance().jvsdk_fileExistsAtPath(*legacy))
            continue;
        if (sessionWasKept && !account.empty()) {
            auto bytes = NSFileManager::defaultManager()->contentsAtPath(*legacy);
            auto value = bytes ? openedArchive(*bytes, JVDeviceUtils::legacyDeviceCacheLocalKey()) : std::nullopt;
            if (value) {
                if (auto status = write(accountFolder(account) + "/" + name, *value); !status)
                    JV_DEVICE_LOG_WARN("earlier home archive not moved: " + status.error().message());
            }
        }
        JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*legacy);
    }
}

void JVHomeCacheArchive::replayInto(JVHomeCacheService& cache, const JVSessionTag& tag, bool sessionWasKept)
{
    adoptLegacyArchives(tag.account(), sessionWasKept);
    if (!tag.isSignedIn())
        return;
    if (auto list = readHomeList(tag.account()); list && list->isArray() && !list->arrayValue().empty())
        cache.updateHomesList(homesOf(*list));
    auto detail = readHomeDetail(tag.account());
    if (!detail)
        return;
    for (const auto& [homeKey, text] : detail->dictionaryValue()) {
        auto results = Value::fromJSON(text.stringValue());
        if (!results || !results->isArray())
            continue;
        replayHome(cache, jvsdk_toInt(Value(homeKey)), *results);
    }
}

Value JVHomeCacheArchive::deviceDictsMergeRuleDevicesToDevices(const Value& merge)
{
    const Value& devices = merge["devices"];
    const Value& rules = merge["ruleDevices"];
    if (!rules.isArray() || rules.arrayValue().empty())
        return devices;
    std::set<std::string> known;
    for (const Value& d : devices.arrayValue())
        known.insert(d["devId"].stringValue());
    Value out = Value::array();
    for (const Value& r : rules.arrayValue())
        if (!known.contains(r["devId"].stringValue()))
            out.append(r);
    for (const Value& d : devices.arrayValue())
        out.append(d);
    return out;
}

Value JVHomeCacheArchive::joinDevicesWithProducts(const Value& devices, const Value& products)
{
    Value out = Value::array();
    for (const Value& device : devices.arrayValue()) {
        std::string productId = device["productId"].stringValue();
        for (const Value& product : products.arrayValue()) {
            if (product["id"].stringValue() != productId)
                continue;
            Value joined = product;
            for (const auto& secret : kDeviceSecretKeys)
                joined.remove(secret);
            for (const auto& [k, v] : device.dictionaryValue())
                joined.set(k, v);
            out.append(std::move(joined));
        }
    }
    return out;
}
