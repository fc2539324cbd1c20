#include "sdk/device/Service/JVHomeCacheArchive.h"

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
    for (const Value& item : list.arrayValue())
        if (auto device = JarvoSmartDeviceModel::fromJSON(item); device && !device->devId().empty())
            out.push_back(device);
    return out;
}

void addProductId(std::vector<std::string>& ids, const std::string& id)
{
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// One home's batch answer, result by result.
void replayHome(JVHomeCacheService& cache, std::int64_t homeId, const Value& results)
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
            cache.updateDeviceList(std::move(devices), homeId);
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
            cache.updateSharedDeviceList(devicesOf(shared));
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

} // namespace

void JVHomeCacheArchive::applyHomeDetail(JVHomeCacheService& cache, std::int64_t homeId, const Value& results)
{
    replayHome(cache, homeId, results);
}

std::optional<std::string> JVHomeCacheArchive::pathFor(const char* name)
{
    return JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(name);
}

Status JVHomeCacheArchive::write(const char* name, const Value& root)
{
    auto path = pathFor(name);
    auto folder = pathFor(kFolder);
    if (!path || !folder)
        return std::unexpected(NSError(kDomain, 1, "no documents folder"));
    JVSDKFile::sharedInstance().jvsdk_mkdirAtPath(*folder);
    std::string json = root.toJSON();
    auto sealed = jvsdk_aes256EncryptWithKeyData(Bytes(json.begin(), json.end()), JVDeviceUtils::getDeviceCacheLocalKey());
    if (!sealed)
        return std::unexpected(NSError(kDomain, 2, "the archive cannot be encrypted"));
    return NSFileManager::writeAtomically(*path, *sealed);
}

std::optional<Value> JVHomeCacheArchive::read(const char* name)
{
    auto path = pathFor(name);
    if (!path)
        return std::nullopt;
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!bytes)
        return std::nullopt;
    auto opened = jvsdk_aes256DecryptWithKeyData(*bytes, JVDeviceUtils::getDeviceCacheLocalKey());
    if (!opened)
        return std::nullopt;
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(opened->data()), opened->size()));
    if (!parsed)
        return std::nullopt;
    return *parsed;
}

Status JVHomeCacheArchive::writeHomeList(const Value& answer)
{
    return write(kHomeListFile, answer);
}

Status JVHomeCacheArchive::writeHomeDetail(std::int64_t homeId, const Value& batchResults)
{
    return write(kHomeDetailFile, Value::dict({ { std::to_string(homeId), batchResults.toJSON() } }));
}

std::optional<Value> JVHomeCacheArchive::readHomeList()
{
    return read(kHomeListFile);
}

std::optional<Value> JVHomeCacheArchive::readHomeDetail()
{
    return read(kHomeDetailFile);
}

bool JVHomeCacheArchive::removeDetailOfHome(std::int64_t homeId)
{
    auto detail = readHomeDetail();
    if (!detail || !detail->contains(std::to_string(homeId)))
        return false;
    auto path = pathFor(kHomeDetailFile);
    return path && JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*path);
}

void JVHomeCacheArchive::removeAll()
{
    if (auto folder = pathFor(kFolder))
        JVSDKFile::sharedInstance().jvsdk_delFileAtPath(*folder);
}

void JVHomeCacheArchive::replayInto(JVHomeCacheService& cache)
{
    if (auto list = readHomeList(); list && list->isArray() && !list->arrayValue().empty())
        cache.updateHomesList(homesOf(*list));
    auto detail = readHomeDetail();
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
