#pragma once
// JarvoSmartCameraSwitchWifiHelper: one online Wi-Fi switch of a camera,
// spoken as protocol 801 through the camera's device object: "wifiInfo"
// (the network it is on), "wifiList" (the networks it sees) and
// "wifiConnect" (join one; the password enciphered, see
// JarvoSmartCameraSwitchWifiCrypto). The camera answers with "respType"
// and the request's "tId"; an answer is taken only for a tId this helper
// sent and still waits on, so a late answer of an earlier switch, or one
// for another camera, reaches no page.
//
//   auto helper = JarvoSmartCameraSwitchWifiHelper::make(devId);
//   helper->setDelegate(page);                     // the page on screen
//   helper->fetchCurrentWifiInfoSuccess([] {}, [](const NSError& e) { ... });
//
// The blocks of a request report its publish (acknowledged by the broker),
// never the answer, and exactly one of them runs. A request that cannot be
// made (no device, no local key, no random IV, the cipher failed) fails at
// once and nothing is sent.
//
// Thread-safety: main thread only; the device kit delivers on the main queue.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "features/camera/settings/wifi/JarvoSmartCameraWifiModels.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

class JarvoSmartCameraSwitchWifiHelper;

class JarvoSmartCameraSwitchWifiHelperDelegate {
public:
    virtual ~JarvoSmartCameraSwitchWifiHelperDelegate() = default;
    virtual void wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListItemModel&) { }
    virtual void wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListModel&) { }
    virtual void wifihelper_didReceiveWifiConnectResult(JarvoSmartCameraSwitchWifiHelper&,
        const JarvoSmartCameraWifiConnectResultModel&) { }
};

class JarvoSmartCameraSwitchWifiHelper : public JarvoSmartDeviceDelegate,
                                         public std::enable_shared_from_this<JarvoSmartCameraSwitchWifiHelper> {
public:
    static constexpr std::int64_t kProtocol = 801;
    static constexpr const char* kErrorDomain = "JarvoSmartCameraSwitchWifiErrorDomain";
    static constexpr long kErrorNoDevice = 1;
    static constexpr long kErrorNoLocalKey = 2;
    static constexpr long kErrorRandom = 3;
    static constexpr long kErrorCipher = 4;

    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError&)>;
    // `count` random bytes from a cryptographic source.
    using RandomSource = std::function<Result<Bytes>(std::size_t count)>;

    static std::shared_ptr<JarvoSmartCameraSwitchWifiHelper> make(const std::string& devId);

    void fetchCurrentWifiInfoSuccess(SuccessBlock success, FailureBlock failure);
    void fetchAvaliableWifiListSuccess(SuccessBlock success, FailureBlock failure);
    void connectWifiWithssid(const std::string& ssid, const std::optional<std::string>& pwd, SuccessBlock success,
        FailureBlock failure);

    void setDelegate(const std::shared_ptr<JarvoSmartCameraSwitchWifiHelperDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<JarvoSmartCameraSwitchWifiHelperDelegate> delegate() const { return m_delegate.lock(); }
    const std::string& originSsid() const { return m_originSsid; }
    void setOriginSsid(std::string ssid) { m_originSsid = std::move(ssid); }
    const std::optional<std::string>& cryptoMode() const { return m_cryptoMode; }
    void setCryptoMode(std::optional<std::string> mode) { m_cryptoMode = std::move(mode); }
    const std::string& devId() const { return m_devId; }
    // The current transaction id, made when first needed.
    const std::string& transactionId();
    const std::string& currentIV() const { return m_currentIV; }
    void setRandomSource(RandomSource source) { m_random = std::move(source); }

    void device_didReceiveCustomMessage(JarvoSmartDevice& device, const JarvoSmartMQTTMessageModel& message) override;
    // One 801 answer of this camera ({"respType", "tId", "data"}), as the
    // device object hands it on.
    void handleAnswer(const Value& body);

    explicit JarvoSmartCameraSwitchWifiHelper(std::string devId);

private:
    std::shared_ptr<JarvoSmartDevice> ensureDevice();
    void send(const std::string& reqType, Value data, const std::string& tId, SuccessBlock success, FailureBlock failure);

    std::weak_ptr<JarvoSmartCameraSwitchWifiHelperDelegate> m_delegate;
    std::string m_originSsid;
    std::optional<std::string> m_cryptoMode;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::string m_devId;
    std::string m_transactionId;
    std::string m_currentIV;
    // Requests waiting for their answer, oldest first: tId and request types.
    std::vector<std::pair<std::string, std::set<std::string>>> m_waiting;
    RandomSource m_random;
};
