#pragma once
// JarvoSmartDiscovery: finds devices first and puts them into a home
// later. Its token is a discovery token: the devices it brings activate
// but stay in no home until bindDeviceWithHomeId puts the chosen ones into
// one ("jarvo.m.devs.user.group.bind"); the cloud binds only devices this
// account found (docs/protocols.md 30.7).
//
//   auto discovery = std::make_shared<JarvoSmartDiscovery>();
//   discovery->setDelegate(page);
//   discovery->getTokenWithHomeId(homeId, [=](const std::string& token) {
//       discovery->startDiscoveryWithSsid(ssid, password, token, 100, [] {}, [](const NSError&) {});
//   }, onError);
//   ... discovery_didDiscoveryDevice_error for each device ...
//   discovery->bindDeviceWithHomeId(homeId, {devId}, [] { ... }, [](const NSError& e) { ... });
//
// Every call ends in exactly one of its blocks, on the main queue; a start
// that cannot begin fails instead of succeeding. The run is an EZ run to
// every device that listens, polled like the activator's.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/activator/JVEZSender.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/JarvoSmartActivator.h"

class JarvoSmartDiscovery;

class JarvoSmartDiscoveryDelegate {
public:
    virtual ~JarvoSmartDiscoveryDelegate() = default;
    virtual bool respondsToDidDiscoveryDevice() const { return false; }
    virtual void discovery_didDiscoveryDevice_error(JarvoSmartDiscovery& discovery,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
    {
        (void)discovery, (void)device, (void)error;
    }
};

class JarvoSmartDiscovery : public std::enable_shared_from_this<JarvoSmartDiscovery> {
public:
    static constexpr const char* kBindApi = "jarvo.m.devs.user.group.bind";
    using Success = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    void setDelegate(std::weak_ptr<JarvoSmartDiscoveryDelegate> delegate) { m_delegate = std::move(delegate); }
    // Where the EZ datagrams go; the activator's options by default.
    void setLinkOptions(JVActivatorLinkOptions options) { m_links = std::move(options); }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // A discovery token for the home (devices wait for their bind).
    void getTokenWithHomeId(std::int64_t homeId, std::function<void(const std::string&)> success, Failure failure);
    // Stops a run before; a time-out of 0 or less means 100 s.
    void startDiscoveryWithSsid(const std::string& ssid, const std::string& password, const std::string& token,
        double timeout, Success success, Failure failure);
    void stopDiscovery();
    bool isRunning() const { return m_poll != nullptr; }
    // The token the running poll asks by (characters 2 to 9 of the register string).
    std::string pollToken() const { return m_poll ? m_poll->token() : std::string(); }
    void bindDeviceWithHomeId(std::int64_t homeId, const std::vector<std::string>& devIds, Success success,
        Failure failure);

private:
    std::shared_ptr<JarvoSmartRequest> request();
    void onPoll(const JVPollDeviceService::Update& update);

    std::weak_ptr<JarvoSmartDiscoveryDelegate> m_delegate;
    std::optional<JVActivatorLinkOptions> m_links;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVPollDeviceService> m_poll;
    std::shared_ptr<JVEZSender> m_ez;
    unsigned m_run { 0 };
};
