#include "uikit/base/JXBaseTableViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshHeader.h"
#include "uikit/refresh/UIScrollViewJVPullRefresh.h"

JV_REGISTER_CLASS(JXBaseTableViewController);

std::shared_ptr<UITableView> JXBaseTableViewController::tableView()
{
    if (m_tableView)
        return m_tableView;
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, 0, JV_ScreenWidth(), 0), m_tableViewStyle);
    auto& table = *m_tableView;
    table.setBackgroundColor(JXKitTheme::current().app_bg_color);
    table.setShowsVerticalScrollIndicator(false);
    table.setShowsHorizontalScrollIndicator(false);
    table.setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table.setContentInset({});
    auto self = sharedFromThis<JXBaseTableViewController>();
    table.setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    table.setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    // Estimation off (the platform has no section estimates to switch off).
    table.setEstimatedRowHeight(0);
    if (showPullToRefresh()) {
        if (m_customRefreshView) {
            std::weak_ptr<JXBaseTableViewController> weak = self;
            if (!m_customRefreshView->refreshingBlock())
                m_customRefreshView->setRefreshingBlock([weak] {
                    if (auto s = weak.lock())
                        s->reload();
                });
            setJv_refreshHeader(table, m_customRefreshView);
        } else {
            jv_addPullRefreshWithTarget_action(table, self, [](JXBaseTableViewController& c) { c.reload(); });
        }
    }
    if (showInfinite()) {
        std::weak_ptr<JXBaseTableViewController> weak = self;
        auto footer = JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
            if (auto s = weak.lock())
                s->loadMore();
        });
        footer->setTitle(jv_localized("jv_refresh_footer_idle"), JVRefreshState::Idle);
        footer->setTitle(jv_localized("jv_refresh_footer_pulling"), JVRefreshState::Pulling);
        footer->setTitle(jv_localized("jv_refresh_footer_refreshing"), JVRefreshState::Refreshing);
        footer->setTitle(jv_localized("jv_refresh_footer_nomoredata"), JVRefreshState::NoMoreData);
        setJv_refreshFooter(table, footer);
    }
    return m_tableView;
}

void JXBaseTableViewController::stopPullToRefreshAnimation()
{
    if (auto header = jv_refreshHeader(*tableView()))
        header->endRefreshing();
}

void JXBaseTableViewController::stopInfiniteAnimation()
{
    if (auto footer = jv_refreshFooter(*tableView()))
        footer->endRefreshing();
}

void JXBaseTableViewController::reloadTable() { tableView()->reloadData(); }
