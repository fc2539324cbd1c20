#pragma once
// Shared pieces of the device kit's tests: a clean kit between tests, a
// recorder of change notifications, and device records from small JSON.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVCommandFilterService.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVSessionTag.h"

namespace devicekit {

inline void resetKit()
{
    auto cache = JVHomeCacheService::sharedInstance();
    cache->reset();
    cache->drain();
    JVBLEOnlineStatus::sharedInstance()->clear();
    JVMeshOnlineStatus::sharedInstance()->clear();
    JVAntiReplayService::sharedInstance()->reset();
    JVCommandFilterService::sharedInstance()->reset();
    JVHomeCacheArchive::removeAll();
    NSRunLoop::runUntilIdle();
}

// A session of `uid` without a cloud, for the archives that belong to one;
// `restored` makes it a session kept from an earlier run.
inline JVSessionTag signInSession(const std::string& uid, bool restored = false)
{
    JarvoUser::resetWithUserInfo(Value::dict({ { "uid", uid }, { "sid", "sid-" + uid } }), 0);
    if (restored)
        JarvoUser::resetInstance();
    NSRunLoop::runUntilIdle();
    return JVSessionTag::current();
}

inline void signOutSession()
{
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
}

// The archives' account: the signed-in one.
inline std::string archiveAccount()
{
    return JVSessionTag::current().account();
}

// Records the payloads of the names it watches, in order.
class NotificationRecorder {
public:
    explicit NotificationRecorder(std::vector<std::string> names)
    {
        for (const auto& name : names)
            NSNotificationCenter::defaultCenter().addObserver(m_owner, name, [this, name](const NSNotification& n) {
                Value payload = JVNotificationPayload::valueOf(n);
                if (auto message = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object))
                    payload = Value::dict({ { "protocol", message->message().protocol() },
                        { "devId", message->message().devId() } });
                events.push_back({ name, payload, n.userInfo });
            });
    }
    ~NotificationRecorder() { NSNotificationCenter::defaultCenter().removeObserver(m_owner.get()); }

    struct Event {
        std::string name;
        Value payload;
        Value userInfo;
    };
    std::size_t count(const std::string& name) const
    {
        std::size_t n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }
    const Event* last(const std::string& name) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    std::vector<Event> events;

private:
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};

inline Value schemaJSON()
{
    return Value::array({
        Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bool" } }) } }),
        Value::dict({ { "id", 2 }, { "code", "bright" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 }, { "scale", 1 } }) } }),
        Value::dict({ { "id", 3 }, { "code", "mode" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "colour" }) } }) } }),
        Value::dict({ { "id", 4 }, { "code", "label" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "string" }, { "maxlen", 4 } }) } }),
        Value::dict({ { "id", 5 }, { "code", "fault" }, { "mode", "ro" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bitmap" }, { "maxlen", 3 } }) } }),
        Value::dict({ { "id", 6 }, { "code", "blob" }, { "mode", "rw" }, { "type", "raw" },
            { "property", Value::dict() } }),
    });
}

inline Value deviceJSON(const std::string& devId, double pv = 2.2, const std::string& localKey = "0123456789abcdef")
{
    return Value::dict({ { "devId", devId }, { "name", "Lamp " + devId }, { "productId", "p1" },
        { "localKey", localKey }, { "pv", pv }, { "capability", 1 }, { "isOnline", true },
        { "schema", schemaJSON().toJSON() }, { "dps", Value::dict({ { "1", false } }) } });
}

inline std::shared_ptr<JarvoSmartDeviceModel> device(const std::string& devId, double pv = 2.2,
    const std::string& localKey = "0123456789abcdef")
{
    return JarvoSmartDeviceModel::fromJSON(deviceJSON(devId, pv, localKey));
}

} // namespace devicekit
