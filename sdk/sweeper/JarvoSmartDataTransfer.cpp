/*
 * Keeps a set of device topics subscribed on the shared message channel and passes their messages
 * to a delegate. The topic map is the record of what is wanted: subscribing writes to it, each new
 * connection sends all of it to the channel again, and incoming messages are checked against it. A
 * lock guards the map and is released before the channel or the delegate is called.
 */
#include "sdk/sweeper/JarvoSmartDataTransfer.h"

#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/base/mqtt/JarvoSmartResponseMessageModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"

std::shared_ptr<JarvoSmartDataTransfer> JarvoSmartDataTransfer::create()
{
    // Registering as a delegate takes a shared pointer to the object, which does not exist yet
    // inside a constructor, so it happens here.
    auto transfer = std::make_shared<JarvoSmartDataTransfer>();
    transfer->m_channel = jvDeviceKitChannel();
    if (transfer->m_channel)
        transfer->m_channel->addDelegate(transfer);
    return transfer;
}

JarvoSmartDataTransfer::~JarvoSmartDataTransfer()
{
    std::map<std::string, int> topics;
    {
        std::lock_guard guard(m_lock);
        // Emptying the map under the lock leaves a private copy to unsubscribe from once the lock
        // is released.
        topics.swap(m_topics);
    }
    if (!m_channel)
        return;
    for (const auto& [topic, state] : topics)
        m_channel->unsubscribeToTopic(topic, nullptr, nullptr);
    m_channel->removeDelegate(nullptr); // drops the delegates that are gone, this one among them
}

std::int64_t JarvoSmartDataTransfer::connectState() const
{
    // Channel state 2 becomes 1; any other state, or no channel, becomes 2. The connection
    // callback uses the same mapping for the delegate.
    return m_channel && m_channel->connectState() == 2 ? 1 : 2;
}

std::map<std::string, int> JarvoSmartDataTransfer::topicList() const
{
    std::lock_guard guard(m_lock);
    return m_topics;
}

void JarvoSmartDataTransfer::subscribeTopic(const std::string& topic, const std::string& devId)
{
    // The device is looked up on each call, so a reconnect uses the key and version it has at that
    // moment. A device that is gone or has no key is passed over silently.
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!m_channel || !model || model->localKey().empty())
        return;
    m_channel->subscribeToTopic(topic,
        Value::dict({ { "gwId", devId }, { "localKey", model->localKey() }, { "pv", model->pv() } }), nullptr, nullptr);
}

bool JarvoSmartDataTransfer::subscribeDeviceWithDevId(const std::string& devId)
{
    auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    // Only a device of the account's own homes, and only with its key: a
    // channel opened without one would take what anyone sealed with the
    // app's key material.
    if (!model || model->localKey().empty())
        return false;
    std::string topic = kTopicPrefix + devId;
    bool connected = connectState() == 1;
    {
        std::lock_guard guard(m_lock);
        // Asking twice for one device keeps one entry. While offline the topic waits here with
        // mark 0, and the method still returns true, so true means recorded rather than
        // subscribed.
        m_topics[topic] = connected ? 1 : 0;
    }
    if (connected)
        subscribeTopic(topic, devId);
    return true;
}

void JarvoSmartDataTransfer::unsubscribeDeviceWithDevId(const std::string& devId)
{
    std::string topic = kTopicPrefix + devId;
    {
        std::lock_guard guard(m_lock);
        // A topic that was not recorded ends here, without a call to the channel.
        if (!m_topics.erase(topic))
            return;
    }
    if (m_channel)
        m_channel->unsubscribeToTopic(topic, nullptr, nullptr);
}

void JarvoSmartDataTransfer::subscribeMultiDeviceWithDevIds(const std::vector<std::string>& devIds)
{
    // The result is dropped, so a refused device is skipped and the rest still go through.
    for (const auto& devId : devIds)
        subscribeDeviceWithDevId(devId);
}

void JarvoSmartDataTransfer::unsubscribeMultiDeviceWithDevId(const std::vector<std::string>& devIds)
{
    for (const auto& devId : devIds)
        unsubscribeDeviceWithDevId(devId);
}

void JarvoSmartDataTransfer::mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
    const std::optional<NSError>&)
{
    if (state == 2) {
        std::map<std::string, int> topics;
        {
            std::lock_guard guard(m_lock);
            // The old mark does not matter: topics subscribed before a lost connection are sent
            // again along with the waiting ones.
            for (auto& [topic, mark] : m_topics)
                mark = 1;
            topics = m_topics;
        }
        for (const auto& [topic, mark] : topics)
            subscribeTopic(topic, topic.substr(std::string_view(kTopicPrefix).size()));
    }
    auto delegate = m_delegate.lock();
    if (delegate && delegate->respondsTo_dataTransfer_didUpdateConnectState())
        delegate->dataTransfer_didUpdateConnectState(*this, state == 2 ? 1 : 2);
}

void JarvoSmartDataTransfer::mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&,
    JarvoSmartResponseMessageModel& message, const std::string& topic)
{
    if (!topic.starts_with(kTopicPrefix) || message.message().isNil())
        return;
    std::string devId = topic.substr(topic.rfind('/') + 1);
    {
        std::lock_guard guard(m_lock);
        // A message can still arrive after its device was unsubscribed; it is dropped here.
        if (!m_topics.contains(topic))
            return;
    }
    // The id inside the message must match the last part of the topic, so data is not handed on
    // under another device's id.
    if (message.devId() != devId)
        return;
    // The strong pointer keeps the delegate alive for the length of the call.
    auto delegate = m_delegate.lock();
    if (delegate && delegate->respondsTo_dataTransfer_didReciveDataWithDevId_data())
        delegate->dataTransfer_didReciveDataWithDevId_data(*this, devId, message.message());
}
