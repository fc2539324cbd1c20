#pragma once
// JVSelectCityViewController: the weather cities the cloud knows for the
// phone's country (its SIM's, else its locale's; China's when the cloud
// has none there: "jarvo.p.weather.city.info.list"), sorted by pinyin and grouped by its
// first letter with an index down the right edge and a search bar (names,
// else pinyin; Cancel clears it), one row each, headed by the city the
// cloud names for the phone's position ("jarvo.p.weather.city.info.position",
// found once on the scheduled location; "Locate again" asks anew). A tap
// hands the city back and leaves; the position row does nothing while it
// has no city. A failed load shows the error and lists nothing.
//
// That list is for accounts of the regions the cloud keeps weather cities
// for ("AY", "SH"). Any other region gets a map instead, centred on the
// phone's position: the place under the map's centre is named from the
// app's place table (its locality and name), and Confirm asks the cloud
// for the weather city at that position; the city handed back keeps the
// map's name and coordinates with the cloud's city id.
//
//   auto cities = std::make_shared<JVSelectCityViewController>();
//   cities->setDelegate(owner);                    // a JVSelectCityViewControllerDelegate
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVSceneMapPoint.h"
#include "features/scene/condition/JVSelectCitySearchManager.h"
#include "platform/uikit/lists/UITableView.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/location/JXScheduledLocationManager.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/search/JVSearchBar.h"

class JVNavigationBarItem;
class MKMapView;
class UILabel;
class UIView;
class JVSelectCityViewController;

// Hears the city chosen, once the list has left.
class JVSelectCityViewControllerDelegate {
public:
    virtual ~JVSelectCityViewControllerDelegate() = default;
    virtual void viewController_didSelectCity(JVSelectCityViewController& controller, const JarvoSmartCityModel& city) = 0;
};
class JVSelectCityViewController : public JXBaseViewController,
                                   public JXScheduledLocationManagerDelegate,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public JVSelectCitySearchManagerDelegate,
                                   public JVSearchBarDelegate {
    JV_CLASS(JVSelectCityViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDelegate(std::weak_ptr<JVSelectCityViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    void viewDidLoad() override;
    // Every city of the list, by pinyin; grouped by the first letter of it.
    const std::vector<JarvoSmartCityModel>& allCitys() const { return m_cities; }
    const std::map<std::string, std::vector<JarvoSmartCityModel>>& cityGroupDic() const { return m_cityGroupDic; }
    // The city last chosen from the list (not from the search).
    const JarvoSmartCityModel& selectedCity() const { return m_selectedCity; }
    const std::shared_ptr<UITableView>& tableView();
    const std::shared_ptr<UITableView>& searchTableView();
    const std::shared_ptr<JVSelectCitySearchManager>& searchManager();
    // The mark now on the map (map mode).
    const std::optional<JVSceneMapPoint>& myPoint() const { return m_myPoint; }
    void choose(std::size_t index);
    // The city found for the position; cityId 0 while there is none.
    const JarvoSmartCityModel& locationedCity() const { return m_locationedCity; }
    void chooseLocated();
    void relocate();

    // The list (true) or the map (false), by the signed-in user's region.
    static bool isChineseAccount();
    bool mapMode() const { return m_map != nullptr; }
    const std::shared_ptr<MKMapView>& mapView() const { return m_map; }
    // The place now named above the map.
    std::string tipsText() const;
    // Names the place at this position (map mode).
    void updateCityInfo(double latitude, double longitude);
    // The confirm button of map mode.
    void doRightBtnAction();

    void scheduledLocationManageDidUpdateLocations(const CLLocation& location) override;
    void scheduledLocationManageDidFailWithError(const NSError& error) override;

    // The search field's text changed: the matching cities replace the list.
    void updateSearchResultsForSearchText(const std::string& text);
    const std::vector<JarvoSmartCityModel>& searchResults() const { return m_results; }
    // The index letters down the right edge, one per group.
    const std::vector<std::string>& indexTitles() const { return m_indexTitles; }
    void scrollToGroup(std::size_t index);
    void showSearchTable();
    void hideSearchTable();

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.01; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void JVSelectCitySearchManagerDidSelectCity(const JarvoSmartCityModel& city) override;

    // The search bar: editing brings its cancel button; cancel takes the
    // results, the keyboard, the text and the button away.
    const std::shared_ptr<JVSearchBar>& searchBar() const { return m_searchBar; }
    std::optional<bool> searchBarShouldBeginEditing(UISearchBar& bar) override;
    void searchBar_textDidChange(UISearchBar& bar, const std::string& text) override;
    void searchBarCancelButtonClicked(UISearchBar& bar) override;
    bool respondsToCancelButtonInitial() const override { return true; }
    // Styles the cancel button from the shared search appearance.
    void jv_searchBarCancelButtonInitial() override;

private:
    void rebuild();
    void createSearch();
    void sortCityWithFirstCharacter(const std::vector<JarvoSmartCityModel>& cities);
    void layoutIndex();
    void mapAnnotation(const std::string& name);
    void placeholder(const char* key);
    void loadCities();
    void initMap();
    void confirmItemAction(JVNavigationBarItem& item);
    void loadCityInfoFailed();
    void hand(const JarvoSmartCityModel& city);

    std::weak_ptr<JVSelectCityViewControllerDelegate> m_delegate;
    // Sorted by pinyin.
    std::vector<JarvoSmartCityModel> m_cities;
    std::shared_ptr<JVSearchBar> m_searchBar;
    std::shared_ptr<UIView> m_searchBand;
    std::string m_searchText;
    std::vector<JarvoSmartCityModel> m_results;
    std::shared_ptr<UIView> m_index;
    std::vector<std::string> m_indexTitles;
    std::map<std::string, std::vector<JarvoSmartCityModel>> m_cityGroupDic;
    JarvoSmartCityModel m_selectedCity;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UITableView> m_searchTableView;
    std::shared_ptr<JVSelectCitySearchManager> m_searchManager;
    std::optional<JVSceneMapPoint> m_myPoint;
    JarvoSmartCityModel m_locationedCity;
    std::shared_ptr<JXScheduledLocationManager> m_location;
    bool m_located { false };
    std::shared_ptr<MKMapView> m_map;
    std::shared_ptr<UILabel> m_tips;
    // A naming or a confirm lookup is under way: map moves start nothing.
    bool m_loading { false };
};
