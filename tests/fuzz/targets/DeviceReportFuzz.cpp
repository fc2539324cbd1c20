// Device reports as the device kit takes them after the envelope opened:
// any body under any protocol the dispatcher knows, on a device, group,
// home or user topic, must be handled without fault, and the data-point
// filter must take any points in both directions. The first byte picks the
// protocol and the topic; the rest is the body's JSON text.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Dispatch.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVDpStandardizeService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

// setUp stores this schema as JSON text on the cached devices, and deviceReport hands the same
// value to the filter, so ids 1 to 6 name the same points on both sides.
const Value& schema()
{
    // Only point 3 is marked "ro". Point 4 asks for 70 bits, more than a 64-bit integer holds,
    // point 5 has a length of -1, and point 6 has no property at all.
    static const Value value = Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "level" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 100 } }) } }),
        Value::dict({ { "id", 3 }, { "code", "mode" }, { "mode", "ro" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "a", "b" }) } }) } }),
        Value::dict({ { "id", 4 }, { "code", "bits" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bitmap" }, { "maxlen", 70 } }) } }),
        Value::dict({ { "id", 5 }, { "code", "text" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "string" }, { "maxlen", -1 } }) } }),
        Value::dict({ { "id", 6 }, { "code", "blob" }, { "mode", "rw" }, { "type", "raw" } }),
    });
    return value;
}

// Home 1 goes in before the devices and the group that are filed under it, and drain comes last,
// so the first report finds the cache filled.
bool setUp()
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 } })) });
    Value gateway = Value::dict({ { "devId", "gw1" }, { "pv", 2.2 }, { "capability", 1 }, { "isOnline", true },
        { "schema", schema().toJSON() } });
    Value node = gateway;
    node.set("devId", "node1");
    node.set("nodeId", "0a");
    // 2049 is 2048 + 1: the gateway's own bit 0 with bit 11 added.
    node.set("capability", 2049);
    node.set("meshId", "gw1");
    Value old = gateway;
    old.set("devId", "old1");
    old.set("pv", 2.1);
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(gateway), JarvoSmartDeviceModel::fromJSON(node),
                                JarvoSmartDeviceModel::fromJSON(old) },
        1);
    cache->updateGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 20 }, { "type", 2 } })) }, 1);
    cache->drain();
    return true;
}

} // namespace

int deviceReport(const std::uint8_t* data, std::size_t size)
{
    // Runs on the first call only, even when that input is empty. The cache is not refilled for
    // later inputs, so what one report changes there can be seen by the next.
    static const bool ready = setUp();
    (void)ready;
    if (size == 0)
        return 0;
    static const std::int64_t protocols[] = { 0, 1, 3, 4, 9, 16, 23, 25, 29, 30, 33, 34, 37, 39, 40, 43, 44, 47, 50,
        52, 53, 54, 56, 66, 203, 401, 501, 802, 999 };
    static const char* topics[] = { "smart/mb/in/gw1", "smart/mb/in/old1", "m/dg/20", "m/ug/1", "smart/mb/u1" };
    static const char* types[] = { "", "add", "del", "update", "bat_add" };
    std::uint8_t selector = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto body = Value::fromJSON(text);
    if (!body)
        return 0;

    JarvoSmartResponseMessageModel message;
    message.setProtocol(protocols[selector % std::size(protocols)]);
    // The divisor 29 is the length of protocols, so each full pass over that table moves on to the
    // next type. Selector 30 gives protocol 1, type "add", topic "smart/mb/in/gw1" and response
    // number 30; 175 gives the same three but is odd, so its number is -1. Change the table's
    // length and this divisor together; doing so also changes what existing corpus files select.
    message.setType(types[(selector / 29) % std::size(types)]);
    const char* topic = topics[selector % std::size(topics)];
    // "smart/mb/in/" is 12 characters long, so topic + 12 is the device id. The other topics carry
    // no device id and fall back to gw1.
    message.setDevId(std::string_view(topic).starts_with("smart/mb/in/") ? std::string(topic + 12) : "gw1");
    message.setMessage(*body);
    message.setResponseS(selector & 1 ? -1 : std::int64_t(selector));
    JVMessageHandleService::sharedInstance()->handleMessage(message, topic);

    auto schemaArray = JarvoSmartSchemaModel::arrayFromValue(schema());
    std::optional<NSError> error;
    // The results and the error are dropped: these calls only have to return without a crash.
    for (bool publish : { true, false })
        (void)JVDpFilterService::filter((*body)["dps"], "gw1", schemaArray, publish, &error);
    // Standardizing needs a device model, so both calls are skipped when the cache has no gw1.
    if (auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("gw1")) {
        (void)JVDpStandardizeService::standardizeReportWithDps((*body)["dps"], *device, &error);
        (void)JVDpStandardizeService::standardizePublishWithDpCodes((*body)["dpCodes"], *device, &error);
    }
    // Work still queued by this report runs before the return; left over, it would run under the
    // next input and its failure would be blamed on the wrong bytes.
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    return 0;
}

} // namespace jvfuzz
