#include "tools/cloud/CloudFirmwareCalls.h"

#include <optional>

#include "tools/cloud/CloudOwnership.h"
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

} // namespace

void CloudFirmwareCalls::offerFirmware(const std::string& devId, const Value& modules)
{
    std::lock_guard l(m_lock);
    m_modules[devId] = modules;
}

Value CloudFirmwareCalls::modulesOf(const std::string& devId) const
{
    std::lock_guard l(m_lock);
    auto it = m_modules.find(devId);
    return it == m_modules.end() ? Value::array() : it->second;
}

std::vector<std::string> CloudFirmwareCalls::confirmTraces() const
{
    std::lock_guard l(m_lock);
    return m_traces;
}

std::shared_ptr<CloudFirmwareCalls> CloudFirmwareCalls::registerInto(LocalCloud& cloud)
{
    auto self = std::make_shared<CloudFirmwareCalls>();
    std::weak_ptr<CloudFirmwareCalls> weak = self;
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
        std::lock_guard l(me->m_lock);
        Value modules = Value::array();
        bool started = false;
        for (Value m : me->m_modules[devId].arrayValue()) {
            if ((!type || m["type"].intValue() == *type) && offersNewer(m)) {
                m.set("upgradeStatus", 2);
                started = true;
            }
            modules.append(m);
        }
        if (!started)
            return CloudReply::error("NO_UPGRADE", "no newer firmware is offered");
        me->m_modules[devId] = modules;
        me->m_traces.push_back(trace);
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
        for (Value m : me->m_modules[devId].arrayValue()) {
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
