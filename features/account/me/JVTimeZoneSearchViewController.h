#pragma once
// JVTimeZoneSearchViewController: the time-zone choice page: the list the
// information page loaded, a search field that filters it by display text
// on every keystroke, and a tap that saves the zone in the cloud and tells
// the delegate (which closes the page). A failed save shows the error and
// leaves the page open.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "features/account/me/JVTimeZoneFilter.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/search/JVSearchBar.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVTimeZoneSearchViewController;

class JVTimeZoneSearchViewControllerDelegate {
public:
    virtual ~JVTimeZoneSearchViewControllerDelegate() = default;
    virtual void didSelectTimeZone(JVTimeZoneSearchViewController& page, const JVTimeZoneModel& model) = 0;
};

class JVTimeZoneSearchViewController : public JXBaseViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public JVSearchBarDelegate {
    JV_CLASS(JVTimeZoneSearchViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDelegate(std::weak_ptr<JVTimeZoneSearchViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void searchTextDidChange(const std::string& text);
    void didSelectRow(std::size_t row);

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
        const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50.0; }
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void searchBar_textDidChange(UISearchBar& bar, const std::string& text) override { (void)bar, searchTextDidChange(text); }

    // The zones shown now: every zone, or the matches while searching.
    std::vector<JVTimeZoneModel> shownZones() const;
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<JVSearchBar> searchBar() const { return m_searchBar; }

private:
    std::weak_ptr<JVTimeZoneSearchViewControllerDelegate> m_delegate;
    std::vector<JVTimeZoneModel> m_dataSource;
    std::optional<JVTimeZoneFilter> m_filter;
    std::optional<std::vector<std::size_t>> m_searchResults;
    std::shared_ptr<JVSearchBar> m_searchBar;
    std::shared_ptr<UITableView> m_tableView;
};
