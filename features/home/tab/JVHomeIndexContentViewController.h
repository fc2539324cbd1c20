#pragma once
// One device page of the home screen (the whole home, or one room): a
// template table of the list model's configuration and this page's model,
// with a pull to refresh that asks the owner to reload the home, a sticky
// section header carrying the shared room tab strip, a table header
// carrying the shared home header, and scroll reports for the bars'
// colours. It never loads by itself; the owner hands it its model and a
// forceReload.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "features/home/skeleton/JVTSTableViewController.h"
#include "modulekit/paging/JVTabPagingContainerProtocols.h"

class JVHomeIndexContentViewController : public JVTSTableViewController, public JVTabPagingContainerItemProtocol {
    JV_CLASS(JVHomeIndexContentViewController, JVTSTableViewController)
public:
    JVHomeIndexContentViewController();

    // A pull the cloud has not answered by then closes its header as failed,
    // with the tiles it had; the load goes on and fills the tab if it ends.
    static constexpr double kPullAnswerWait = 10;

    void viewDidLoad() override;
    void stopAnimation();
    void stopAnimationWithError(bool error);

    void setReloadBlock(std::function<void()> block) { m_reloadBlock = std::move(block); }
    void setScrollBlock(std::function<void(JVHomeIndexContentViewController&, double)> block) { m_scrollBlock = std::move(block); }
    void setBeginRefreshingCompletionBlock(std::function<void()> block) { m_beginRefreshing = std::move(block); }
    void setEndRefreshingCompletionBlock(std::function<void()> block) { m_endRefreshing = std::move(block); }
    bool isRefreshing() const;
    // Starts the pull to refresh as a pull would.
    void beginRefreshing();

    // Paging item.
    std::shared_ptr<UIView> itemMainView() override { return view(); }
    std::shared_ptr<UIScrollView> itemScrollView() override { return tableView(); }
    std::shared_ptr<UIView> itemHeaderContainer() override { return headerContentView(); }
    std::shared_ptr<UIView> itemHoverContainer() override { return hoverContentView(); }
    bool updateItemHeaderView(const std::shared_ptr<UIView>& view) override;
    bool updateItemHoverView(const std::shared_ptr<UIView>& view) override;

    // Table.
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    std::shared_ptr<UIView> headerContentView();
    std::shared_ptr<UIView> hoverContentView();
    double headerHeight() const { return m_headerHeight; }

protected:
    void beforeViewDidLoad() override;
    void afterRequestFinshed() override { stopAnimation(); }

private:
    std::shared_ptr<UIView> m_headerContentView, m_hoverContentView, m_headerTempView;
    bool m_shouldExcuteBlock { false };
    double m_headerHeight { 0 };
    std::function<void()> m_reloadBlock;
    std::function<void(JVHomeIndexContentViewController&, double)> m_scrollBlock;
    std::function<void()> m_beginRefreshing, m_endRefreshing;
};
