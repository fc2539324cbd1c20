#pragma once
// JVBLEActiveService: adds one single-point Bluetooth LE device that no
// home holds yet, by its family's road (base, secure; the secure
// BLE+Wi-Fi road hands over credentials instead): connect, read the
// device's information, register and activate it with the cloud under its
// registration key, give it its pairing password, let it confirm, refresh
// its record and hand that over. A run ends exactly once: success with the
// record, success with an already-bound record (the cloud's answer: the
// device is another account's), or a failure with a code of
// JVBLEActiveError. A 20 s time-out, a cancel or Bluetooth going off end a
// run early; only then, and only before the device confirmed, is the
// device this run activated taken out of the cloud again. The cloud calls
// and the per-account device-id cache (a re-paired device keeps its id)
// live in JVBLEActiveCloud.cpp. docs/protocols.md 43.5.
//
//   auto active = std::make_shared<JVBLEActiveService>();
//   active->activeBLE(adv, homeId, [](auto record) { ... }, [](const NSError& e) { ... });
//   active->onActiveCancel();
//
// Thread-safety: runs start and end on the main queue; answers may come
// from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/ble/kit/JVBLELogEventService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVBLEActiveError {
inline constexpr long Cancel = 100;
inline constexpr long Connect = 101;
inline constexpr long DeviceInfo = 104;
inline constexpr long Pair = 105;
inline constexpr long Timeout = 106;
inline constexpr long WifiRefused = 107;
inline constexpr long WifiAnswer = 108;
inline constexpr long GetKey = 109;
inline constexpr long Register = 111;
inline constexpr long Active = 112;
inline constexpr long AlreadyBound = 113;
inline constexpr long BluetoothOff = 114;
inline constexpr long Refresh = 115;
inline constexpr long WifiEmpty = 119;
inline constexpr long Password = 120;
inline constexpr long NoSuchDevice = 121;
// The message of a code ("JARVO_BLE_TIMEOUT"); empty for codes without one.
std::string message(long code);
// The analytics step name of a code.
std::string stepName(long code);
}

inline constexpr const char* kNotificationBLEBluetoothClose = "kNotificationBLEBluetoothClose";

class JVBLEActiveService : public std::enable_shared_from_this<JVBLEActiveService> {
public:
    using Success = std::function<void(const std::shared_ptr<JarvoSmartDeviceModel>&)>;
    using Failure = std::function<void(const NSError&)>;
    using Answer = std::function<void(const Value&)>;
    // A cloud step's failure with the event code it is recorded under:
    // Register or Active, 0 for none.
    using StepFailure = std::function<void(const NSError&, long eventCode)>;
    static constexpr double kTimeoutSeconds = 20;
    static constexpr double kQueryDelaySeconds = 0.2;
    static constexpr double kReconnectSeconds = 3;

    JVBLEActiveService();
    ~JVBLEActiveService();

    // One for the key fetches of the family services.
    static std::shared_ptr<JVBLEActiveService> keyFetcher();

    // By family: 2 base, 3 plus, 5 secure; any other family answers neither block.
    void activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId, Success success, Failure failure);
    void activeBLE(const std::string& uuid, std::int64_t homeId, const std::string& productKey, Success success,
        Failure failure);
    void activeBLESecurity(const JVBLEAdvModel& adv, std::int64_t homeId, Success success, Failure failure);
    // The plus road (JVBLEActivePlus.cpp): the cloud's key first, then the
    // device's information, registration and the pair.
    void activeBLEPlus(const JVBLEAdvModel& adv, std::int64_t homeId, Success success, Failure failure);
    // Secure BLE+Wi-Fi: the credentials and token go to the device over
    // the secure channel; success (with no record) when it took them.
    void activeBLEWifiSecurity(const JVBLEAdvModel& adv, std::int64_t homeId, const std::string& ssid,
        const std::string& passwd, const std::string& token, Success success, Failure failure);
    void cleanReconnectDevice(const std::string& uuid);

    void onActiveCancel();
    void onActiveTimeOut();
    void onActiveBluetoothClose();

    // Cloud calls (JVBLEActiveCloud.cpp).
    void fetchEncryptionKeyFromServe(const JVBLEAdvModel& adv, std::int64_t homeId, Answer success, Failure failure);
    void registerDeviceToServe(const std::string& uuid, std::int64_t homeId, const std::string& encryptedAuthKey,
        const std::string& productKey, const std::string& pv, const std::string& sv, bool isRegisterKey,
        Answer success, StepFailure failure);
    void registerDevice(const std::string& uuid, const std::string& encryptedAuthKey, const std::string& productKey,
        const std::string& version, Answer success, Failure failure);
    void activeDevice(const std::string& devId, std::int64_t homeId, const std::string& encryptedAuthKey,
        const std::string& productKey, const std::string& pv, const std::string& sv, const std::string& version,
        Answer success, Failure failure);
    void queryDeviceNameWithUUID(const std::string& uuid, const std::string& productKey, Answer success,
        Failure failure);
    static std::string userDefaultKey();
    static Value getBLEDevIdList();
    static void saveBLEDevIdList(const Value& list);
    // A secure device that names its own id seeds an empty cache.
    static void seedDevId(const std::string& uuid, const std::string& productKey, const std::string& devId);

    bool isTimeout() const { return m_timeout.load(); }

private:
    struct Run;
    // `recorded`: the run keeps an activation event record (the BLE+Wi-Fi
    // road's activator records its own).
    std::shared_ptr<Run> begin(const std::string& uuid, const std::string& productKey, int family, Success success,
        Failure failure, bool recorded = true);
    // The run's failure event: the code's step name and message.
    // `message` replaces the code's own (one code, two causes); `code` 0
    // records nothing.
    void recordFailure(const std::shared_ptr<Run>& run, long code, const std::string& message = {});
    void armTimeout(const std::shared_ptr<Run>& run);
    void fail(const std::shared_ptr<Run>& run, long code, const std::optional<NSError>& passed = std::nullopt);
    // As fail(), recorded under another code (0: not at all).
    void failRecorded(const std::shared_ptr<Run>& run, long code, const std::optional<NSError>& passed, long eventCode,
        const std::string& eventMessage = {});
    void alreadyBound(const std::shared_ptr<Run>& run, const Value& answer);
    // `passwordLost`: the password command failed, which is no refusal.
    void confirmed(const std::shared_ptr<Run>& run, bool accepted, const std::string& devId, std::int64_t homeId,
        bool passwordLost = false);
    void finish(const std::shared_ptr<Run>& run, const std::string& devId);
    void rollBack(const std::shared_ptr<Run>& run);
    void dropLate(const std::shared_ptr<Run>& run, const Value& answer);
    // The cloud's answer to a registration, for the pairing behind it: the
    // device's id and the password its local key gives. Nothing when the
    // answer is late or the device is bound already (the run is dealt with).
    struct Registration {
        std::string devId;
        std::string password;
    };
    std::optional<Registration> takeRegistration(const std::shared_ptr<Run>& run, const Value& answer);
    void earlyEnd(long code);
    void disconnect(int family, const std::string& uuid);
    void reconnectDualModuleDevice(const std::string& uuid);

    std::shared_ptr<JarvoSmartRequest> m_request;
    std::atomic<bool> m_timeout { false };
    mutable std::mutex m_lock;
    std::shared_ptr<Run> m_run;
    std::optional<JVBLEAdvModel> m_reconnect;
    std::shared_ptr<int> m_observer;
    std::shared_ptr<JVBLELogEventService> m_logEvent { std::make_shared<JVBLELogEventService>() };
};
