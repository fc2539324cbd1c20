#include "tools/cloud/CloudVoiceDictionaryCalls.h"

#include <string>
#include <vector>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

std::vector<std::string> deviceNamesOf(CloudHomeStore& homes, const std::string& uid)
{
    std::vector<std::string> names;
    for (const auto& home : homes.homesOf(uid))
        for (const auto& device : homes.devicesSeenIn(home.homeId, uid))
            if (!device.name.empty())
                names.push_back(device.name);
    return names;
}

} // namespace

void CloudVoiceDictionaryCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.voice.dic.guidelist", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Value list = Value::array();
        for (const auto& name : deviceNamesOf(homes, cloudUidOf(call))) {
            if (list.arrayValue().size() >= kGuideSize)
                break;
            list.append("Turn off the " + name);
        }
        for (const char* general : { "Turn on all the lights", "What can I say" })
            if (list.arrayValue().size() < kGuideSize)
                list.append(general);
        return CloudReply::ok(Value::dict({ { "voiceList", list } }));
    });
    registerHomeStoreApi(cloud, "jarvo.m.voice.dic.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto names = deviceNamesOf(homes, cloudUidOf(call));
        std::string first = names.empty() ? std::string("lamp") : names.front();
        Value groups = Value::array();
        groups.append(Value::dict({ { "url", call.cloud.url("/pictures/voice/switch.png", "localhost") },
            { "dics", Value::array({ Value("Turn on the " + first), Value("Turn off the " + first) }) } }));
        groups.append(Value::dict({ { "url", call.cloud.url("/pictures/voice/brightness.png", "localhost") },
            { "dics", Value::array({ Value("Set the " + first + " to 50 percent") }) } }));
        groups.append(Value::dict({ { "url", call.cloud.url("/pictures/voice/scene.png", "localhost") },
            { "dics", Value::array({ Value("Run Good night") }) } }));
        return CloudReply::ok(groups);
    });
}
