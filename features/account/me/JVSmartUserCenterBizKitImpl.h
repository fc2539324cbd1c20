#pragma once
// JVSmartUserCenterBizKitImpl: the me tab's answer to the login module's
// notifies. A sign-in (typed or automatic at launch) fetches the red dots
// at once, so the tab and its badges are current before the user opens
// it, and asks the user row to refresh; a sign-out, forced or not, hides
// what belonged to the old user.
//
// Thread-safety: main thread only (notifies come on the main queue).

#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartUserCenterBizKitImpl : public NSObject, public JVModuleNotifyRegisterProtocol {
    JV_CLASS(JVSmartUserCenterBizKitImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registRespondsNotifies() override;

    void userDidAutoLoginSuccess() { userDidLoginSuccess(); }
    void userDidLoginSuccess();
    void userDidLogOut();
    void userDidForcedLogOut() { userDidLogOut(); }
};
