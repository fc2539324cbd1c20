#pragma once
// JVMessageHandleService: the device kit's receiver of MQTT messages and
// its publisher to devices.
//
// Every message the channel decodes arrives here on the main queue with its
// topic. By the topic and the protocol number it updates the home cache and
// the cached records, starts cloud refreshes, posts change notifications
// and, for most protocols, passes the message on as kNotificationMQTTMessage
// (the fallback) for device objects and app modules. Device reports pass
// the anti-replay or duplicate check first; docs/protocols.md lists every
// protocol with its topic, direction and body.
//
//   auto service = JVMessageHandleService::sharedInstance();
//   service->loginAction();      // at kNotificationLoginSuccess: session up, delegate
//   service->publishMessage(Value::dict({{"dps", dps}}), devId, 5, onSent, onFailed);
//
// A message on a device topic that names another device than its topic is
// dropped: one device's key never speaks for another; a session-invalid
// message (protocol 66) counts only on the account's own topic.
//
// Thread-safety: dispatch and publish run on the main queue; logout may be
// called from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVMessageHandleCloud.h"

class JVMessageHandleService : public JarvoSmartMQTTChannelDelegate,
                               public std::enable_shared_from_this<JVMessageHandleService> {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError&)>;
    // Whether the LAN service holds a TCP link to a gateway.
    using TcpProbe = std::function<bool(const std::string& devId)>;

    // The 12 lower-case letters mixed into the client id; the broker side
    // knows them too.
    static constexpr const char* kClientIdSalt = "kalvorsmartq";

    static std::shared_ptr<JVMessageHandleService> sharedInstance();
    static void registerForLogin();

    void setCloud(std::shared_ptr<JVMessageHandleCloud> cloud);
    void setTcpProbe(TcpProbe probe);

    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel& channel, JarvoSmartResponseMessageModel& message,
        const std::string& topic) override;
    // The dispatch itself, without a channel (the LAN road, tests, benchmarks).
    void handleMessage(const JarvoSmartResponseMessageModel& message, const std::string& topic);

    static bool isDataChannelTopic(std::string_view topic);
    static bool isUserTopic(std::string_view topic);
    // The signed-in account's own topic ("<prefix>/mb/<uid>"); false while
    // signed out.
    static bool isOwnUserTopic(std::string_view topic);
    void updateGroupRelationWithGroupId(const std::string& groupId, bool panelChanged);

    void loginAction();
    void logoutAction();
    void publishMessage(const Value& body, const std::string& devId, std::int64_t protocol, SuccessBlock success,
        FailureBlock failure);

    // The refreshed record of a device, as the cache takes it: a missing
    // local key is kept from that same device's cached record, never from
    // another's.
    static std::shared_ptr<JarvoSmartDeviceModel> deviceFromRefresh(const Value& json);

private:
    void handleReport(const JarvoSmartResponseMessageModel& message, const std::string& topicId, bool& fallback);
    void handleGroupChange(const JarvoSmartResponseMessageModel& message, const std::string& topicId, bool& fallback);
    void refreshDeviceIntoHome(const std::string& devId, std::int64_t homeId, bool fetchSubDevices);
    void reparentToSigMesh(std::int64_t homeId, const std::string& parentId);

    std::shared_ptr<JVMessageHandleCloud> cloud() const;

    mutable std::mutex m_lock;
    std::shared_ptr<JVMessageHandleCloud> m_cloud;
    TcpProbe m_tcpProbe;
};
