#include "uikit/refresh/UIScrollViewJVPullRefresh.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/refresh/JVRefreshStateHeader.h"

void jv_addPullRefreshWithTarget_action(UIScrollView& scrollView, std::weak_ptr<void> target,
    std::function<void()> action)
{
    auto header = JVRefreshStateHeader::headerWithRefreshingBlock([target, action] {
        DispatchQueue::main()->after(0.3, [target, action] {
            if (!target.expired() && action)
                action();
        });
    });
    header->setAutomaticallyChangeAlpha(true);
    header->lastUpdatedTimeLabel()->setHidden(true);
    header->setTitle(jv_localized("jv_home_tip_refresh_release"), JVRefreshState::Idle);
    header->setTitle(jv_localized("jv_home_tip_refresh_start"), JVRefreshState::Pulling);
    header->setTitle(jv_localized("jv_home_tip_refreshing"), JVRefreshState::Refreshing);
    setJv_refreshHeader(scrollView, header);
}
