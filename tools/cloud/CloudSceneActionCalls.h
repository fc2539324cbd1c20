#pragma once
// CloudSceneActionCalls: the local cloud's calls behind the scene action
// pickers (docs/protocols.md, section 46): the devices and groups an action
// may address, the functions of a device or group built from its product's
// schema, and the value-added list, quotas and receivers of the notice
// picker. Only accounts that joined the device's or rule's home (or were
// given the device) are answered; others get NOT_EXISTS.
//
//   "jarvo.m.linkage.dev.group.list" 3.0 {"gid"}              -> {"deviceIds", "groupIds", "exts"}
//   "jarvo.m.linkage.function.list" 1.0 {"devId"}|{"groupId"} -> [function]
//   "jarvo.m.action.list" 1.0 {"devId"}, 2.0 {"groupId"}       -> [point record]
//   "jarvo.m.mobile.voice.times.count" 1.0                     -> {"remainingTimes", "expireDate", "packageStatus"}
//   "jarvo.m.notification.subscribe.info" 1.0                  -> the same for SMS
//   "jarvo.m.linkage.voice.config.user.query" 1.0 {"ruleId"}   -> {"userList", "voicePackageUser"}
//   "jarvo.m.notification.subscribe.linkage.usage" 1.0         -> {"userList", "packageUser"}
//
// Thread rule: as the gateway's handlers.

#include <string>

#include "platform/foundation/Value.h"

class CloudHomeStore;
class LocalCloud;
struct CloudDevice;

class CloudSceneActionCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // The functions of one product schema (an array of data points) for a
    // device; what "jarvo.m.linkage.function.list" answers. `lang` is the
    // product's language pack, which names points and enum values as the
    // condition pickers do (CloudConditionSource).
    static Value functionsOfSchema(const Value& schema, const std::string& devId, const Value& lang = Value());
    // A device's data points: its product's schema, else its own.
    static Value schemaOfDevice(CloudHomeStore& homes, const CloudDevice& device);
};
