#include "features/panel/bridges/JVRCTTransferManager.h"

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/script/JVRCTPanelDeviceKit.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTTransferManager)

JVRCTTransferManager::JVRCTTransferManager()
    : JVRCTBridgeModule({ "startConnect", "stopConnect", "subscribeDevice", "disSubscribeDevice", "getMqttConnect" })
{
    implement("startConnect", [this](const ScriptCall&) {
        listen();
        bool connected = m_channel && m_channel->connectState() == 2;
        sendEventBothRoads("transferState", Value::dict({ { "state", connected } }));
    });
    implement("stopConnect", [](const ScriptCall&) {});
    implement("subscribeDevice", [this](const ScriptCall&) { subscribe(); });
    implement("disSubscribeDevice", [this](const ScriptCall&) { unsubscribe(); });
    implement("getMqttConnect", [this](const ScriptCall& call) {
        listen();
        bool connected = m_channel && m_channel->connectState() == 2;
        if (auto done = call.callback(0))
            done({ Value::dict({ { "isConnected", connected } }) });
    });
}

JVRCTTransferManager::~JVRCTTransferManager()
{
    unsubscribe();
    if (m_channel)
        m_channel->removeDelegate(nullptr); // drops the delegates that are gone, this one among them
}

void JVRCTTransferManager::panelContextDidSetup()
{
    // A bridge that moves to another panel leaves the old device's channel.
    std::string topic = kTopicPrefix + devId();
    if (!m_subscribedTopic.empty() && m_subscribedTopic != topic)
        unsubscribe();
    listen();
}

void JVRCTTransferManager::listen()
{
    if (m_channel)
        return;
    m_channel = JVRCTBridgeKit::shared()->mqttChannel();
    if (m_channel)
        m_channel->addDelegate(std::dynamic_pointer_cast<JVRCTTransferManager>(shared_from_this()));
}

std::string JVRCTTransferManager::devId() const
{
    auto context = panelContext();
    return context ? context->devId() : std::string();
}

void JVRCTTransferManager::subscribe()
{
    listen();
    std::string id = devId();
    auto kit = JVRCTPanelDeviceKit::shared();
    auto device = kit && !id.empty() ? kit->deviceWithId(id) : nullptr;
    // Only the panel's own device, and only with its key: a channel opened
    // without one would take messages sealed with the app's key material.
    if (!m_channel || !device || device->localKey().empty())
        return;
    std::string topic = kTopicPrefix + id;
    if (!m_subscribedTopic.empty() && m_subscribedTopic != topic)
        unsubscribe();
    m_subscribedTopic = topic;
    m_channel->subscribeToTopic(topic,
        Value::dict({ { "gwId", id }, { "localKey", device->localKey() }, { "pv", device->pv() } }), nullptr, nullptr);
}

void JVRCTTransferManager::unsubscribe()
{
    if (m_subscribedTopic.empty() || !m_channel)
        return;
    m_channel->unsubscribeToTopic(m_subscribedTopic, nullptr, nullptr);
    m_subscribedTopic.clear();
}

void JVRCTTransferManager::mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
    const std::optional<NSError>&)
{
    sendEventBothRoads("transferState", Value::dict({ { "state", state == 2 } }));
}

void JVRCTTransferManager::mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&,
    JarvoSmartResponseMessageModel& message, const std::string& topic)
{
    if (!topic.starts_with(kTopicPrefix))
        return;
    std::string id = devId();
    if (id.empty() || topic.substr(topic.rfind('/') + 1) != id || message.devId() != id)
        return;
    const Value& body = message.message();
    Value data;
    if (body.isData())
        data = jvsdk_hexString(body.dataValue());
    else if (body.isString())
        data = jvsdk_hexString(Bytes(body.stringValue().begin(), body.stringValue().end()));
    else if (body.isNil())
        data = Value::null();
    else
        data = jvsdk_hexString([&] {
            std::string json = body.toJSON();
            return Bytes(json.begin(), json.end());
        }());
    sendEventBothRoads("transferData", Value::dict({ { "data", data } }));
}
