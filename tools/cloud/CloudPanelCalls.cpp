/*
 * Answers the app's calls about panels and the devices behind them: bundle descriptors, language
 * packs, datapoint history, properties and device records. Panel data is held in memory per
 * LocalCloud behind one mutex, while accounts, homes, devices and the bundle archives live in the
 * cloud's store. Handlers that serve a device or product first check through the store that the
 * account may have it, and only then lock and read the panel data. Registration must come before
 * products, bundles or history are added, since it starts the cloud with empty state. An upgrade
 * call succeeds only when both the product and its bundle have been put.
 */
#include "tools/cloud/CloudPanelCalls.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelArchive.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

struct DpRecord {
    std::int64_t timeMs { 0 };
    Value value;
};

// All that one LocalCloud holds in memory here. Read and change it only with stateLock() held.
struct PanelState {
    std::map<std::string, CloudPanelProduct> products;
    // "<uiId>_<uiType>" -> descriptor of the latest hosted bundle.
    std::map<std::string, Value> bundles;
    // "<devId>|<bizType>" -> {code: value}.
    std::map<std::string, Value> properties;
    // "<devId>|<dpId>" -> records in time order.
    std::map<std::string, std::vector<DpRecord>> history;
    // receivedAt is on the same clock as the "now" handed to keepLogReport, which compares the two
    // to drop old reports.
    struct LogReport {
        double receivedAt { 0 };
        Value data;
    };
    std::vector<LogReport> logs;
};

// One lock for the states of all clouds. It is not recursive: code that holds it must not call a
// function that takes it, such as keepLogReport.
std::mutex& stateLock()
{
    static std::mutex m;
    return m;
}

// Callers must hold stateLock(). The address serves only as a key. Looking up with [] creates an
// empty state for an unknown cloud, find() does not.
std::map<const LocalCloud*, PanelState>& states()
{
    static std::map<const LocalCloud*, PanelState> s;
    return s;
}

// Nil and null both read as an empty string, so one empty() check covers a parameter that is
// missing and one sent as null.
std::string text(const Value& v)
{
    return v.isString() ? v.stringValue() : (v.isNil() || v.isNull() ? std::string() : v.stringValue());
}

// An unknown id and an id of another account get this same answer, so the reply does not tell
// which ids exist.
CloudReply denied()
{
    return CloudReply::error("PERMISSION_DENIED", "not a device or product of this account");
}

// Ownership goes from the device to its home to the home's ownerUid. A member who does not own the
// home gets nothing, nor does a call without a session or for a device whose home is not found.
std::optional<CloudDevice> ownDevice(CloudCallContext& call, const std::string& devId)
{
    if (devId.empty() || !call.session)
        return std::nullopt;
    auto device = call.cloud.store().device(devId);
    if (!device)
        return std::nullopt;
    auto home = call.cloud.store().home(device->homeId);
    if (!home || home->ownerUid != call.session->uid)
        return std::nullopt;
    return device;
}

// A product counts as the account's when a device in one of the homes the store lists for it has
// that product. Without a session the set is empty, so each product check fails.
std::set<std::string> ownProducts(CloudCallContext& call)
{
    std::set<std::string> products;
    if (!call.session)
        return products;
    for (const auto& home : call.cloud.store().homes(call.session->uid))
        for (const auto& device : call.cloud.store().devices(home.homeId))
            products.insert(device.productId);
    return products;
}

// A device is given as its own gateway here: devId and gwId carry the same id.
Value deviceRecord(const CloudDevice& device)
{
    return Value::dict({ { "devId", device.devId }, { "gwId", device.devId }, { "name", device.name },
        { "productId", device.productId }, { "homeId", device.homeId }, { "isOnline", device.online },
        { "dps", device.dps } });
}

CloudApiEntry entry(std::string version, CloudApiHandler handler)
{
    return CloudApiEntry { { std::move(version) }, true, std::move(handler) };
}

} // namespace

