#pragma once
// JXSelectCountryViewController: a searchable country picker grouped by
// first letter with a letter index at the side. It loads the cloud's list
// once when its view loads (a loading HUD meanwhile); a failure is shown
// once, as the request's error, and leaves the list empty. A tap reports
// the country to the delegate; closing the picker is the delegate's call.
//
//   auto picker = std::make_shared<JXSelectCountryViewController>();
//   picker->setDelegate(self);
//   nav->pushViewController_animated(picker, true);
//
// Thread-safety: main thread only; grouping runs on a global queue.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "uikit/country/JXCountryService.h"
#include "uikit/search/JVSearchController.h"

class JXSelectCountryViewController;

class ATSelectCountryDelegate {
public:
    virtual ~ATSelectCountryDelegate() = default;
    virtual void didSelectCountry_model(JXSelectCountryViewController& picker, const JXCountryModel& model) = 0;
};

class JXSelectCountryViewController : public JVSearchController {
    JV_CLASS(JXSelectCountryViewController, JVSearchController)
public:
    JXSelectCountryViewController() = default;

    void setDelegate(std::weak_ptr<ATSelectCountryDelegate> d) { m_delegate = std::move(d); }
    const std::map<std::string, std::vector<JXCountryModel>>& dataSource() const { return m_dataSource; }
    const std::vector<std::string>& letterList() const { return m_letterList; }
    const std::vector<JXCountryModel>& searchResults() const { return m_searchResults; }
    const std::vector<JXCountryModel>& allDataList() const { return m_allDataList; }
    std::shared_ptr<JXCountryService> countryService();

    void viewDidLoad() override;
    void loadData();
    void reloadData();

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView& tableView) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    void searchBar_textDidChange(UISearchBar& bar, const std::string& text) override;

private:
    bool searching() const { return searchStatus() == JVSearchStatusSearching; }
    const JXCountryModel* modelAt(const NSIndexPath& ip) const;

    std::weak_ptr<ATSelectCountryDelegate> m_delegate;
    std::map<std::string, std::vector<JXCountryModel>> m_dataSource;
    std::vector<std::string> m_letterList;
    std::vector<JXCountryModel> m_searchResults;
    std::vector<JXCountryModel> m_allDataList;
    std::shared_ptr<JXCountryService> m_countryService;
};
