#pragma once
// JarvoSmartActivator: the pairing kit's facade, the one object the
// pairing screens drive (docs/protocols.md 30 has every call and frame).
//
// A run puts new devices into a home:
//   1. getTokenWithProductKey / getTokenWithHomeId: the cloud's pairing
//      token for one home, as a register string (region, token, secret).
//   2. startConfigWiFi (EZ, AP or QR code) or startEZMultiConfigWiFiWithSsid:
//      the Wi-Fi name, password and register string reach the device (EZ in
//      datagram lengths, AP sealed over the device's hotspot, QR on the
//      device's camera), the device joins the network and activates itself
//      with the cloud.
//   3. The kit polls the cloud by token (JVPollDeviceService) 2 s after
//      each answer and reports each device once to the delegate.
//
//   auto kit = JarvoSmartActivator::sharedInstance();
//   kit->setDelegate(screen);                         // weak
//   kit->getTokenWithHomeId(homeId, [](const std::string& token) {
//       JarvoSmartActivator::sharedInstance()->startConfigWiFi(JVActivatorModeEZ, ssid, password, token, 100);
//   }, [](const NSError& error) { ... });
//   kit->stopConfigWiFi();                             // when the screen leaves
//
// What the delegate hears, always on the main queue:
//   - a single Wi-Fi run: activator_didReceiveDevice_step_error with step 1
//     (the device is there), step 2 about 1 s later (registered), step 3
//     (activated, or refused with the cloud's error, e.g.
//     DEVICE_ALREADY_BIND); or step 4 with error 1512 and no device at the
//     time-out. Steps 3 and 4 also go to activator_didReceiveDevice_error,
//     which ends the run: it is the run's one final answer.
//   - a multi-device or wired gateway run: activator_didReceiveDevice_error for each device,
//     and once with 1512 at the time-out when none came.
//   - a run that cannot start (no Wi-Fi route, a 5 GHz network for EZ, a
//     bad register string, a hotspot that refused AP) ends at once with one
//     activator_didReceiveDevice_error carrying the reason and no device.
//
// The register string and the password are secrets: nothing here logs them.
//
// Thread rule: call on the main queue. Time-outs and polls run on the
// platform clock. Tests point the links at loopback (setLinkOptions).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/activator/JVAPConfigClient.h"
#include "sdk/activator/JVBleMeshMultiActivatorService.h"
#include "sdk/activator/JVEZSender.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/activator/JVSubDeviceActivator.h"
#include "sdk/activator/JVWiredTokenSender.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartActivator;

enum JVActivatorMode : int { JVActivatorModeEZ = 0, JVActivatorModeAP = 1, JVActivatorModeQRCode = 2 };

class JarvoSmartActivatorDelegate {
public:
    virtual ~JarvoSmartActivatorDelegate() = default;
    // Optional: a delegate that answers it says so.
    virtual bool respondsToDidReceiveDeviceStep() const { return false; }
    virtual void activator_didReceiveDevice_step_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, int step, const std::optional<NSError>& error)
    {
        (void)activator, (void)device, (void)step, (void)error;
    }
    virtual bool respondsToDidReceiveDevice() const { return false; }
    virtual void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
    {
        (void)activator, (void)device, (void)error;
    }
};

// Where the runs send. Defaults are the real network's; the interface
// address, when empty, is the joined Wi-Fi network's.
struct JVActivatorLinkOptions {
    std::string interfaceAddress;
    std::string broadcastHost { "255.255.255.255" };
    std::uint16_t ezBroadcastPort { JVEZSequence::kBroadcastPort };
    bool ezMulticast { true };
    std::string apHost { "192.168.176.1" };
    std::uint16_t apPort { JVAPFrame::kPort };
    double apTimeLimit { 10 };
    std::uint16_t wiredPort { JVWiredTokenSender::kPort };
    // Between a device's step 1 and step 2.
    double registeredDelay { 1.0 };
};

class JarvoSmartActivator : public std::enable_shared_from_this<JarvoSmartActivator> {
public:
    static constexpr double kDefaultTimeout = 100;
    static constexpr const char* kTokenApi = "jarvo.m.device.token.create";

    using TokenSuccess = std::function<void(const std::string& registerString)>;
    using Failure = std::function<void(const NSError& error)>;

    static std::shared_ptr<JarvoSmartActivator> sharedInstance();