void CloudPanelCalls::registerInto(LocalCloud& cloud)
{
    {
        // Assigns rather than inserts, so registering the same cloud again drops the products,
        // bundles, properties, history and logs it held.
        std::lock_guard lock(stateLock());
        states()[&cloud] = PanelState {};
    }
    // Without this the map would grow with each cloud destroyed, and a new cloud at the same
    // address would find the old state under its key until it registers.
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard lock(stateLock());
        states().erase(key);
    });
    LocalCloud* self = &cloud;

    cloud.registerApi("s.m.ui.upgrade", entry("2.0", [self](CloudCallContext& call) {
        std::string uiId = text(call.params["uiId"]), uiPhase = text(call.params["uiPhase"]),
                    uiType = text(call.params["uiType"]);
        if (uiId.empty() || uiPhase.empty() || uiType.empty())
            return CloudReply::error("PARAM_ERROR", "uiId, uiPhase and uiType are needed");
        // Asked before the lock is taken, so that the mutex is not held during store lookups.
        auto own = ownProducts(call);
        std::lock_guard lock(stateLock());
        auto& state = states()[self];
        bool mine = false;
        for (const auto& [productId, product] : state.products) {
            if (!own.contains(productId))
                continue;
            if (product.uiId == uiId)
                mine = true;
            // A panel is also the account's when a scene of one of its products names it. The
            // underscore makes the id match whole: "abc" fits "abc_1.0" but not "abcd_1.0".
            for (const auto& [scene, answer] : product.scenes)
                if (text(answer["ui"]).starts_with(uiId + "_"))
                    mine = true;
        }
        if (!mine)
            return denied();
        // One panel id can have a bundle for each uiType. The uiPhase has to be sent but plays no
        // part in the choice.
        auto found = state.bundles.find(uiId + "_" + uiType);
        if (found == state.bundles.end())
            return CloudReply::error("UI_NOT_EXIST", "no bundle for this panel");
        return CloudReply::ok(found->second);
    }));

    cloud.registerApi("jarvo.m.i18n.get", entry("1.0", [self](CloudCallContext& call) {
        std::string productId = text(call.params["productId"]);
        if (!ownProducts(call).contains(productId))
            return denied();
        std::lock_guard lock(stateLock());
        auto& state = states()[self];
        auto found = state.products.find(productId);
        // A product without panel data answers an empty pack, not an error.
        return CloudReply::ok(found == state.products.end() ? Value::dict() : found->second.langPack);
    }));

    cloud.registerApi("jarvo.p.ui.info.get", entry("1.0", [self](CloudCallContext& call) {
        std::string productId = text(call.params["pid"]);
        if (!ownProducts(call).contains(productId))
            return denied();
        std::lock_guard lock(stateLock());
        auto& state = states()[self];
        auto found = state.products.find(productId);
        if (found == state.products.end())
            return CloudReply::error("UI_NOT_EXIST", "no panel for this scene");
        auto scene = found->second.scenes.find(call.params["scene"].intValue());
        if (scene == found->second.scenes.end())
            return CloudReply::error("UI_NOT_EXIST", "no panel for this scene");
        return CloudReply::ok(scene->second);
    }));

    cloud.registerApi("jarvo.m.log.report", entry("1.0", [self](CloudCallContext& call) {
        Value data = call.params["data"];
        if (data.isString())
            data = Value::fromJSON(data.stringValue()).value_or(Value());
        if (!data.isDictionary() || text(data["logType"]).empty())
            return CloudReply::error("PARAM_ERROR", "data with a logType is needed");
        // Takes the state lock itself, so it must be called without holding it.
        keepLogReport(*self, data, call.now);
        return CloudReply::ok(Value(true));
    }));

    // Makes both history handlers. Unranged, it lists the times of all records under "times" and
    // ignores start and end; ranged, it lists times with values under "dps", both ends included:
    // records at 100, 200 and 300 with start 100 and end 200 give the first two.
    auto history = [self](bool ranged) {
        // Captures by value, because the handler runs long after the outer call has returned and
        // its argument is gone.
        return [self, ranged](CloudCallContext& call) {
            std::string devId = text(call.params["devId"]), dpId = text(call.params["dpId"]);
            if (dpId.empty())
                return CloudReply::error("PARAM_ERROR", "devId and dpId are needed");
            if (!ownDevice(call, devId))
                return denied();
            std::int64_t start = call.params["start"].intValue(), end = call.params["end"].intValue();
            if (ranged && end < start)
                return CloudReply::error("PARAM_ERROR", "end before start");
            std::lock_guard lock(stateLock());
            // A datapoint without history gets an empty list here, so the answer is an empty list
            // rather than an error.
            const auto& records = states()[self].history[devId + "|" + dpId];
            Value list = Value::array();
            for (const auto& record : records) {
                if (ranged && (record.timeMs < start || record.timeMs > end))
                    continue;
                if (ranged)
                    list.append(Value::dict({ { "timeStamp", record.timeMs }, { "value", record.value } }));
                else
                    list.append(Value(record.timeMs));
            }
            return CloudReply::ok(Value::dict({ { "devId", devId }, { "dpId", dpId }, { ranged ? "dps" : "times", list } }));
        };
    };
    cloud.registerApi("s.m.dev.dp.his.time.index", entry("1.0", history(false)));
    cloud.registerApi("s.m.dev.dp.his.get", entry("1.0", history(true)));

    // Also the settings page's hardware facts, for everyone who sees the
    // device: its network address, MAC and zone, kept in its extras.
    cloud.registerApi("jarvo.m.device.get", entry("1.0", [](CloudCallContext& call) {
        CloudHomeStore homes(call.cloud.store());
        auto device = homes.visibleDevice(text(call.params["devId"]), call.session->uid);
        if (!device)
            return denied();
        Value record = deviceRecord(*device);
        Value extras = homes.deviceExtras(device->devId);
        // Only keys the extras hold are copied; an absent one stays out of the record instead of
        // appearing empty.
        for (const char* key : { "ip", "mac", "extProperties" })
            if (extras.contains(key))
                record.set(key, extras[key]);
        // A device keeps the zone of its home's owner unless told another.
        std::string zone = extras["timezoneId"].stringValue();
        if (zone.empty())
            if (auto home = call.cloud.store().home(device->homeId))
                if (auto owner = call.cloud.store().account(home->ownerUid))
                    zone = owner->timezoneId;
        // Set in any case, and empty when neither the extras nor the home owner's account gives a
        // zone.
        record.set("timezoneId", zone);
        return CloudReply::ok(record);
    }));
    // Only the owner of the gateway's home unbinds its sub-devices.
    cloud.registerApi("jarvo.m.device.sub.unbind", entry("1.0", [](CloudCallContext& call) {
        std::string devId = text(call.params["devId"]), meshId = text(call.params["meshId"]);
        if (devId.empty() || meshId.empty())
            return CloudReply::error("PARAM_ERROR", devId.empty() ? "devId" : "meshId");
        // Both ids must be the account's own: owning the sub-device alone does not do, nor owning
        // the gateway alone.
        auto device = ownDevice(call, devId);
        auto gateway = ownDevice(call, meshId);
        if (!device || !gateway)
            return denied();
        // The home id is optional in the request; when sent, it must name the sub-device's home.
        // Compared as text, so 42 and "42" are equal.
        if (!call.common["gid"].isNil() && text(call.common["gid"]) != std::to_string(device->homeId))
            return denied();
        CloudHomeStore homes(call.cloud.store());
        // Comes after the ownership checks, so only the owner of both devices learns that they are
        // not parent and child.
        if (homes.deviceExtras(devId)["parentId"].stringValue() != meshId)
            return CloudReply::error("PARAM_ERROR", "devId is not a sub-device of meshId");
        if (auto removed = homes.removeDevice(devId); !removed)
            return CloudReply::error("SYSTEM_ERROR", removed.error().message());
        return CloudReply::ok(Value(true));
    }));
    cloud.registerApi("s.m.dev.property.get", entry("2.0", [self](CloudCallContext& call) {
        std::string devId = text(call.params["devId"]);
        if (!ownDevice(call, devId))
            return denied();
        std::lock_guard lock(stateLock());
        auto& props = states()[self].properties;
        // Properties are kept per device and bizType: device "d1" with bizType 0 is under "d1|0".
        // With nothing saved there, the answer is an empty dictionary.
        auto found = props.find(devId + "|" + std::to_string(call.params["bizType"].intValue()));
        return CloudReply::ok(found == props.end() ? Value::dict() : found->second);
    }));
    cloud.registerApi("s.m.dev.property.save", entry("2.0", [self](CloudCallContext& call) {
        std::string devId = text(call.params["devId"]), code = text(call.params["code"]);
        if (code.empty())
            return CloudReply::error("PARAM_ERROR", "devId and code are needed");
        if (!ownDevice(call, devId))
            return denied();
        std::lock_guard lock(stateLock());
        // The first save creates the slot, which must be made a dictionary before a code can be
        // set in it. Later saves change their own code and leave the others.
        auto& slot = states()[self].properties[devId + "|" + std::to_string(call.params["bizType"].intValue())];
        if (!slot.isDictionary())
            slot = Value::dict();
        slot.set(code, call.params["value"]);
        return CloudReply::ok(Value(true));
    }));
}

