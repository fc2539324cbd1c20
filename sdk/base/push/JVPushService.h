#pragma once
// JVPushService: registers the phone's push token with the cloud
// ("b.m.device.register" 5.0) and reads and sets the user's push switches:
// the master switch of this device and the typed message switches (device
// alerts 0, home messages 1, notices 2, marketing 4). docs/protocols.md,
// section 14.5, has the calls.
//
//   push->registPushToken(hexToken, std::nullopt);   // nothing when signed out
//   push->setDevicePushStatusWithStauts(false, done, failed);
//
// Registration sends only from the host app and only with a session; its
// answer is not looked at (the SDK registers again at every sign-in). The
// typed switches each go through a request of their own, so cancelling
// this service does not reach them.
//
// Thread-safety: call on the main thread; completions run there.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVPushService : public JarvoSmartRequest {
    JV_CLASS(JVPushService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using BoolSuccess = std::function<void(bool)>;

    // `token`: lower-case hex of the system's token, or nullopt with the
    // system's registration error.
    void registPushToken(const std::optional<std::string>& token, const std::optional<NSError>& error);

    // "development" or "production", from the app's provisioning profile
    // ("embedded.mobileprovision"); "production" without one.
    std::string pushEnvironment();
    void setPushEnvironment(std::string environment);
    // The profile's property list; nil without one.
    static Value mobileProvisionInfo();

    void getPushStatusWithSuccess(Success success, Failure failure);
    void setPushStatusWithStatus(bool status, Done success, Failure failure);
    void getDevicePushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setDevicePushStatusWithStauts(bool status, Done success, Failure failure);
    void getFamilyPushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setFamilyPushStatusWithStauts(bool status, Done success, Failure failure);
    void getNoticePushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setNoticePushStatusWithStauts(bool status, Done success, Failure failure);
    void getMarketingPushStatusWithSuccess(BoolSuccess success, Failure failure);
    void setMarketingPushStatusWithStatus(bool status, Done success, Failure failure);

    // Whether the user lets the app present notifications; a seam for
    // tests, true by default.
    static void setNotificationSettingsProvider(std::function<bool()> provider);

private:
    void getSwitch(std::int64_t type, BoolSuccess success, Failure failure);
    void setSwitch(std::int64_t type, bool status, Done success, Failure failure);

    std::mutex m_environmentLock;
    std::optional<std::string> m_pushEnvironment;
};
