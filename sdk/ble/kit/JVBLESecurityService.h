#pragma once
// JVBLESecurityService: the app's one road to single devices of the secure
// family. It connects a peripheral and registers its write/notify service
// (type 5), asks the device's information, pairs (key schedule, pair
// request), moves a paired device to the active list and tells the cloud
// its versions, sends commands and data points, disconnects, and works
// through the queue of advertising secure peripherals the base service
// hands it: unpaired ones are listed, the account's own are reconnected
// and paired again, and a bound device the cloud reports free is told to
// drop its binding. docs/protocols.md 43.
//
//   auto sec = JVBLESecurityService::sharedInstance();
//   sec->connectPeripheral(adv, [] { ... }, [](const NSError& e) { ... });
//   bool paired = sec->activeBLE(uuid, devId, pwd, false);   // never on the main queue
//
// Blocks run on the main queue, each call ending in exactly one of them;
// pair and activeBLE block their (background) thread until the device
// answers, at most 15 s.
//
// Thread-safety: calls from any thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/ble/codec/JVBLESecurityDevInfo.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

inline constexpr const char* kNotificationBLESecretEDeviceDisconnect = "kNotificationBLESecretEDeviceDisconnect";
inline constexpr const char* kNotificationDiscoverChannelServices = "kNotificationDiscoverChannelServices";
inline constexpr const char* kNotificationBLENotificationErrorNetworkReport = "kNotificationBLENotificationErrorNetworkReport";
// The object is the percent sent; the user info's "uuid" names the device.
inline constexpr const char* kNotificationBLEUpgradeProgress = "kNotificationBLEUpgradeProgress";

class JVBLESecurityService : public JVBLEAgentDelegate, public std::enable_shared_from_this<JVBLESecurityService> {
public:
    using Failure = std::function<void(const NSError&)>;
    using Answer = std::function<void(const Bytes&)>;
    static constexpr double kConnectTimeout = 10;
    static constexpr double kPairWaitSeconds = 15;
    static constexpr double kReadySeconds = 0.5;

    static std::shared_ptr<JVBLESecurityService> sharedInstance();
    // Drops the shared instance with its agent and queue (tests).
    static void resetShared();

    std::shared_ptr<JVBLEAgent> agent();

    // The advertising unpaired peripheral of the model's uuid; 121 when there is none.
    void connectPeripheral(const JVBLEAdvModel& adv, std::function<void()> success, Failure failure);
    // 101 connection, 102 no service, 103 no write or notify characteristic.
    void connectPeripheral(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p,
        std::function<void()> success, Failure failure);
    // Disconnects and keeps the peripheral for a reconnection.
    void disconnectDevice(const std::string& uuid);

    // `timeout`: how long the answer may take; 0 the writer's own (5 s).
    void publishCommandWithUUID(const std::string& uuid, std::uint16_t type, const Bytes& data, Answer success,
        Failure failure, double timeout = 0);
    void publishDpsWithUUID(const std::string& uuid, const Value& dps, std::function<void()> success, Failure failure);
    void getDevInfoWithUUID(const std::string& uuid, std::function<void(const JVBLESecurityDevInfo&)> success,
        Failure failure);
    // Key 1 and the IV text from the cloud first, each when given.
    void getDevInfoWithUUID(const std::string& uuid, const std::string& secretKey, const std::string& ivString,
        std::function<void(const JVBLESecurityDevInfo&)> success, Failure failure);
    void getAdvancedSecretKeyWithUUID(const std::string& uuid, std::function<void(const std::string&)> success,
        Failure failure);

    // Blocking; false on the main queue, for an empty password, or when the
    // device does not answer 00 or 02. A bonded device's failure names its
    // step in `failedStep` by the activation's codes (104 its information,
    // 105 a refused or unanswered pair request), for its reconnect's record.
    bool pair(const std::string& uuid, const std::string& pwd, long* failedStep = nullptr);
    bool activeBLE(const std::string& uuid, const std::string& devId, const std::string& pwd, bool needAllDP,
        long* failedStep = nullptr);

    // A paired device's data points by device id (the device object's road).
    void publishDps(const std::string& devId, const Value& dps, std::function<void()> success, Failure failure);
    bool isDeviceConnected(const std::string& devId) const;

    // The queue of advertising secure peripherals (uuid -> peripheral).
    void handlerPeripheral(const std::map<std::string, std::shared_ptr<JVBLEPeripheral>>& queue);
    void stopListening(bool clear);
    std::size_t queuedCount() const;

    // Firmware (type 0) or MCU (type 1) upgrade of a connected device,
    // resuming what the device already holds of the image; progress goes
    // out as kNotificationBLEUpgradeProgress (0 to 100). Each packet waits
    // at most 5 s; a disconnect, the app going to the background or a
    // refused packet ends it with one failure.
    void sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image, unsigned otaType,
        const std::string& version, std::function<void()> success, Failure failure);
    // A module upgrade with no product id and no version text.
    void sendOTAPack(const std::string& uuid, const Bytes& image, std::function<void()> success, Failure failure)
    {
        sendOTAPack(uuid, "", image, 0, "", std::move(success), std::move(failure));
    }

    // A gateway left: its device goes.
    void gatewayRemoved(const std::string& gwId);

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;

    // Tests: the cloud check and key fetch of the binding removal go here.
    using KeyFetch = std::function<void(const JVBLEAdvModel&, std::function<void(const Value&)>, Failure)>;
    void setKeyFetch(KeyFetch fetch);

private:
    void handleNext();
    void continueQueue();
    void reconnectOwn(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv);
    void removeForeignBinding(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv);
    // The devices whose foreign binding is being dropped start afresh with
    // a new shared service.
    static void forgetForeignDrops();
    void requeue(const std::shared_ptr<JVBLEPeripheral>& p);
    void wireReports(const std::shared_ptr<JVBLEWriteNotifyService>& wns, const std::string& devId);

    mutable std::mutex m_lock;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::map<std::string, std::shared_ptr<JVBLEPeripheral>> m_queue;
    bool m_running { false };
    KeyFetch m_keyFetch;
};
