#include "features/settings/feedback/JVFeedBackProtocolImpl.h"

#include "features/settings/feedback/FeedbackViewController.h"
#include "features/settings/feedback/JVFeedBackModuleImpl.h"
#include "features/settings/feedback/JVFeedbackKey.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVFeedBackProtocolImpl);

void JVFeedBackProtocolImpl::gotoFeedBackViewControllerWithKey(const std::string& key, bool withoutRefresh)
{
    auto parsed = JVFeedbackKey::parse(key);
    if (!parsed) {
        JXProgressUtils::showError(JVFeedbackKey::invalidKeyError(key));
        return;
    }
    JVFeedBackModuleImpl::pushViewController(withoutRefresh ? FeedbackViewController::initWithoutRefreshWithKey(*parsed)
                                                            : FeedbackViewController::initWithKey(*parsed),
        true);
}
