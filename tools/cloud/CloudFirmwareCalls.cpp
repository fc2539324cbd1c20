#include "tools/cloud/CloudFirmwareCalls.h"

#include <algorithm>
#include <optional>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudOwnership.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

bool isTraceId(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The module of `type` in a module list, or nil.
Value moduleOf(const Value& modules, std::int64_t type)
{
    for (const auto& m : modules.arrayValue())
        if (m["type"].intValue() == type)
            return m;
    return Value();
}

// Offered version newer than the running one, dotted numbers compared.
bool offersNewer(const Value& module)
{
    auto parts = [](const std::string& text) {
        std::vector<long> out;
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find('.', at);
            if (end == std::string::npos)
                end = text.size();
            out.push_back(std::strtol(text.substr(at, end - at).c_str(), nullptr, 10));
            at = end + 1;
        }
        return out;
    };
    return parts(module["version"].stringValue()) > parts(module["currentVersion"].stringValue());
}

std::string firmwareMd5Hex(const Bytes& file)
{
    return jvsdk_md5String(file);
}

} // namespace

Status CloudFirmwareCalls::publishFirmware(const std::string& productId, Value module, const Bytes& file)
{
    if (!m_cloud)
        return makeError("CloudFirmwareCalls", 1, "the calls are not registered");
    std::string path = "firmware/" + productId + "/" + module["type"].stringValue() + "/" + module["version"].stringValue();
    JV_TRY_STATUS(m_cloud->store().putObject(path, file, "application/octet-stream", m_cloud->now()));
    module.set("url", m_cloud->url("/storage/" + path));
    module.set("md5", firmwareMd5Hex(file));
    module.set("fileSize", std::to_string(file.size()));
    std::lock_guard l(m_lock);
    Value& list = m_catalogue[productId];
    Value kept = Value::array();
    for (const auto& m : list.arrayValue())
        if (m["type"].intValue() != module["type"].intValue())
            kept.append(m);
    kept.append(module);
    list = kept;
    // Devices that already have the module see the new offer.
    for (auto& [devId, modules] : m_modules) {
        Value changed = Value::array();
        for (Value m : modules.arrayValue()) {
            if (m["type"].intValue() == module["type"].intValue() && m["fromCatalogue"].boolValue()) {
                for (const auto& [key, value] : module.dictionaryValue())
                    if (key != "fromVersion")
                        m.set(key, value);
                m.set("upgradeStatus", offersNewer(m) ? 1 : 0);
            }
            changed.append(m);
        }
        modules = changed;
    }
    return {};
}

Value& CloudFirmwareCalls::modulesLocked(const std::string& devId)
{
    Value& modules = m_modules[devId];
    if (!modules.isArray())
        modules = Value::array();
    auto device = m_cloud ? m_cloud->store().device(devId) : std::nullopt;
    if (!device)
        return modules;
    for (const auto& offered : m_catalogue[device->productId].arrayValue()) {
        if (!moduleOf(modules, offered["type"].intValue()).isNil())
            continue;
        Value m = offered;
        m.remove("fromVersion");
        m.set("currentVersion", offered["fromVersion"].stringValue().empty() ? "1.0.0" : offered["fromVersion"].stringValue());
        m.set("fromCatalogue", true);
        m.set("progress", 0);
        m.set("upgradeStatus", offersNewer(m) ? 1 : 0);
        modules.append(m);
    }
    return modules;
}

void CloudFirmwareCalls::setSignalLimit(const std::string& devId, bool supported, std::int64_t dBm)
{
    std::lock_guard l(m_lock);
    m_limits[devId] = Value::dict({ { "supported", supported }, { "value", dBm } });
}

