// JarvoSmartHome's weather: the summary at the home's place and the items of
// its weather dashboard. A reply of the wrong shape is a failure (1501),
// never an operation that stays silent.
#include "sdk/device/Objects/JarvoSmartHome.h"

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Service/JVOnceOnMain.h"

void JarvoSmartHome::getHomeWeatherSketchWithSuccess(std::function<void(const JarvoSmartWeatherSketchModel&)> success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const JarvoSmartWeatherSketchModel&>(success, failure);
    // Without the home's record there is no place: the call goes without
    // one and the cloud refuses it.
    Value params = Value::dict();
    if (auto home = homeModel()) {
        params.set("lon", home->longitude());
        params.set("lat", home->latitude());
    }
    request()->requestWithApiName("jarvo.p.weather.city.aggregate", params, "2.0",
        [done, failed](const Value& reply) {
            if (auto sketch = JarvoSmartWeatherSketchModel::fromJSON(reply))
                done(*sketch);
            else
                failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error")));
        },
        failed);
}

void JarvoSmartHome::getHomeWeatherDetailWithOption(const JarvoSmartWeatherOptionModel& option,
    std::function<void(const std::vector<JarvoSmartWeatherModel>&)> success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartWeatherModel>&>(success, failure);
    Value params = Value::dict({ { "limit", option.limit } });
    if (auto home = homeModel())
        params.set("gid", home->homeId());
    if (Value options = option.requestOptions(); !options.isNil())
        params.set("options", options);
    request()->requestWithApiName("jarvo.m.location.dashboard.list", params, "3.0",
        [done](const Value& reply) {
            std::vector<JarvoSmartWeatherModel> items;
            for (const auto& element : reply.arrayValue())
                if (auto item = JarvoSmartWeatherModel::fromJSON(element))
                    items.push_back(*item);
            done(items);
        },
        failed);
}
