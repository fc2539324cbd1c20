#pragma once
// JarvoSmartBLEWifiActivator: pairs a device that advertises over Bluetooth
// LE and then joins the home's Wi-Fi. It fetches a pairing token, hands the
// Wi-Fi name, password and token to the device over the secure channel
// (JVBLEActiveService's BLE+Wi-Fi road) or, for a device not of the secure
// family, over the plain road's frames (JVBLEWifiActivatorService), records
// the run's analytics (never the register string's secret), and polls the
// cloud for the device
// activated with that token. Every run ends at the delegate once: the
// device, or an error (the poll's time-out 1512 included, a network error
// the device reports by its code, 108 for a device the cloud refused).
//
//   auto a = JarvoSmartBLEWifiActivator::sharedInstance();
//   a->setBleWifiDelegate(delegate);
//   a->startConfigBLEWifiDeviceWithUUID(uuid, homeId, pid, ssid, pwd, 100, started, failed);
//
// Thread rule: main queue.

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartBLEWifiActivator;
class JVBLEActiveService;
class JVPollDeviceService;

class JarvoSmartBLEWifiActivatorDelegate {
public:
    virtual ~JarvoSmartBLEWifiActivatorDelegate() = default;
    // An empty record with the error on a failure.
    virtual void bleWifiActivator_didReceiveBLEWifiConfigDevice_error(JarvoSmartBLEWifiActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) = 0;
};

// Analytics of a run (docs/protocols.md 54.6).
inline constexpr const char* kBLEWifiStartEvent = "cf96e6de830b876f3a4e4be44ed08b7b";
inline constexpr const char* kBLEWifiTimedEvent = "9bdc5e88ec8589fbe7fd49847ef5bc61";
inline constexpr const char* kBLEWifiFailureEvent = "f22f53893cedc95aa34844b792f341ba";
inline constexpr const char* kBLEWifiSuccessEvent = "3c99d3ab3debaf41d896296b490d2a85";

class JarvoSmartBLEWifiActivator : public std::enable_shared_from_this<JarvoSmartBLEWifiActivator> {
public:
    static constexpr double kPollDelaySeconds = 5;
    // A device's network-error report as its code: the leading decimal
    // digits of the report's lower-case hex text (05 gives 5, 12 gives 12,
    // 0a gives 0, which is no error).
    static long networkErrorCode(const Bytes& report);

    static std::shared_ptr<JarvoSmartBLEWifiActivator> sharedInstance();

    void setBleWifiDelegate(std::weak_ptr<JarvoSmartBLEWifiActivatorDelegate> delegate) { m_delegate = std::move(delegate); }
    // `success` when the credentials went to the device (the poll runs on),
    // `failure` when they could not; the device's outcome goes to the delegate.
    void startConfigBLEWifiDeviceWithUUID(const std::string& uuid, std::int64_t homeId, const std::string& productId,
        const std::string& ssid, const std::string& password, double timeout, std::function<void()> success,
        std::function<void(const NSError&)> failure);
    // Ends the run's listening and the link it left open.
    void stopDiscover();

private:
    void report(const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error, bool ends);
    void startPoll(double timeout);
    // Which road: the stored advertisement of the secure family (5, 6) or
    // not; nothing for a device the scan no longer holds.
    static std::optional<bool> storedSecure(const std::string& uuid);
    static NSError noSuchDevice();
    // Ends the run's own Bluetooth link and drops its registry entries.
    void releaseLink();
    Value tokenAttribute() const;
    void track(const char* trackType, Value attributes, const Value& infos);
    void failureEvent();

    std::weak_ptr<JarvoSmartBLEWifiActivatorDelegate> m_delegate;
    std::shared_ptr<JVBLEActiveService> m_active;
    std::shared_ptr<JVPollDeviceService> m_poll;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
    std::string m_uuid;
    std::string m_token;
    std::string m_type;
    std::string m_step;
    std::string m_identifier;
    double m_freeDate { 0 };
    std::int64_t m_homeId { 0 };
    std::uint64_t m_run { 0 };
    bool m_ended { true };
};
