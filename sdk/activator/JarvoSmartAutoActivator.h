#pragma once
// JarvoSmartAutoActivator: new devices brought in by devices the home
// already has (docs/protocols.md 30.12). Helper devices (online, device
// attribute bit 0) are ordered over MQTT (protocol 31) to pass their own
// Wi-Fi and a discovery token to the unconfigured devices near them; the
// devices activate and wait in no home, the kit polls the token and
// reports each one, and bindDeviceWithHomeId puts the chosen ones into a
// home.
//
//   auto autoKit = JarvoSmartAutoActivator::sharedInstance();
//   auto helpers = JarvoSmartAutoActivator::autoActiveSupportedDeviceListWithHomeId(homeId);
//   autoKit->getTokenWithHomeId(homeId, [=](const std::string& token) {
//       autoKit->startDiscoverWithDevIds(ids, token, 120, [] {}, [](const NSError&) {});
//   }, onError);
//
// Every call ends in exactly one of its blocks, on the main queue; a start
// without helpers or token fails. At the time-out with no device the
// delegate hears error 1512 once.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/activator/JVAssistedDiscoveryRun.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartAutoActivator;

class JarvoSmartAutoActivatorDelegate {
public:
    virtual ~JarvoSmartAutoActivatorDelegate() = default;
    virtual bool respondsToDidReceiveAutoConfigDevice() const { return false; }
    virtual void autoActivator_didReceiveAutoConfigDevice_error(JarvoSmartAutoActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
    {
        (void)activator, (void)device, (void)error;
    }
};

class JarvoSmartAutoActivator : public std::enable_shared_from_this<JarvoSmartAutoActivator> {
public:
    static constexpr std::int64_t kAssistProtocol = 31;
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    static std::shared_ptr<JarvoSmartAutoActivator> sharedInstance();
    // The home's cached devices that are online and may help (attribute bit 0).
    static std::vector<std::shared_ptr<JarvoSmartDeviceModel>> autoActiveSupportedDeviceListWithHomeId(std::int64_t homeId);

    void setDelegate(std::weak_ptr<JarvoSmartAutoActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartAutoActivatorDelegate> delegate() const { return m_delegate.lock(); }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }
    // A discovery token for the home (28.7).
    void getTokenWithHomeId(std::int64_t homeId, std::function<void(const std::string&)> success, Failure failure);
    // Stops a run before; a time-out of 0 or less means 120 s.
    void startDiscoverWithDevIds(const std::vector<std::string>& devIds, const std::string& token, double timeout,
        Success success, Failure failure);
    // The helpers stop passing the token on; nothing more is reported.
    void stopDiscover();
    bool isRunning() const { return m_run && m_run->isRunning(); }
    void bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds, Success success,
        Failure failure);
    void reset();

private:
    JarvoSmartAutoActivator() = default;

    std::weak_ptr<JarvoSmartAutoActivatorDelegate> m_delegate;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVAssistedDiscoveryRun> m_run;
};
