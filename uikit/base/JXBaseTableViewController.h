#pragma once
// JXBaseTableViewController: the base of list screens: a ready table
// (made on first read of tableView(), with the app's pull-to-refresh
// header calling reload() and a load-more footer calling loadMore()),
// its data source and delegate. Subclasses add the table to their view,
// lay it out and answer the data source.
//
// showPullToRefresh, showInfinite, tableViewStyle and customRefreshView
// are read once, when the table is made.
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"

class JVRefreshHeader;

class JXBaseTableViewController : public JXBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JXBaseTableViewController, JXBaseViewController)
public:
    JXBaseTableViewController() = default;

    UITableViewStyle tableViewStyle() const { return m_tableViewStyle; }
    void setTableViewStyle(UITableViewStyle style) { m_tableViewStyle = style; }
    std::shared_ptr<UITableView> tableView();
    std::vector<Value>& dataSource() { return m_dataSource; }
    std::shared_ptr<JVRefreshHeader> customRefreshView() const { return m_customRefreshView; }
    void setCustomRefreshView(std::shared_ptr<JVRefreshHeader> header) { m_customRefreshView = std::move(header); }

    virtual bool showPullToRefresh() { return true; }
    virtual bool showInfinite() { return true; }
    virtual void reload() {}
    virtual void loadMore() {}
    void stopPullToRefreshAnimation();
    void stopInfiniteAnimation();
    void reloadTable();

    // Defaults every list overrides.
    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long tableView_numberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return nullptr;
    }

private:
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<JVRefreshHeader> m_customRefreshView;
    std::vector<Value> m_dataSource;
    UITableViewStyle m_tableViewStyle { UITableViewStyle::Plain };
};