void CloudFirmwareCalls::orderUpgrade(const std::string& devId, const Value& module)
{
    // With a broker the device is told to fetch and install the file.
    LocalCloud* cloud;
    {
        std::lock_guard l(m_lock);
        cloud = m_cloud;
    }
    auto device = cloud ? cloud->store().device(devId) : std::nullopt;
    if (device && cloud->publisher())
        cloud->publisher()->publishToDevice(*device, kUpgradeOrderProtocol,
            Value::dict({ { "firmwareType", module["type"] }, { "version", module["version"] }, { "url", module["url"] },
                { "md5", module["md5"] }, { "fileSize", module["fileSize"] } }),
            "2.2");
    // A device that never finishes fails on the cloud's clock.
    std::weak_ptr<CloudFirmwareCalls> weak = weak_from_this();
    std::int64_t type = module["type"].intValue(), run = module["run"].intValue();
    DispatchQueue::global()->after(kUpgradeTimeout, [weak, devId, type, run] {
        if (auto me = weak.lock())
            me->endRun(devId, type, run, "timeout");
    });
}

void CloudFirmwareCalls::endRun(const std::string& devId, std::int64_t type, std::int64_t run, const std::string& outcome)
{
    std::lock_guard l(m_lock);
    Value changed = Value::array();
    for (Value m : modulesLocked(devId).arrayValue()) {
        if (m["type"].intValue() == type && m["upgradeStatus"].intValue() == 2 && (run == 0 || m["run"].intValue() == run)) {
            m.set("upgradeStatus", 1);
            m.set("progress", 0);
            m.set("outcome", outcome);
        }
        changed.append(m);
    }
    m_modules[devId] = changed;
}

void CloudFirmwareCalls::hearDevice(const std::string& devId, std::int64_t protocol, const Value& body)
{
    // A device that drops offline while it upgrades has failed.
    if (protocol == 1 && body["online"].isBool() && !body["online"].boolValue()) {
        Value types;
        {
            std::lock_guard l(m_lock);
            types = modulesLocked(devId);
        }
        for (const auto& m : types.arrayValue())
            if (m["upgradeStatus"].intValue() == 2)
                endRun(devId, m["type"].intValue(), 0, "offline");
        return;
    }
    if ((protocol != 16 && protocol != 9) || !body.contains("firmwareType"))
        return;
    std::lock_guard l(m_lock);
    std::optional<std::string> installed;
    Value changed = Value::array();
    for (Value m : modulesLocked(devId).arrayValue()) {
        if (m["type"].intValue() == body["firmwareType"].intValue() && m["upgradeStatus"].intValue() == 2)
            if (auto version = applyReport(m, protocol, body))
                installed = version;
        changed.append(m);
    }
    // The device list names the new version before anyone can read the
    // upgrade's success, so the two never disagree.
    if (installed && body["firmwareType"].intValue() == 0 && m_cloud)
        recordMainVersion(*m_cloud, devId, *installed);
    m_modules[devId] = changed;
}

std::optional<std::string> CloudFirmwareCalls::applyReport(Value& m, std::int64_t protocol, const Value& body)
{
    if (protocol == 16) {
        m.set("progress", std::clamp<std::int64_t>(body["progress"].intValue(), 0, 100));
        return std::nullopt;
    }
    if (body["status"].intValue() == 3) {
        // Done: the device runs what it says it runs (a device that names
        // none, the offered version); an older one leaves the offer open.
        std::string running = body["version"].isString() && !body["version"].stringValue().empty()
            ? body["version"].stringValue()
            : m["version"].stringValue();
        m.set("currentVersion", running);
        m.set("upgradeStatus", offersNewer(m) ? 1 : 0);
        m.set("progress", 100);
        m.set("outcome", "success");
        return running;
    }
    if (body["status"].intValue() == 4) {
        m.set("upgradeStatus", 1);
        m.set("progress", 0);
        m.set("outcome", "failure");
    }
    return std::nullopt;
}

