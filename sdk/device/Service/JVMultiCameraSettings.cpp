#include "sdk/device/Service/JVMultiCameraSettings.h"

#include <algorithm>
#include <mutex>

#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"

namespace {

struct Fetching {
    std::mutex lock;
    std::shared_ptr<JarvoSmartRequest> request;
    std::vector<std::function<void()>> waiting;
};

Fetching& fetching()
{
    static auto* shared = new Fetching();
    return *shared;
}

void finish(bool kept)
{
    std::vector<std::function<void()>> waiting;
    {
        auto& f = fetching();
        std::lock_guard guard(f.lock);
        waiting.swap(f.waiting);
        f.request.reset();
    }
    if (!kept)
        return;
    for (auto& changed : waiting)
        if (changed)
            DispatchQueue::main()->async(std::move(changed));
}

} // namespace

bool JVMultiCameraSettings::meetsThreshold(const Devices& devices, std::optional<std::int64_t> threshold)
{
    if (!threshold)
        return false;
    auto cameras = std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d && d->category() == "sp"; });
    return cameras > 0 && cameras >= *threshold;
}

bool JVMultiCameraSettings::offered(const Devices& devices)
{
    Value on = JVSLKVOperator::boolValueForKey(kSwitchKey);
    Value threshold = JVSLKVOperator::intValueForKey(kThresholdKey);
    if (on.isNilOrNull() || threshold.isNilOrNull() || !on.boolValue())
        return false;
    return meetsThreshold(devices, threshold.intValue());
}

bool JVMultiCameraSettings::store(const Value& config)
{
    if (!config.isDictionary())
        return false;
    bool kept = false;
    if (config["ipcSwitch"].isBool() || config["ipcSwitch"].isInteger()) {
        JVSLKVOperator::setNumberValue(Value(config["ipcSwitch"].boolValue()), kSwitchKey);
        kept = true;
    }
    if (config["ipcThreshold"].isInteger()) {
        JVSLKVOperator::setNumberValue(Value(config["ipcThreshold"].intValue()), kThresholdKey);
        kept = true;
    }
    return kept;
}

void JVMultiCameraSettings::fetch(std::function<void()> changed)
{
    std::shared_ptr<JarvoSmartRequest> request;
    {
        auto& f = fetching();
        std::lock_guard guard(f.lock);
        f.waiting.push_back(std::move(changed));
        if (f.request)
            return;
        request = f.request = std::make_shared<JarvoSmartRequest>();
    }
    request->requestWithApiName(kConfigApi, Value::dict(), "1.0", [](const Value& config) { finish(store(config)); },
        [](const NSError&) { finish(false); });
}
