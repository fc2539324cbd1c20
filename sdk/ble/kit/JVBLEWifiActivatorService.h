#pragma once
// JVBLEWifiActivatorService: hands the Wi-Fi name, password and pairing
// token to a BLE+Wi-Fi device that is not of the secure family. It
// connects, finds the configuration service, trades randoms with the
// device (query e0), makes the session key, sends the sealed credentials
// (e1), reads the device's verdict and disconnects. The device then joins
// the Wi-Fi and activates itself with the token; finding it in the cloud
// is JarvoSmartBLEWifiActivator's poll. docs/protocols.md 54.5.
//
//   JVBLEWifiActivatorService::sharedInstance()->startConfigBLEWifiDeviceWithUUID(uuid, ssid, pwd, token,
//       [] { ... }, [](const NSError& e) { ... });
//
// A handover ends in exactly one block, on the main queue: success when the
// device took the credentials, else a BLE error: 119 empty name or token,
// 121 no such advertising device, 101 connection, 102 no services, 103 no
// configuration characteristics, 107 the exchange failed, timed out (5 s a
// frame) or the device refused the credentials. Nothing of a key, a random
// or the credentials reaches a log line.
//
// Thread-safety: calls from any thread; one handover at a time.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/codec/JVBLEWifiAdvModel.h"

class JVBLEWifiActivatorService : public JVBLEAgentDelegate,
                                   public std::enable_shared_from_this<JVBLEWifiActivatorService> {
public:
    static constexpr double kConnectTimeout = 10;
    static constexpr double kFrameTimeout = 5;
    static constexpr const char* kServiceUUID = "00001000-6A61-7276-626C-636F6E666967";
    static constexpr const char* kWriteUUID = "00001001-6A61-7276-626C-636F6E666967";
    static constexpr const char* kNotifyUUID = "00001002-6A61-7276-626C-636F6E666967";

    static std::shared_ptr<JVBLEWifiActivatorService> sharedInstance();
    static void resetShared();

    // An open network (empty password) is a network too.
    void startConfigBLEWifiDeviceWithUUID(const std::string& uuid, const std::string& ssid, const std::string& password,
        const std::string& token, std::function<void()> success, std::function<void(const NSError&)> failure);

    // The configuration record of a device's advertisement; nothing when it
    // has no manufacturer data or the data does not read.
    static std::optional<JVBLEWifiAdvModel> getDeviceInfo(const std::shared_ptr<JVBLEPeripheral>& p);
    // A configuration device that left is dropped from the registry under
    // its record's unique id.
    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;

private:
    struct Run;
    std::shared_ptr<JVBLEAgent> agent();
    void exchange(const std::shared_ptr<Run>& run, const Bytes& frame, std::function<void(const Bytes&)> answered);
    void received(const std::shared_ptr<Run>& run, const Bytes& chunk);
    void finish(const std::shared_ptr<Run>& run, const std::optional<NSError>& error);

    std::mutex m_lock;
    std::shared_ptr<JVBLEAgent> m_agent;
    // The handover under way, held until it ends.
    std::shared_ptr<Run> m_current;
};
