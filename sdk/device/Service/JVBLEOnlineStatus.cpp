#include "sdk/device/Service/JVBLEOnlineStatus.h"

#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVBLEOnlineStatus> JVBLEOnlineStatus::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVBLEOnlineStatus>());
    return instance;
}

void JVBLEOnlineStatus::updateBLEOnlineStatusWithDevId(const std::string& devId, bool status)
{
    if (devId.empty())
        return;
    {
        std::lock_guard l(m_lock);
        auto it = m_bleList.find(devId);
        if (it != m_bleList.end() && it->second == status)
            return;
        m_bleList[devId] = status;
    }
    JVDeviceUtils::gatewayInfoUpdate(devId);
}

bool JVBLEOnlineStatus::isOnline(const std::string& devId) const
{
    {
        std::lock_guard l(m_lock);
        auto it = m_bleList.find(devId);
        if (it != m_bleList.end())
            return it->second;
    }
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    return device && device->gwType() == "v";
}

bool JVBLEOnlineStatus::isBLECloudOnline(const std::string& devId) const
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    return device && device->isWifiOnline();
}

void JVBLEOnlineStatus::clear()
{
    std::lock_guard l(m_lock);
    m_bleList.clear();
}

std::size_t JVBLEOnlineStatus::count() const
{
    std::lock_guard l(m_lock);
    return m_bleList.size();
}
