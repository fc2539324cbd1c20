#pragma once
// JarvoSmartRouterActivator: new devices let onto the home's network by
// its router (docs/protocols.md 30.13). Routers of the home (online,
// device attribute bit 3) are ordered over MQTT (protocol 32) to admit
// the unconfigured devices near them for the run's length, handing each
// the router's own network and a discovery token; the devices activate
// and wait in no home, the kit polls the token and reports each one, and
// bindDeviceWithHomeId puts the chosen ones into a home.
//
//   auto router = std::make_shared<JarvoSmartRouterActivator>();
//   router->setDelegate(service);                 // weak
//   auto routers = router->autoActiveRouterDeviceListWithHomeId(homeId);
//   router->startDiscoverRouterWithDevIds(ids, token, 0, 120, [] {}, [](const NSError&) {});
//   router->stopDiscover();
//
// One object per caller. Every call ends in exactly one of its blocks, on
// the main queue; a start without routers or with a malformed token
// fails, and a router that cannot be ordered fails the start. Without a
// caller's token the kit takes a discovery token for the routers' home.
// At the time-out with no device the delegate hears error 1512 once.
// The token is a secret: nothing here logs it.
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
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartRouterActivator;

class JarvoSmartRouterActivatorDelegate {
public:
    virtual ~JarvoSmartRouterActivatorDelegate() = default;
    virtual bool respondsToDidReceiveRouterConfigDevice() const { return false; }
    virtual void routerActivator_didReceiveAutoConfigDevice_error(JarvoSmartRouterActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
    {
        (void)activator, (void)device, (void)error;
    }
};

class JarvoSmartRouterActivator : public std::enable_shared_from_this<JarvoSmartRouterActivator> {
public:
    static constexpr std::int64_t kRouterProtocol = 32;
    static constexpr unsigned kRouterAttributeBit = 3;
    static constexpr double kDefaultTimeout = 120;
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    ~JarvoSmartRouterActivator();

    // The home's cached devices that are online and can admit new devices.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> autoActiveRouterDeviceListWithHomeId(std::int64_t homeId) const;

    void setDelegate(std::weak_ptr<JarvoSmartRouterActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartRouterActivatorDelegate> delegate() const { return m_delegate.lock(); }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // Stops a run before; a time-out of 0 or less means 120 s. `type` is
    // how the routers admit devices (0: every unconfigured device that asks).
    void startDiscoverRouterWithDevIds(const std::vector<std::string>& devIds, const std::string& token,
        std::int64_t type, double timeout, Success success, Failure failure);
    void startDiscoverRouterWithDevIds(const std::vector<std::string>& devIds, std::int64_t type, double timeout,
        Success success, Failure failure);
    // The routers stop admitting; nothing more is reported.
    void stopDiscover();
    bool isRunning() const { return m_run && m_run->isRunning(); }
    void bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds, Success success,
        Failure failure);

private:
    std::weak_ptr<JarvoSmartRouterActivatorDelegate> m_delegate;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVAssistedDiscoveryRun> m_run;
    // Bumped by every start and stop: a token that comes after them is dropped.
    unsigned m_generation { 0 };
};
