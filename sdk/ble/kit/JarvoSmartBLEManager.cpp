#include "sdk/ble/kit/JarvoSmartBLEManager.h"

#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

std::shared_ptr<JarvoSmartBLEManager> JarvoSmartBLEManager::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JarvoSmartBLEManager>());
    return shared;
}

void JarvoSmartBLEManager::startListening(bool clear)
{
    JVBLEBaseService::sharedInstance()->startListening(clear);
}

void JarvoSmartBLEManager::stopListening(bool clear)
{
    JVBLEBaseService::sharedInstance()->stopListening(clear);
}

bool JarvoSmartBLEManager::isBLEReady() const
{
    return JVBLEBaseService::sharedInstance()->agent()->isPoweredOn();
}

int JarvoSmartBLEManager::getPeripheralRSSI(const std::string& uuid)
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    auto p = wns ? wns->peripheral() : nullptr;
    if (!p || !p->isConnected())
        return 0;
    p->readRSSIValueCompletion(nullptr);
    return p->RSSI();
}

void JarvoSmartBLEManager::readPeripheralRSSI(const std::string& uuid, std::function<void(int)> done,
    std::function<void(const NSError&)> failed)
{
    auto [ok, fail] = JVOnceOnMain::wrap<int>(std::move(done), std::move(failed));
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    auto p = wns ? wns->peripheral() : nullptr;
    if (!p || !p->isConnected())
        return fail(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    p->readRSSIValueCompletion([ok, fail](int rssi, const std::optional<NSError>& error) {
        if (error)
            fail(*error);
        else
            ok(rssi);
    });
}

std::shared_ptr<JVBLEChannelService> JarvoSmartBLEManager::channelFor(const std::string& uuid)
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    auto p = wns ? wns->peripheral() : nullptr;
    std::shared_ptr<JVBLEChannelService> channel;
    {
        std::lock_guard guard(m_lock);
        auto& c = m_channels[uuid];
        if (c && c->isConnected())
            return c;
        if (!p || !p->isConnected()) {
            m_channels.erase(uuid);
            return nullptr;
        }
        c = std::make_shared<JVBLEChannelService>();
        channel = c;
        auto reply = m_replies.find(uuid);
        if (reply != m_replies.end())
            channel->setCompletionBlock(reply->second);
    }
    channel->discoverBleChannelServices(p, nullptr);
    return channel->isConnected() ? channel : nullptr;
}

bool JarvoSmartBLEManager::isBLEChannelDeviceConnect(const std::string& uuid)
{
    return channelFor(uuid) != nullptr;
}

bool JarvoSmartBLEManager::sendChannelRequest(const std::string& uuid, const std::string& request)
{
    auto channel = channelFor(uuid);
    return channel && channel->send(request);
}

bool JarvoSmartBLEManager::appApplyLaunch(const std::string& uuid)
{
    return sendChannelRequest(uuid, "launch");
}

bool JarvoSmartBLEManager::appMandatoryTrans(const std::string& uuid)
{
    return sendChannelRequest(uuid, "trans");
}

void JarvoSmartBLEManager::setCompletionBlock(ChannelReply reply, const std::string& uuid)
{
    std::shared_ptr<JVBLEChannelService> channel;
    {
        std::lock_guard guard(m_lock);
        m_replies[uuid] = reply;
        auto it = m_channels.find(uuid);
        if (it != m_channels.end())
            channel = it->second;
    }
    if (channel)
        channel->setCompletionBlock(std::move(reply));
}

void JarvoSmartBLEManager::reset()
{
    std::lock_guard guard(m_lock);
    m_channels.clear();
    m_replies.clear();
}
