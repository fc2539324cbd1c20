#include "modulekit/modules/JVConfigHubModuleImpl.h"

#include <string>

#include "foundation/config/JVConfigHub.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSNotificationCenter.h"

JV_REGISTER_CLASS(JVConfigHubModuleImpl);

JVConfigHubModuleImpl::JVConfigHubModuleImpl()
{
    auto oem = JVCustomConfig::sharedInstance();
    JVConfigHub::startWithAppId(std::to_string(oem ? oem->appId() : 0));
    // The callback needs nothing of the module, so it never touches a module
    // that is going away.
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kJVUserDidRegisterSuccessNotification,
        [](const NSNotification&) { JVConfigHub::updateConfigsImmediately(); });
}

JVConfigHubModuleImpl::~JVConfigHubModuleImpl()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVConfigHubModuleImpl::didLoginSuccess() { JVConfigHub::updateConfigsImmediately(); }
