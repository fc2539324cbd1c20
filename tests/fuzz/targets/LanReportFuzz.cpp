// What arrives over a LAN link after the frame opened, and the message
// centre's attachment lists from the cloud: any report body must pass the
// LAN service's checks without fault, and any attachment text must give
// attachments that each name an address. The first byte picks which; the
// rest is the text.

#include <cstdint>
#include <string_view>

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Message/JarvoSmartMessageListModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

bool setUpLanReport()
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cache = JVHomeCacheService::sharedInstance();
    Value gateway = Value::dict({ { "devId", "gw1" }, { "pv", 2.2 }, { "isOnline", true },
        { "schema", R"([{"id":1,"code":"switch","mode":"rw","type":"obj","property":{"type":"bool"}}])" } });
    Value child = gateway;
    child.set("devId", "child1");
    child.set("nodeId", "n1");
    child.set("parentId", "gw1");
    Value old = gateway;
    old.set("devId", "old1");
    old.set("pv", 2.1);
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(gateway), JarvoSmartDeviceModel::fromJSON(child),
                                JarvoSmartDeviceModel::fromJSON(old) },
        2);
    cache->drain();
    return true;
}

} // namespace

int lanReport(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUpLanReport();
    (void)ready;
    if (size == 0)
        return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        auto body = Value::fromJSON(text);
        if (body) {
            static auto service = std::make_shared<JVSocketService>();
            service->report(data[0] % 4 == 0 ? "gw1" : "old1", *body);
            NSRunLoop::runUntilIdle();
        }
        return 0;
    }
    for (const auto& attachment : JarvoSmartMessageListModel::attachmentsOf(std::string(text))) {
        JV_FUZZ_CHECK(!attachment.url.empty() || !attachment.thumbUrl.empty());
        JV_FUZZ_CHECK(attachment.isVideo || !attachment.thumbUrl.empty());
    }
    return 0;
}

} // namespace jvfuzz