// Sees only what was saved with bizType 0; a code saved with bizType 1 is not found. It gives a
// nil value when there is nothing, and creates no state for a cloud it does not know.
Value CloudPanelCalls::deviceProperty(LocalCloud& cloud, const std::string& devId, const std::string& code)
{
    std::lock_guard lock(stateLock());
    auto state = states().find(&cloud);
    if (state == states().end())
        return Value();
    auto found = state->second.properties.find(devId + "|0");
    return found == state->second.properties.end() ? Value() : found->second[code];
}

std::string CloudPanelCalls::sceneActionPanel(LocalCloud& cloud, const std::string& productId)
{
    std::lock_guard lock(stateLock());
    auto state = states().find(&cloud);
    if (state == states().end())
        return {};
    auto found = state->second.products.find(productId);
    return found == state->second.products.end() ? std::string() : found->second.sceneActionPanel;
}

// Puts the product in two places: in memory for the handlers here, and in the store's product
// record. The lock is released before the store is used.
void CloudPanelCalls::putProduct(LocalCloud& cloud, const CloudPanelProduct& product)
{
    {
        std::lock_guard lock(stateLock());
        states()[&cloud].products[product.productId] = product;
    }
    // The product's devices carry their panel in their records.
    CloudHomeStore homes(cloud.store());
    // Starts from the stored record, so its other fields survive and only "panel" is replaced. A
    // product not stored yet starts with its id alone.
    Value record = homes.product(product.productId).value_or(Value::dict({ { "id", product.productId } }));
    record.set("panel", Value::dict({ { "uiId", product.uiId }, { "uiVersion", product.uiVersion },
                            { "uiPhase", product.uiPhase }, { "uiType", product.uiType }, { "i18nTime", product.i18nTime } }));
    // Nothing is returned to the caller, so a failed save shows only on stderr; the product in
    // memory stays.
    if (auto stored = homes.putProduct(record); !stored)
        std::fprintf(stderr, "panel product %s not stored: %s\n", product.productId.c_str(), stored.error().message().c_str());
}

