/*
 * Connects the login module's notifies to the "me" tab: the selector table maps each notify name
 * to a method, and the list returned at registration says which names to deliver. Automatic and
 * typed sign-ins end in one method, as do both kinds of sign-out.
 */
#include "features/account/me/JVSmartUserCenterBizKitImpl.h"

#include "features/account/me/JVSmartUserCenterBadgeService.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVUserCenterEvents.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_CLASS(JVSmartUserCenterBizKitImpl);
JV_REGISTER_SELECTOR(JVSmartUserCenterBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVSmartUserCenterBizKitImpl::userDidAutoLoginSuccess);
JV_REGISTER_SELECTOR(JVSmartUserCenterBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVSmartUserCenterBizKitImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVSmartUserCenterBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVSmartUserCenterBizKitImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVSmartUserCenterBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVSmartUserCenterBizKitImpl::userDidForcedLogOut);

std::optional<std::vector<std::string>> JVSmartUserCenterBizKitImpl::registRespondsNotifies()
{
    // Keep these names in step with the selector registrations above; a notify needs both its
    // entry here and its method there.
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

void JVSmartUserCenterBizKitImpl::userDidLoginSuccess()
{
    // Goes straight to the badge service, so the time stamp in JVSmartUserCenterBiz cannot hold
    // back the fetch for a new user.
    JVSmartUserCenterBadgeService::sharedInstance()->getUserNewMessageRedDot();
    // JVSmartUserCenterBiz observes this name and reloads the profile if a list listener is set.
    NSNotificationCenter::defaultCenter().post(JXNotificationUpdateUserInfo);
}

void JVSmartUserCenterBizKitImpl::userDidLogOut() { JVSmartUserCenterBiz::sharedInstance()->setShouldShow(false); }