// The device list names the main module's version too.
void CloudFirmwareCalls::recordMainVersion(LocalCloud& cloud, const std::string& devId, const std::string& version)
{
    CloudHomeStore homes(cloud.store());
    Value extras = homes.deviceExtras(devId);
    // A device without a module record of its own keeps the default one.
    if (!extras.isDictionary() || !extras["moduleMap"]["wifi"].isDictionary())
        return;
    Value moduleMap = extras["moduleMap"];
    Value wifi = moduleMap["wifi"];
    wifi.set("verSw", version);
    moduleMap.set("wifi", wifi);
    extras.set("moduleMap", moduleMap);
    (void)homes.putDeviceExtras(devId, extras);
}

void CloudFirmwareCalls::offerFirmware(const std::string& devId, const Value& modules)
{
    std::lock_guard l(m_lock);
    m_modules[devId] = modules;
}

Value CloudFirmwareCalls::modulesOf(const std::string& devId) const
{
    std::lock_guard l(m_lock);
    return const_cast<CloudFirmwareCalls*>(this)->modulesLocked(devId);
}

std::vector<std::string> CloudFirmwareCalls::confirmTraces() const
{
    std::lock_guard l(m_lock);
    return m_traces;
}

std::shared_ptr<CloudFirmwareCalls> CloudFirmwareCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudFirmwareCalls>();
    self->m_cloud = &cloud;
    std::weak_ptr<CloudFirmwareCalls> weak = self;
    // Time-outs still armed on the clock find no cloud once it is gone.
    cloud.whenDestroyed([weak] {
        if (auto me = weak.lock()) {
            std::lock_guard l(me->m_lock);
            me->m_cloud = nullptr;
        }
    });
    if (auto* publisher = cloud.publisher())
        publisher->addDeviceMessageListener([weak](const std::string& devId, std::int64_t protocol, const Value& body) {
            if (auto me = weak.lock())
                me->hearDevice(devId, protocol, body);
        });

    cloud.registerApi("jarvo.m.device.upgrade.process.info", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        std::string devId = p["devId"].stringValue();
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        if (!p["type"].isNumber())
            return CloudReply::error("PARAM_ERROR", "a module type is needed");
        auto me = weak.lock();
        Value module = me ? moduleOf(me->modulesOf(devId), p["type"].intValue()) : Value();
        if (module.isNil())
            return CloudReply::error("NO_UPGRADE", "the device has no such module");
        return CloudReply::ok(Value::dict({ { "progress", module["progress"].intValue() },
            { "upgradeStatus", module["upgradeStatus"].intValue() } }));
    } });

    cloud.registerApi("jarvo.m.device.upgrade.rssi.info.query", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        std::string devId = call.params["devId"].stringValue();
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::lock_guard l(me->m_lock);
        auto it = me->m_limits.find(devId);
        return CloudReply::ok(it != me->m_limits.end() ? it->second
                                                       : Value::dict({ { "supported", true }, { "value", kDefaultSignalLimit } }));
    } });
    // Changes the modules of `types` (all when empty) of an owned device.
    auto start = [weak](CloudCallContext& call, const std::string& devId, std::optional<std::int64_t> type) {
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        std::string trace = call.common["ctId"].stringValue();
        if (!isTraceId(trace) || call.common["bizDM"].stringValue() != "device_ota")
            return CloudReply::error("PARAM_ERROR", "the trace parameters ctId and bizDM are needed");
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::vector<Value> orders;
        {
            std::lock_guard l(me->m_lock);
            Value modules = Value::array();
            for (Value m : me->modulesLocked(devId).arrayValue()) {
                if ((!type || m["type"].intValue() == *type) && offersNewer(m)) {
                    m.set("upgradeStatus", 2);
                    m.set("progress", 0);
                    m.set("run", ++me->m_runs);
                    m.remove("outcome");
                    orders.push_back(m);
                }
                modules.append(m);
            }
            if (orders.empty())
                return CloudReply::error("NO_UPGRADE", "no newer firmware is offered");
            me->m_modules[devId] = modules;
            me->m_traces.push_back(trace);
        }
        for (const Value& m : orders)
            me->orderUpgrade(devId, m);
        return CloudReply::ok(true);
    };

    cloud.registerApi("s.m.upgrade.info", CloudApiEntry { { "1.0", "2.0" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        auto device = CloudOwnership::ownedDevice(call, p["devId"].stringValue());
        if (!device || p["gwId"].stringValue().empty() || !CloudOwnership::ownsDevice(call, p["gwId"].stringValue()))
            return CloudOwnership::refused();
        auto me = weak.lock();
        Value modules = me ? me->modulesOf(device->devId) : Value::array();
        if (call.version == "1.0") {
            Value main = moduleOf(modules, 0);
            return CloudReply::ok(main.isNil() ? Value::dict() : main);
        }
        if (p.contains("productKey") && p["productKey"].stringValue() != device->productId)
            return CloudReply::error("PARAM_ERROR", "the productKey is not the device's");
        Value answer = Value::dict();
        answer.set("gw", moduleOf(modules, 0));
        for (const auto& m : modules.arrayValue())
            if (m["type"].intValue() != 0) {
                answer.set("dev", m);
                break;
            }
        return CloudReply::ok(answer);
    } });

    cloud.registerApi("s.m.upgrade.confirm", CloudApiEntry { { "1.0", "3.0" }, true, [start](CloudCallContext& call) {
        const Value& p = call.params;
        std::string gwId = p["gwId"].stringValue();
        if (call.version == "1.0" && p["devId"].stringValue().empty())
            return CloudReply::error("PARAM_ERROR", "a devId is needed");
        if (!p.contains("devId"))
            return start(call, gwId, 0);
        if (!CloudOwnership::ownsDevice(call, gwId))
            return CloudOwnership::refused();
        return start(call, p["devId"].stringValue(), std::nullopt);
    } });

    cloud.registerApi("jarvo.m.device.upgrade.info", CloudApiEntry { { "1.0" }, true, [weak](CloudCallContext& call) {
        std::string devId = call.params["devId"].stringValue();
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        auto me = weak.lock();
        return CloudReply::ok(me ? me->modulesOf(devId) : Value::array());
    } });

    cloud.registerApi("jarvo.m.device.upgrade.confirm", CloudApiEntry { { "3.0" }, true, [start](CloudCallContext& call) {
        const Value& p = call.params;
        if (!p["type"].isNumber())
            return CloudReply::error("PARAM_ERROR", "a module type is needed");
        return start(call, p["devId"].stringValue(), p["type"].intValue());
    } });

    cloud.registerApi("jarvo.m.device.version.update", CloudApiEntry { { "4.1" }, true, [weak](CloudCallContext& call) {
        const Value& p = call.params;
        std::string devId = p["devId"].stringValue();
        if (!CloudOwnership::ownsDevice(call, devId))
            return CloudOwnership::refused();
        if (p["softVer"].stringValue().empty() || !p["type"].isNumber())
            return CloudReply::error("PARAM_ERROR", "softVer and a module type are needed");
        auto me = weak.lock();
        if (!me)
            return CloudReply::error("SYSTEM_ERROR", "the cloud is stopping");
        std::lock_guard l(me->m_lock);
        Value modules = Value::array();
        bool found = false;
        for (Value m : me->modulesLocked(devId).arrayValue()) {
            if (m["type"].intValue() == p["type"].intValue()) {
                m.set("currentVersion", p["softVer"].stringValue());
                m.set("upgradeStatus", offersNewer(m) ? 1 : 0);
                found = true;
            }
            modules.append(m);
        }
        if (!found)
            modules.append(Value::dict({ { "type", p["type"].intValue() }, { "currentVersion", p["softVer"] },
                { "version", p["softVer"] }, { "upgradeStatus", 0 } }));
        me->m_modules[devId] = modules;
        return CloudReply::ok(true);
    } });
    return self;
}