// The archive is stored before its descriptor is published, so a failed save leaves the earlier
// descriptor in place. For example uiId "abc", uiType "T", version "1.0.0" and bizPack give
// "panel/abc_T_1.0.0_biz.tar.gz".
Result<Value> CloudPanelCalls::hostBundle(LocalCloud& cloud, const std::string& uiId, const std::string& version,
    const std::string& uiType, bool bizPack, const Bytes& archive)
{
    std::string key = "panel/" + uiId + "_" + uiType + "_" + version + (bizPack ? "_biz" : "") + ".tar.gz";
    JV_TRY_STATUS(cloud.store().putObject(key, archive, "application/gzip", cloud.now()));
    // Both hashes are taken over the compressed archive, the same bytes that are stored, not over
    // the files in it.
    Value descriptor = Value::dict({ { "uiId", uiId }, { "version", version }, { "content", cloud.url("/storage/" + key) },
        { "fileMd5", jv_md5String(archive) }, { "fileSha256", jvsdk_sha256String(archive) }, { "rnBizPack", bizPack } });
    std::lock_guard lock(stateLock());
    // The key has no version, so the bundle hosted last wins, whatever its version number. Older
    // archives stay in the store under their own keys.
    states()[&cloud].bundles[uiId + "_" + uiType] = descriptor;
    return descriptor;
}

