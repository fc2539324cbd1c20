#include "features/settings/privacy/JVPrivacyAndServiceModuleImpl.h"

#include "features/settings/privacy/JVPrivacyAndServiceModuleProtocolImpl.h"
#include "features/settings/privacy/JVUserNoticeUtil.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"

JV_REGISTER_CLASS(JVPrivacyAndServiceModuleImpl);
JV_REGISTER_SELECTOR(JVPrivacyAndServiceModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVPrivacyAndServiceModuleImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVPrivacyAndServiceModuleImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVPrivacyAndServiceModuleImpl::userDidAutoLoginSuccess);
JV_REGISTER_SELECTOR(JVPrivacyAndServiceModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVPrivacyAndServiceModuleImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVPrivacyAndServiceModuleImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVPrivacyAndServiceModuleImpl::userDidForcedLogOut);

std::optional<std::vector<JVModuleServiceInfo>> JVPrivacyAndServiceModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> {
        JVModuleServiceInfo::of<JVPrivacyAndServiceModuleProtocol, JVPrivacyAndServiceModuleProtocolImpl>()
    };
}

std::optional<std::vector<std::string>> JVPrivacyAndServiceModuleImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess, JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

void JVPrivacyAndServiceModuleImpl::userDidLoginSuccess() { JVUserNoticeUtil::sharedInstance()->loadUserNoticeWhenAppLaunched(); }
void JVPrivacyAndServiceModuleImpl::userDidAutoLoginSuccess() { JVUserNoticeUtil::sharedInstance()->loadUserNoticeWhenAppLaunched(); }
void JVPrivacyAndServiceModuleImpl::userDidLogOut() { JVUserNoticeUtil::sharedInstance()->userDidLogOut(); }
void JVPrivacyAndServiceModuleImpl::userDidForcedLogOut() { JVUserNoticeUtil::sharedInstance()->userDidLogOut(); }
