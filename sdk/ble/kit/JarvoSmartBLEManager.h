#pragma once
// JarvoSmartBLEManager: the Bluetooth LE facade the app and its panels
// call: listening for unpaired devices, a paired device's reachability and
// RSSI, and the beacon channel (launch and mandatory-transfer requests and
// the block that hears the replies).
//
//   JarvoSmartBLEManager::sharedInstance()->startListening(true);
//
// Thread-safety: calls from any thread; blocks on the main queue.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/ble/kit/JVBLEChannelService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVBLEActiveService;

class JarvoSmartBLEManager {
public:
    using ChannelReply = std::function<void(const std::string& reply)>;

    static std::shared_ptr<JarvoSmartBLEManager> sharedInstance();

    void startListening(bool clear);
    void stopListening(bool clear);
    bool isBLEReady() const;
    // The last RSSI of the connected device with that uuid (asks for a
    // fresh one as well); 0 when it is not connected.
    int getPeripheralRSSI(const std::string& uuid);
    // Reads the RSSI now; `done` gets it or the error, once, on the main queue.
    void readPeripheralRSSI(const std::string& uuid, std::function<void(int)> done,
        std::function<void(const NSError&)> failed);
    bool isBLEChannelDeviceConnect(const std::string& uuid);
    // False when the channel is down (the reply block then hears nothing).
    bool appApplyLaunch(const std::string& uuid);
    bool appMandatoryTrans(const std::string& uuid);
    // Sends one channel request of the panel's own.
    bool sendChannelRequest(const std::string& uuid, const std::string& request);
    void setCompletionBlock(ChannelReply reply, const std::string& uuid);
    // Activates an unpaired device into a home by its family's road; the
    // failure block hears at once when Bluetooth is not ready.
    void activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId,
        std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>&)> success,
        std::function<void(const NSError&)> failure);
    // Ends the activation under way (code 100).
    void stopActiveBLE();
    // The product's name for a device about to be added.
    void queryDeviceName(const std::string& uuid, const std::string& productKey,
        std::function<void(const std::string&)> success, std::function<void(const NSError&)> failure);
    // A firmware image to the device by its family (secure: with the type
    // and version); progress as kNotificationBLEUpgradeProgress.
    void sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& otaData, unsigned otaType,
        const std::string& otaVersion, std::function<void()> success, std::function<void(const NSError&)> failure);

    // Forgets channels (tests).
    void reset();

private:
    std::shared_ptr<JVBLEChannelService> channelFor(const std::string& uuid);

    std::mutex m_lock;
    std::map<std::string, std::shared_ptr<JVBLEChannelService>> m_channels;
    std::map<std::string, ChannelReply> m_replies;
    std::shared_ptr<JVBLEActiveService> m_active;
};
