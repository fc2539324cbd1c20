#pragma once
// JVASActivatorAutoService: the base of every search technology service
// and the service of bit 64 itself, automatic discovery: the home's
// online devices with device attribute bit 0 pass their Wi-Fi and a token
// to new devices near them (JarvoSmartAutoActivator); found devices become
// kind-0 entries, and chosen ones are bound into the current home.
//
// The base gives every service its fields (the engine as delegate, its bit,
// the configuration, the found-records list under a lock) and the reset of
// unadded devices ("jarvo.m.device.reset" 2.0 with the tokens the engine's
// poll wrote into the records).
//
//   auto service = std::make_shared<JVASActivatorAutoService>();
//   service->setDelegate(engine);
//   service->setConfig(config);
//   service->startSearchDevice();
//
// Mended against the plain reading: refused entries (DEVICE_ALREADY_BIND,
// APP_PRODUCT_UNSUPPORT) end failed with their own error, never as added;
// reports reach the engine on the main queue and never under the lock;
// a stop clears only its own kit delegate.
//
// Thread rule: the engine calls on the main queue; kit callbacks may come
// on any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/foundation/NSObject.h"
#include "sdk/activator/JarvoSmartAutoActivator.h"
#include "sdk/activator/search/JVActivitorDeviceInfoViewModel.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVASActivatorAutoService : public NSObject,
                                 public JVDeviceActivatorProtocol,
                                 public JarvoSmartAutoActivatorDelegate {
    JV_CLASS(JVASActivatorAutoService, NSObject)
public:
    static constexpr double kDiscoverySeconds = 120;
    static constexpr const char* kResetApi = "jarvo.m.device.reset";

    JVASActivatorAutoService() { m_activatorType = JVASActivatorAuto; }

    void setDelegate(std::weak_ptr<JVSearchActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVSearchActivatorDelegate> delegate() const { return m_delegate.lock(); }
    std::int64_t activatorType() const { return m_activatorType; }
    void setConfig(JVSearchActivatorConfig config) { m_config = std::move(config); }
    const JVSearchActivatorConfig& config() const { return m_config; }
    void setIsCustomUI(bool value) { m_isCustomUI = value; }
    bool isCustomUI() const { return m_isCustomUI; }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }
    // Product information lookups; made on first read.
    const std::shared_ptr<JVActivitorDeviceInfoViewModel>& infoViewModel();

    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    void activateResult(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error) override;
    void resetUnbindDevices(const JVActivatorDeviceModels& entries) override;

    void getTokenSuccess(std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure);
    void beginZeroConfig(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& helpers);

    bool respondsToDidReceiveAutoConfigDevice() const override { return true; }
    void autoActivator_didReceiveAutoConfigDevice_error(JarvoSmartAutoActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;

    // The post data of a reset: distinct tokens in first-seen order, every
    // device id in order (tests read it).
    static Value resetPostData(const JVActivatorDeviceModels& entries);

protected:
    // A kit's found record: kept once per device id (under the lock), then
    // reported as a kind-0 entry of this service on the main queue.
    void foundRecord(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error,
        bool skipMeshNodes);
    // Remembers the id; false when it was already known.
    bool rememberDevice(const std::string& devId);
    // The engine's reports, always on the main queue.
    void reportFound(const JVActivatorDeviceModelPtr& entry);
    void reportResults(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error);
    void reportAction(std::uint64_t action, const JVActivatorDeviceModels& entries);
    // Marks and reports the entries failed with the error (status 3).
    void failEntries(const JVActivatorDeviceModels& entries, const NSError& error);
    std::shared_ptr<JarvoSmartRequest> request();
    std::int64_t currentHomeId() const;
    void showError(const NSError& error) const;

    std::int64_t m_activatorType;
    JVSearchActivatorConfig m_config;
    bool m_isCustomUI { false };

private:
    std::weak_ptr<JVSearchActivatorDelegate> m_delegate;
    std::mutex m_lock;
    std::set<std::string> m_deviceArray;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVActivitorDeviceInfoViewModel> m_infoViewModel;
};

// Splits chosen Wi-Fi entries for a bind: refused ones stay out of the
// cloud call; with skipOtherErrors, entries with any other error too.
struct JVSearchBindSplit {
    std::vector<std::string> bindIds;
    JVActivatorDeviceModels refused;
    static JVSearchBindSplit of(const JVActivatorDeviceModels& entries, bool skipOtherErrors);
};

// Sets each entry's status after a configuration: refused entries fail
// with their own error whatever the call said; the rest are added on
// success, failed on error.
void JVSearchMarkResults(const JVActivatorDeviceModels& entries, const std::optional<NSError>& error);