    void setDelegate(std::weak_ptr<JarvoSmartActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartActivatorDelegate> delegate() const { return m_delegate.lock(); }
    void setLinkOptions(JVActivatorLinkOptions options) { m_links = std::move(options); }
    const JVActivatorLinkOptions& linkOptions() const { return m_links; }
    // Tests give the kit a request object of their own; nil: a new one per call.
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // Exactly one block runs, on the main queue. The product key and the
    // device's uuid are sent only when not empty; a token for a uuid admits
    // that device only.
    void getTokenWithProductKey(const std::string& productKey, std::int64_t homeId, TokenSuccess success,
        Failure failure, const std::string& uuid = {});
    void getTokenWithHomeId(std::int64_t homeId, TokenSuccess success, Failure failure);
    // The pairing token of a proprietary mesh node (a mesh gateway joining
    // Wi-Fi): the node's mesh, id, product, uuid, auth key and version as
    // the token's options, the home of the cached mesh record as "gid" (0
    // without one, which the cloud refuses). Exactly one block runs, on
    // the main queue (JarvoSmartActivatorMeshToken.cpp).
    void getTokenWithMeshId(const std::string& meshId, const std::string& nodeId, const std::string& productId,
        const std::string& uuid, const std::string& authKey, const std::string& version, TokenSuccess success,
        Failure failure);

private:
    // The register string of a token answer, else the malformed-token error.
    static void answerToken(const Value& result, const TokenSuccess& success, const Failure& failure);

public:
    std::int64_t homeId() const { return m_homeId; }

    // Stops earlier runs. A time-out of 0 or less means 100 s.
    void startConfigWiFi(JVActivatorMode mode, const std::string& ssid, const std::string& password,
        const std::string& token, double timeout);
    void startEZMultiConfigWiFiWithSsid(const std::string& ssid, const std::string& password,
        const std::string& token, double timeout);
    // Offers the token to the wired gateways of the product on the local
    // network (every product when empty); each gateway that activates is
    // reported like a multi-device run's devices.
    void startConfigWiFiWithToken(const std::string& token, const std::string& productId, double timeout);
    // Lets new sub-devices join the gateway (over MQTT) for the time-out (0
    // or less: 100 s); each one that joins is reported like a multi-device
    // run's devices. Stops earlier runs.
    void activeSubDeviceWithGwId(const std::string& gwId, double timeout);
    // A proprietary mesh gateway's Wi-Fi run: the manager logs in to the
    // gateway of its wifiMac() and hands it the Wi-Fi data and the register
    // string; each device the token brings is reported like a multi-device
    // run's devices, 1512 at the time-out (0 or less: 100 s). Without a
    // current mesh, a gateway to configure or a well-formed register string
    // it ends at once with one error (JarvoSmartActivatorMeshWiFi.cpp).
    void startBleMeshConfigWiFiWithSsid(const std::string& ssid, const std::string& password,
        const std::string& token, double timeout);
    // Ends that run when it is the gateway's; the gateway stops accepting.
    void stopActiveSubDeviceWithGwId(const std::string& gwId);
    // Stops every run; nothing more reaches the delegate from them.
    void stopConfigWiFi();
    bool isRunning() const { return m_running && (!m_subDevices || m_subDevices->isRunning()); }

    // The joined Wi-Fi network's name; nil when there is none or its BSSID
    // reads all zeros.
    static std::optional<std::string> currentWifiSSID();
    // Reads it off the main queue, then calls one block on the main queue:
    // success with a non-empty name, else failure (its error is nil).
    static void getSSID(std::function<void(const std::string&)> success,
        std::function<void(const std::optional<NSError>&)> failure);

    // Forgets the delegate, the link options and the runs (tests).
    void reset();

private:
    JarvoSmartActivator() = default;
    void startRun(JVActivatorMode mode, bool multi, const std::string& ssid, const std::string& password,
        const std::string& token, double timeout);
    void failRun(const NSError& error);
    // Stops any run and opens a new one (`timeout` defaulted in place); the
    // answer refuses that run later, after its start returned, if it is
    // still the current one.
    std::function<void(NSError)> openRun(bool multi, double& timeout);
    void startPolling(const std::string& token, double timeout);
    void onPoll(const JVPollDeviceService::Update& update);
    void deliverStep(const std::shared_ptr<JarvoSmartDeviceModel>& device, int step, const std::optional<NSError>& error);
    void deliverDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error);
    std::shared_ptr<JarvoSmartRequest> request();

    std::weak_ptr<JarvoSmartActivatorDelegate> m_delegate;
    JVActivatorLinkOptions m_links;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::int64_t m_homeId { 0 };
    bool m_running { false };
    bool m_multi { false };
    unsigned m_run { 0 };
    std::shared_ptr<JVPollDeviceService> m_poll;
    std::shared_ptr<JVEZSender> m_ez;
    std::shared_ptr<JVAPConfigClient> m_ap;
    std::shared_ptr<JVWiredTokenSender> m_wired;
    std::shared_ptr<JVSubDeviceActivator> m_subDevices;
    std::shared_ptr<JVBleMeshMultiActivatorService> m_meshWifi;
};
