#include "sdk/ble/kit/JarvoSmartBLEWifiActivator.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::shared_ptr<JarvoSmartBLEWifiActivator> JarvoSmartBLEWifiActivator::sharedInstance()
{
    static auto shared = std::make_shared<JarvoSmartBLEWifiActivator>();
    return shared;
}

void JarvoSmartBLEWifiActivator::report(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::optional<NSError>& error, bool ends)
{
    if (m_ended)
        return;
    if (ends)
        stopDiscover();
    if (auto delegate = m_delegate.lock())
        delegate->bleWifiActivator_didReceiveBLEWifiConfigDevice_error(*this,
            device ? device : std::make_shared<JarvoSmartDeviceModel>(), error);
}

void JarvoSmartBLEWifiActivator::startConfigBLEWifiDeviceWithUUID(const std::string& uuid, std::int64_t homeId,
    const std::string& productId, const std::string& ssid, const std::string& password, double timeout,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto failed = [failure](const NSError& e) {
        DispatchQueue::main()->async([failure, e] {
            if (failure)
                failure(e);
        });
    };
    if (homeId == 0)
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "a home is needed"));
    stopDiscover();
    m_uuid = uuid;
    m_homeId = homeId;
    m_ended = false;
    std::uint64_t run = ++m_run;
    auto status = JVBLEStatusService::sharedInstance();
    std::weak_ptr<JarvoSmartBLEWifiActivator> weak = weak_from_this();
    // The network errors a device reports while it tries the Wi-Fi.
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationBLENotificationErrorNetworkReport,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            if (!self || n.userInfo["uuid"].stringValue() != self->m_uuid)
                return;
            Bytes bytes = n.userInfo["error"].dataValue();
            // The report's first byte is the device's code.
            long code = bytes.empty() ? 0 : bytes[0];
            if (code == 0)
                return;
            JVBLESecurityService::sharedInstance()->disconnectDevice(self->m_uuid);
            self->report(nullptr, jvsdk_BLEErrorWithErrorCode(code), true);
        });
    JarvoSmartActivator::sharedInstance()->getTokenWithProductKey(productId, homeId,
        [weak, run, uuid, productId, ssid, password, timeout, success, failed](const std::string& registerString) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            self->m_token = registerString;
            // The token in the register string, region and secret around it.
            std::string token = registerString.size() == 14 ? registerString : std::string();
            JVBLEAdvModel adv;
            adv.uuid = uuid;
            adv.productId = productId;
            adv.bleType = 6;
            adv.bleProtocolV = 2;
            if (!self->m_active)
                self->m_active = std::make_shared<JVBLEActiveService>();
            self->m_active->activeBLEWifiSecurity(adv, self->m_homeId, ssid, password, token,
                [weak, run, timeout, success](const std::shared_ptr<JarvoSmartDeviceModel>&) {
                    auto self = weak.lock();
                    if (!self || self->m_run != run)
                        return;
                    self->startPoll(timeout);
                    if (success)
                        success();
                },
                [weak, run, failed](const NSError& e) {
                    auto self = weak.lock();
                    if (!self || self->m_run != run)
                        return;
                    self->report(nullptr, e, true);
                    failed(e);
                });
        },
        [weak, run, failed](const NSError& e) {
            auto self = weak.lock();
            if (!self || self->m_run != run)
                return;
            self->report(nullptr, e, true);
            failed(e);
        });
}

void JarvoSmartBLEWifiActivator::startPoll(double timeout)
{
    if (m_token.size() != 14)
        return;
    m_poll = JVPollDeviceService::create();
    std::weak_ptr<JarvoSmartBLEWifiActivator> weak = weak_from_this();
    std::uint64_t run = m_run;
    m_poll->setHandler([weak, run](const JVPollDeviceService::Update& u) {
        auto self = weak.lock();
        if (!self || self->m_run != run)
            return;
        if (!u.device) {
            // The poll's own time-out: the caller hears it too.
            self->report(nullptr, u.error, true);
            return;
        }
        if (u.error) {
            self->report(nullptr, jvsdk_BLEErrorWithErrorCode(108), true);
            return;
        }
        std::string devId = u.device->devId();
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, self->m_homeId,
            [weak, run, devId] {
                auto self = weak.lock();
                if (!self || self->m_run != run)
                    return;
                auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
                self->report(device ? device->deviceModel() : nullptr, std::nullopt, true);
            },
            [weak, run](const NSError& e) {
                if (auto self = weak.lock(); self && self->m_run == run)
                    self->report(nullptr, e, true);
            });
    });
    m_poll->startDiscoverWithRegisterString(m_token, timeout);
}

void JarvoSmartBLEWifiActivator::stopDiscover()
{
    if (m_poll)
        m_poll->stopConfigWiFi();
    m_poll.reset();
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
    if (m_active)
        m_active->cleanReconnectDevice(m_uuid);
    m_ended = true;
}
