#pragma once
// JarvoSmartCameraDPManager: a camera's data points as requests that
// complete. A write (or a query, the value null) is published through the
// device object and succeeds when the device reports that point back; it
// fails when the publish fails or no report comes in time: 10 s, 35 s for
// PTZ calibration ("132"), 120 s for "117", each request on its own timer
// (the platform clock). Requests of one point are answered first in, first
// out, and every point a report carries answers its own oldest request.
// Observers hear every report.
//
//   auto dp = JarvoSmartCameraDPManager::initWithDeviceId(devId);
//   dp->setValue_forDP(Value(true), JarvoSmartCameraBasicIndicatorDPName, [](const Value& v) { ... },
//       [](const NSError& e) { ... });
//
// Every call ends in exactly one of its blocks, on the main queue: a device
// the home cache does not hold, or a code its schema does not name, fails
// at once.
//
// Thread-safety: main thread only.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDeviceDelegate.h"

inline constexpr const char* JarvoSmartCameraDPErrorDomain = "JarvoSmartCameraDPErrorDomain";
enum JarvoSmartCameraDPError {
    JarvoSmartCameraDPErrorTimeout = -1,
    JarvoSmartCameraDPErrorNoDevice = -2,
    JarvoSmartCameraDPErrorNoSuchCode = -3,
    JarvoSmartCameraDPErrorAbandoned = -4,
};

class JarvoSmartCameraDPManager;
class JarvoSmartDevice;

class JarvoSmartCameraDPObserver {
public:
    virtual ~JarvoSmartCameraDPObserver() = default;
    virtual void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) = 0;
};

class JarvoSmartCameraDPManager : public JarvoSmartDeviceDelegate,
                                  public std::enable_shared_from_this<JarvoSmartCameraDPManager> {
public:
    using Success = std::function<void(const Value& value)>;
    using Failure = std::function<void(const NSError& error)>;

    static std::shared_ptr<JarvoSmartCameraDPManager> initWithDeviceId(const std::string& devId);
    // For the device's id, with a device object of its own.
    static std::shared_ptr<JarvoSmartCameraDPManager> initWithDevice(const std::shared_ptr<JarvoSmartDevice>& device);
    ~JarvoSmartCameraDPManager() override;
    // Seconds a request of `dp` waits for its report.
    static double timeOutFor(const std::string& dp);

    void addObserver(const std::shared_ptr<JarvoSmartCameraDPObserver>& observer);
    void removeObserver(const std::shared_ptr<JarvoSmartCameraDPObserver>& observer);
    std::vector<std::shared_ptr<JarvoSmartCameraDPObserver>> observers() const;

    bool isSupportDP(const std::string& dp) const;
    // The same answer under the name older callers use.
    bool isSurpportDP(const std::string& dp) const { return isSupportDP(dp); }
    Value valueForDP(const std::string& dp) const;
    void valueForDP(const std::string& dp, Success success, Failure failure);
    void setValue_forDP(const Value& value, const std::string& dp, Success success, Failure failure);
    // Answers every waiting request with an "abandoned" failure.
    void removeAllRequest();

    bool isSupportDPCode(const std::string& code) const;
    Value valueForDPCode(const std::string& code) const;
    void valueForDPCode(const std::string& code, Success success, Failure failure);
    // The same query waiting `waitSeconds` for the report instead of the point's own time-out.
    void valueForDPCode(const std::string& code, double waitSeconds, Success success, Failure failure);
    void setValue_forDPCode(const Value& value, const std::string& code, Success success, Failure failure);
    // Through the device's schema; none when it does not name the code (id).
    static std::optional<std::string> convertDPCodeToDPIDwithDPCode_withDevice(const std::string& code,
        const std::shared_ptr<JarvoSmartDevice>& device);
    static std::optional<std::string> convertDPIDToDPCodewithDPID_withDevice(const std::string& dp,
        const std::shared_ptr<JarvoSmartDevice>& device);

    const std::string& deviceId() const { return m_devId; }
    std::size_t pendingCount() const;

    void device_dpsUpdate(JarvoSmartDevice& device, const Value& dps) override;

private:
    explicit JarvoSmartCameraDPManager(std::string devId);
    struct JarvoSmartCameraDPRequest {
        std::uint64_t id;
        Success success;
        Failure failure;
        std::shared_ptr<NSTimer> timer;
    };
    std::uint64_t addRequestWithType_success_failure(const std::string& dp, Success success, Failure failure,
        std::optional<double> waitSeconds = std::nullopt);
    void send(const Value& value, const std::string& dp, std::optional<double> waitSeconds, Success success,
        Failure failure);
    std::optional<JarvoSmartCameraDPRequest> getRequestByType_removeObject(const std::string& dp,
        std::optional<std::uint64_t> id = std::nullopt);
    static void failLater(Failure failure, NSError error);

    std::string m_devId;
    std::shared_ptr<JarvoSmartDevice> m_device;
    std::vector<std::weak_ptr<JarvoSmartCameraDPObserver>> m_observers;
    std::map<std::string, std::deque<JarvoSmartCameraDPRequest>> m_requestContainer;
    std::uint64_t m_nextId { 1 };
};
