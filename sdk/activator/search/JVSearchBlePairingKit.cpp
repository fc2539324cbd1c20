#include "sdk/activator/search/JVSearchBlePairingKit.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"

std::shared_ptr<JVSearchBlePairingKit> JVSearchBlePairingKit::create()
{
    return std::shared_ptr<JVSearchBlePairingKit>(new JVSearchBlePairingKit());
}

void JVSearchBlePairingKit::activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
    std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success, std::function<void(const NSError&)> failure)
{
    JarvoSmartBLEManager::sharedInstance()->activeBLE(adv, homeId,
        [success](const std::shared_ptr<JarvoSmartDeviceModel>& device) {
            if (success)
                success(device);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSearchBlePairingKit::startConfigBLEWifiDevice(const std::string& uuid, std::int64_t homeId,
    const std::string& productId, const std::string& ssid, const std::string& password, double timeout,
    std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)> success, std::function<void(const NSError&)> failure)
{
    // A run still under way ends before the next one starts.
    endWifiRun(m_wifiRun, nullptr, jvsdk_BLEErrorWithErrorCode(JVBLEActiveError::Cancel,
                                       JVBLEActiveError::message(JVBLEActiveError::Cancel)));
    unsigned run = ++m_wifiRun;
    m_wifiSuccess = std::move(success);
    m_wifiFailure = std::move(failure);
    auto activator = JarvoSmartBLEWifiActivator::sharedInstance();
    activator->setBleWifiDelegate(weak_from_this());
    std::weak_ptr<JVSearchBlePairingKit> weak = weak_from_this();
    activator->startConfigBLEWifiDeviceWithUUID(uuid, homeId, productId, ssid, password, timeout, [] {},
        [weak, run](const NSError& error) {
            if (auto self = weak.lock())
                self->endWifiRun(run, nullptr, error);
        });
}

void JVSearchBlePairingKit::bleWifiActivator_didReceiveBLEWifiConfigDevice_error(JarvoSmartBLEWifiActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    endWifiRun(m_wifiRun, error ? nullptr : device, error);
}

void JVSearchBlePairingKit::endWifiRun(unsigned run, std::shared_ptr<JarvoSmartDeviceModel> device,
    std::optional<NSError> error)
{
    if (run != m_wifiRun || (!m_wifiSuccess && !m_wifiFailure))
        return;
    auto success = std::move(m_wifiSuccess);
    auto failure = std::move(m_wifiFailure);
    m_wifiSuccess = nullptr;
    m_wifiFailure = nullptr;
    if (!device && !error)
        error = jvsdk_BLEErrorWithErrorCode(1501, "the device did not come back");
    // Always later on the main queue, so no caller hears inside its own call.
    DispatchQueue::main()->async([success, failure, device, error] {
        if (error) {
            if (failure)
                failure(*error);
        } else if (success) {
            success(device);
        }
    });
}

void JVSearchBlePairingKit::stopDiscover()
{
    bool running = m_wifiSuccess || m_wifiFailure;
    endWifiRun(m_wifiRun, nullptr, jvsdk_BLEErrorWithErrorCode(JVBLEActiveError::Cancel,
                                       JVBLEActiveError::message(JVBLEActiveError::Cancel)));
    if (running)
        JarvoSmartBLEWifiActivator::sharedInstance()->stopDiscover();
}
