#include "tools/cloud/CloudPushCalls.h"

#include <map>
#include <mutex>
#include <set>

#include "tools/cloud/LocalCloud.h"

namespace {

struct PushTables {
    std::mutex lock;
    // uid -> push token by the SDK device id ("dmToken").
    std::map<std::string, std::map<std::string, std::string>> tokens;
    // (uid, device id) switched off.
    std::set<std::pair<std::string, std::string>> devicesOff;
    // (uid, type) switched off.
    std::set<std::pair<std::string, std::int64_t>> typesOff;
};

bool knownType(const Value& type)
{
    static const std::set<std::int64_t> types { 0, 1, 2, 4 };
    return type.isInteger() && types.contains(type.intValue());
}

} // namespace

void CloudPushCalls::registerInto(LocalCloud& cloud)
{
    auto tables = std::make_shared<PushTables>();

    cloud.registerApi("b.m.device.register", CloudApiEntry { { "5.0" }, true, [tables](CloudCallContext& call) {
        const Value& p = call.params;
        std::string device = p["dmToken"].stringValue();
        if (device.empty() || p["pushProvider"].stringValue() != "apns")
            return CloudReply::error("PARAM_ERROR", "a device id and the provider \"apns\" are needed");
        std::lock_guard guard(tables->lock);
        tables->tokens[call.session->uid][device] = p["pushToken"].stringValue();
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.device.push.status.get", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        std::lock_guard guard(tables->lock);
        bool off = tables->devicesOff.contains({ call.session->uid, call.params["deviceId"].stringValue() });
        return CloudReply::ok(Value::dict({ { "isPushEnable", off ? 0 : 1 } }));
    } });

    cloud.registerApi("jarvo.m.device.push.status.switch", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        const Value& status = call.params["status"];
        if (!status.isInteger() || (status.intValue() != 0 && status.intValue() != 1))
            return CloudReply::error("PARAM_ERROR", "status is 0 or 1");
        std::lock_guard guard(tables->lock);
        std::pair key { call.session->uid, call.params["deviceId"].stringValue() };
        if (status.intValue() == 1)
            tables->devicesOff.erase(key);
        else
            tables->devicesOff.insert(key);
        return CloudReply::ok(true);
    } });

    cloud.registerApi("jarvo.m.msg.notice.switch.status", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        if (!knownType(call.params["type"]))
            return CloudReply::error("PARAM_ERROR", "type is 0, 1, 2 or 4");
        std::lock_guard guard(tables->lock);
        return CloudReply::ok(!tables->typesOff.contains({ call.session->uid, call.params["type"].intValue() }));
    } });

    cloud.registerApi("jarvo.m.msg.notice.switch.setting", CloudApiEntry { { "1.0" }, true, [tables](CloudCallContext& call) {
        if (!knownType(call.params["type"]) || !call.params["close"].isBool())
            return CloudReply::error("PARAM_ERROR", "type is 0, 1, 2 or 4 and close a boolean");
        std::lock_guard guard(tables->lock);
        std::pair key { call.session->uid, call.params["type"].intValue() };
        if (call.params["close"].boolValue())
            tables->typesOff.insert(key);
        else
            tables->typesOff.erase(key);
        return CloudReply::ok(true);
    } });
}
