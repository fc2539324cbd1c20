#pragma once
// JVLoginModuleBizKitImpl: the forced logout. While a user is signed in
// (from a login or the automatic login at launch to the next sign-out) it
// watches JarvoSmartUserNotificationUserSessionInvalid, which the cloud
// layer posts after clearing a session the cloud ended. It then closes
// every alert, announces "userDidForcedLogOut", rebuilds the root (the
// login screens) and shows why, when the cloud said ("from"):
// "modifyPwd", "applyLogout" or "denyLoginWithMultipleDevice".
//
// Thread-safety: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

#include "platform/foundation/NSNotificationCenter.h"

class JVLoginModuleBizKitImpl : public NSObject, public JVModuleNotifyRegisterProtocol {
    JV_CLASS(JVLoginModuleBizKitImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registRespondsNotifies() override;

    void userDidLoginSuccess() { registSessionNotification(); }
    void userDidAutoLoginSuccess() { registSessionNotification(); }
    void userDidLogOut() { removeSessionNotification(); }
    void userDidForcedLogOut() { removeSessionNotification(); }

    void registSessionNotification();
    void removeSessionNotification();
    void sessionInvalid(const NSNotification& notification);

    // The text key shown for a reason; nullopt shows nothing.
    static std::optional<std::string> reasonTextKey(const std::string& from);
};