// Expects bundle.json with the metadata beside a "files" folder. Only the latter is packed, so
// bundle.json does not end up in the archive.
Result<Value> CloudPanelCalls::hostBundleFolder(LocalCloud& cloud, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::ifstream in(fs::path(folder) / "bundle.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JV_TRY(auto meta, Value::fromJSON(json));
    std::string uiId = text(meta["uiId"]), version = text(meta["version"]), uiType = text(meta["uiType"]);
    if (uiId.empty() || version.empty() || uiType.empty())
        return makeError("CloudPanelCalls", 1, folder + "/bundle.json needs uiId, version and uiType");
    JV_TRY(auto archive, CloudPanelArchive::packFolder((fs::path(folder) / "files").string()));
    return hostBundle(cloud, uiId, version, uiType, meta["rnBizPack"].boolValue(), archive);
}

Status CloudPanelCalls::hostBundleFolders(LocalCloud& cloud, const std::string& root)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (fs::exists(it->path() / "bundle.json"))
            folders.push_back(it->path());
    // The last bundle hosted for a uiId and uiType wins, so a fixed order makes the winner the
    // same each time: "plug_1.0.0" comes before "plug_1.1.0", which stays.
    std::sort(folders.begin(), folders.end());
    // Stops at the first folder that fails; those before it remain hosted.
    for (const auto& folder : folders)
        if (auto hosted = hostBundleFolder(cloud, folder.string()); !hosted)
            return std::unexpected(hosted.error());
    return {};
}

// Appends without sorting, so callers must add a datapoint's records in time order for the history
// calls to list them that way.
void CloudPanelCalls::addDpHistory(LocalCloud& cloud, const std::string& devId, const std::string& dpId,
    std::int64_t timeMs, const Value& value)
{
    std::lock_guard lock(stateLock());
    states()[&cloud].history[devId + "|" + dpId].push_back(DpRecord { timeMs, value });
}

void CloudPanelCalls::keepLogReport(LocalCloud& cloud, const Value& data, double now)
{
    std::lock_guard lock(stateLock());
    // Any signed-in client may report: the oldest and the stale go.
    auto& logs = states()[&cloud].logs;
    // Stale reports go only when a new one comes in; reading the logs drops nothing.
    std::erase_if(logs, [now](const auto& log) { return log.receivedAt + kLogReportLifetime < now; });
    // Makes room for the report about to be added. With a limit of 5 and 5 reports held, 5 - 5 + 1
    // = 1 goes from the front, the oldest, and the new one makes 5 again.
    if (logs.size() >= kMaxLogReports)
        logs.erase(logs.begin(), logs.begin() + std::ptrdiff_t(logs.size() - kMaxLogReports + 1));
    logs.push_back({ now, data });
}

// Counts the clouds that have state here; it falls when a registered cloud is destroyed.
std::size_t CloudPanelCalls::cloudsHeld()
{
    std::lock_guard lock(stateLock());
    return states().size();
}

// Returns copies made under the lock, oldest first, so the caller can walk them while new reports
// arrive.
std::vector<Value> CloudPanelCalls::reportedLogs(LocalCloud& cloud)
{
    std::lock_guard lock(stateLock());
    std::vector<Value> out;
    for (const auto& log : states()[&cloud].logs)
        out.push_back(log.data);
    return out;
}
