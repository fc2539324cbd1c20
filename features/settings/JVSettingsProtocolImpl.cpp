#include "features/settings/JVSettingsProtocolImpl.h"

#include "features/settings/JVAPPStoreHelper.h"
#include "features/settings/JVAppCommentUtil.h"
#include "features/settings/JVAppUpgradeView.h"
#include "features/settings/JVSettingsKeys.h"
#include "foundation/kv/JVSLKVOperator.h"

JV_REGISTER_CLASS(JVSettingsProtocolImpl);

void JVSettingsProtocolImpl::appUpgradeViewCheckVersion() { JVAppUpgradeView::sharedInstance()->checkVersion(); }

bool JVSettingsProtocolImpl::soundEnabled()
{
    return JVSLKVOperator::boolValueForKey(JVSettingsKeys::kSoundSwitch).boolValue();
}

void JVSettingsProtocolImpl::gotoAppStore(std::function<void()> success, std::function<void()> failure)
{
    JVAPPStoreHelper::gotoAppStore(std::move(success), std::move(failure));
}

void JVSettingsProtocolImpl::gotoAppStore(std::int64_t appId) { JVAPPStoreHelper::gotoAppStore(appId); }

void JVSettingsProtocolImpl::showCommentDialogIfNeed() { JVAppCommentUtil::sharedInstance()->alertCommentDialogIfNeed(); }
