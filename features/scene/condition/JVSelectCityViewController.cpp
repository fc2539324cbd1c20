/*
 * Lets the user pick a weather city in one of two modes, fixed in viewDidLoad() by the account's
 * region and told apart afterwards by whether m_map exists. List mode loads the cities, groups
 * them by letter and shows them under a position row, with a search bar and a letter index. Map
 * mode names the place under the map's centre and asks the cloud for its city id on Confirm. In
 * both, relocate() starts one position fix whose answer lands in m_locationedCity. Every choice
 * ends in hand(), which pops the page and then tells the delegate. Cloud answers hold the
 * controller weakly, so one that arrives after the page is gone does nothing.
 */
#include "features/scene/condition/JVSelectCityViewController.h"

#include <algorithm>
#include <cstdio>

#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVLocationCityViewCell.h"
#include "features/scene/condition/JVSelectCityList.h"
#include "features/scene/condition/JVSelectCityViewCell.h"
#include "modulekit/theme/JVTheme.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/UIColorJVHex.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/search/JVSearchControllerAppearance.h"

JV_REGISTER_CLASS(JVSelectCityViewController);

namespace {
// Both ids serve twice, in registerClass() and again when a row is dequeued; the two uses must
// stay equal for a cell of the right class to come back.
constexpr const char* kLocationCellId = "JVLocationCityViewCellIdentifier";
constexpr const char* kCityCellId = "JVSelectCityViewCellIdentifier";
} // namespace
JV_INSTANCE_VARIABLES(JVSelectCityViewController, m_searchBar, m_tips, m_searchBand, m_index, m_tableView,
    m_searchTableView)

bool JVSelectCityViewController::isChineseAccount()
{
    auto user = JarvoSmartUser::sharedInstance();
    // With nobody signed in, or a user without a region, the region is empty and matches neither
    // code, so the page opens as a map.
    std::string region = user ? user->regionCode().value_or("") : std::string();
    return region == "AY" || region == "SH";
}

void JVSelectCityViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The theme's page colour, under the white rows or the map.
    view()->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F7));
    // Map mode returns before the table, search bar and index are made, so m_index and m_searchBar
    // stay null there. The map is built before relocate() because the location callbacks look at
    // m_map to decide which mode they serve.
    if (!isChineseAccount()) {
        initMap();
        relocate();
        // The map needs the position most: say when it cannot have it.
        JVConditionSelectDPViewController::judgeLocationPermission();
        return;
    }
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_positioning_selectcity")));
    // The table goes in before createSearch() adds the index to the same view, so the index
    // letters lie above the rows and receive the taps.
    view()->addSubview(tableView());
    createSearch();
    placeholder("jv_smart_positioning");
    // The placeholder set just above has cityId 0, so copying it here means no city with a real id
    // is marked as selected before the user picks one.
    m_selectedCity = m_locationedCity;
    // Draws the position row with its placeholder text straight away; the position and the city
    // list arrive separately, in either order, and each calls rebuild() again.
    rebuild();
    relocate();
    loadCities();
    JVConditionSelectDPViewController::judgeLocationPermission();
}

const std::shared_ptr<UITableView>& JVSelectCityViewController::tableView()
{
    // Made on first use. Since sharedFromThis() is needed for the data source and delegate, the
    // first call must come once a shared_ptr owns the controller, not from its constructor.
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<UITableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
            UITableViewStyle::Grouped);
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
        m_tableView->setSeparatorColor(UIColor::clearColor());
        m_tableView->setShowsVerticalScrollIndicator(false);
        m_tableView->registerClass<JVLocationCityViewCell>(kLocationCellId);
        m_tableView->registerClass<JVSelectCityViewCell>(kCityCellId);
        auto self = sharedFromThis<JVSelectCityViewController>();
        m_tableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    }
    return m_tableView;
}

const std::shared_ptr<JVSelectCitySearchManager>& JVSelectCityViewController::searchManager()
{
    if (!m_searchManager) {
        m_searchManager = std::make_shared<JVSelectCitySearchManager>();
        m_searchManager->setDelegate(
            std::static_pointer_cast<JVSelectCitySearchManagerDelegate>(sharedFromThis<JVSelectCityViewController>()));
    }
    return m_searchManager;
}

const std::shared_ptr<UITableView>& JVSelectCityViewController::searchTableView()
{
    if (!m_searchTableView) {
        // The 56 is the height of the search band that heads the city list, so with the list
        // scrolled to its top the results begin just below the search bar.
        const double top = JV_NaviBarHeight() + 56;
        m_searchTableView = std::make_shared<UITableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top),
            UITableViewStyle::Grouped);
        // The page's own grey.
        m_searchTableView->setBackgroundColor(view()->backgroundColor());
        m_searchTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
        m_searchTableView->setShowsVerticalScrollIndicator(false);
        m_searchTableView->setAccessibilityIdentifier("city_search_results");
        m_searchTableView->registerClass<JVSelectCityViewCell>(JVSelectCitySearchManager::kCellId);
        // Rows and taps of the results go to the search manager, not to this controller's table
        // methods; a chosen city comes back through JVSelectCitySearchManagerDidSelectCity().
        m_searchTableView->setDataSource(std::static_pointer_cast<UITableViewDataSource>(searchManager()));
        m_searchTableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(searchManager()));
    }
    return m_searchTableView;
}

// The cities of the phone's country; a country the cloud has none for
// gets China's list, whose failure says nothing more.
void JVSelectCityViewController::loadCities()
{
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    // Shared by both requests below. The groups are built from the sorted list, and rebuild()
    // comes last because the section count and the index both read the new m_indexTitles.
    auto keep = [weak](const std::vector<JarvoSmartCityModel>& cities) {
        if (auto self = weak.lock()) {
            self->m_cities = JVSelectCityList::sorted(cities);
            self->sortCityWithFirstCharacter(self->m_cities);
            self->rebuild();
        }
    };
    // Without a country code an empty string is sent. Only a successful but empty answer leads to
    // the second request for "CN"; an error from this first one is shown and ends the load.
    JarvoSmartSceneManager::sharedInstance()->getCityListWithCountryCode(JV_ISOCountryCode().value_or(""),
        [weak, keep](const std::vector<JarvoSmartCityModel>& cities) {
            if (!weak.lock())
                return;
            if (!cities.empty()) {
                keep(cities);
                return;
            }
            JarvoSmartSceneManager::sharedInstance()->getCityListWithCountryCode("CN", keep, [](const NSError&) { });
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

void JVSelectCityViewController::initMap()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_map_title")));
    auto confirm = JVNavigationBarItem::itemWithTitle(jv_localized("jv_alert_confirm"));
    confirm->setAccessibilityIdentifier("city_map_confirm");
    confirm->setTargetAction(sharedFromThis<JVSelectCityViewController>(), &JVSelectCityViewController::confirmItemAction);
    setJv_topBarRightItem(*this, confirm);
    double top = JV_NaviBarHeight(), width = JV_ScreenWidth();
    // The label fills the strip between the navigation bar and the map, which starts at 111. With
    // a bar of 88 it is 23 high; a bar taller than 111 would give a negative height, hence the
    // floor of 0.
    m_tips = std::make_shared<UILabel>(CGRect::make(0, top, width, std::max(0.0, 111 - top)));
    m_tips->setText(jv_localized("getting_location"));
    m_tips->setFont(UIFont::systemFontOfSize(16));
    m_tips->setTextColor(JV_HexColor(0x999999));
    m_tips->setTextAlignment(NSTextAlignment::Center);
    m_tips->setBackgroundColor(JV_HexColor(0xFAFAFA));
    m_tips->setAccessibilityIdentifier("city_map_tips");
    view()->addSubview(m_tips);
    m_map = std::make_shared<MKMapView>(CGRect::make(0, 111, width, JV_ScreenHeight() - 111));
    m_map->setAccessibilityIdentifier("city_map");
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    // A pan ends in a new centre to name, unless a naming or lookup runs.
    m_map->setRegionDidSettle([weak](MKMapView& map) {
        auto self = weak.lock();
        // While a Confirm lookup runs, a pan must not replace m_locationedCity, because the
        // answer's city id is written into whatever that member then holds.
        if (!self || self->m_loading)
            return;
        self->updateCityInfo(map.centerCoordinate().latitude, map.centerCoordinate().longitude);
    });
    view()->addSubview(m_map);
}

std::string JVSelectCityViewController::tipsText() const { return m_tips ? m_tips->text() : std::string(); }

// Works on the local place table, with no request, and needs map mode: mapAnnotation() uses m_tips
// and m_map unchecked. m_loading is raised for the duration so that a region change reported
// meanwhile does not start a second naming.
void JVSelectCityViewController::updateCityInfo(double latitude, double longitude)
{
    m_loading = true;
    auto place = MKPlaceTable::shared() ? MKPlaceTable::shared()->nameNear({ latitude, longitude }) : std::nullopt;
    // The table's address ends in its locality ("Huangpu, Shanghai").
    std::string locality;
    if (place) {
        // Takes what follows the last separator: in "Huangpu, Shanghai" it is found at 7, so the
        // text from 9 on, "Shanghai", is the locality. An address without a separator is used
        // whole.
        auto comma = place->address.rfind(", ");
        locality = comma == std::string::npos ? place->address : place->address.substr(comma + 2);
    }
    // Covers both no place nearby and a place without an address. Past this point place is known
    // to hold a value, which the next use of it relies on.
    if (locality.empty()) {
        loadCityInfoFailed();
        m_loading = false;
        return;
    }
    std::string name = place->name.empty() ? locality : locality + " " + place->name;
    JarvoSmartCityModel city;
    // Marks a place that has a name and coordinates but no cloud city yet. doRightBtnAction()
    // hands over ids above 0 at once and looks up the rest, while 0 stands for no position found.
    city.cityId = -1;
    city.city = name;
    city.cityNameFromMap = name;
    city.tempLatitude = latitude;
    city.tempLongitude = longitude;
    m_locationedCity = city;
    mapAnnotation(name);
    m_loading = false;
}

void JVSelectCityViewController::mapAnnotation(const std::string& name)
{
    m_tips->setText(name);
    // The one mark moves to the new centre.
    m_map->removeAllAnnotations();
    // The mark takes the map's centre rather than the coordinates being named, so the map must
    // already be centred on them. The old mark leaves the map before emplace() destroys the point
    // that supplied it.
    m_myPoint.emplace(m_map->centerCoordinate());
    m_map->addAnnotation(m_myPoint->annotation());
}

void JVSelectCityViewController::loadCityInfoFailed()
{
    // The label changes only while it still shows the initial waiting text; once a place has been
    // named, a later failure leaves that name and shows just the passing error.
    if (m_tips && m_tips->text() == jv_localized("getting_location"))
        m_tips->setText(jv_localized("can_not_locate"));
    JXProgressUtils::showError(jv_localized("can_not_locate"));
}

void JVSelectCityViewController::confirmItemAction(JVNavigationBarItem&) { doRightBtnAction(); }

void JVSelectCityViewController::doRightBtnAction()
{
    // An id above 0 was already filled in by an earlier lookup, so no second request is needed.
    if (m_locationedCity.cityId > 0)
        return hand(m_locationedCity);
    // Ignores a second tap on Confirm while the first lookup is running; both callbacks below
    // clear the flag so that the user can try again.
    if (m_loading)
        return;
    m_loading = true;
    JXProgressUtils::showMessag(jv_localized("getting_location"), view());
    char lat[32], lon[32];
    // The request takes its coordinates as text, with six decimals: 31.2304 becomes "31.230400".
    // Even "-180.000000" is 11 characters, well within the 32 bytes.
    std::snprintf(lat, sizeof lat, "%f", m_locationedCity.tempLatitude);
    std::snprintf(lon, sizeof lon, "%f", m_locationedCity.tempLongitude);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    JarvoSmartSceneManager::sharedInstance()->getCityInfoWithLatitude_longitude(lat, lon,
        [weak](const JarvoSmartCityModel& found) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading = false;
            JXProgressUtils::hideHUDForView(self->view(), true);
            // An answer without a name or a positive id counts as no city: the page stays open and
            // the place from the map is kept.
            if (found.city.empty() || found.cityId <= 0)
                return self->loadCityInfoFailed();
            // The map's name and place, the cloud's weather city.
            self->m_locationedCity.cityId = found.cityId;
            self->hand(self->m_locationedCity);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading = false;
            JXProgressUtils::hideHUDForView(self->view(), true);
            JXProgressUtils::showError(error);
        });
}

void JVSelectCityViewController::hand(const JarvoSmartCityModel& city)
{
    // Kept alive past the pop, which may drop the last hold on it.
    auto self = sharedFromThis<JVSelectCityViewController>();
    auto delegate = m_delegate.lock();
    // Without a navigation controller nothing is popped, but the delegate is still told.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (delegate)
        delegate->viewController_didSelectCity(*self, city);
}

void JVSelectCityViewController::placeholder(const char* key)
{
    // Resets the whole model, not just the name, so that cityId returns to 0 and chooseLocated()
    // ignores a tap on what is now merely a message.
    m_locationedCity = JarvoSmartCityModel {};
    m_locationedCity.city = jv_localized(key);
}

void JVSelectCityViewController::relocate()
{
    // A new manager each time, so that the first fix is reported again.
    if (m_location)
        m_location->stopAllLocation();
    // Reopens the gate that the previous fix closed; without this the next fix would be dropped on
    // arrival.
    m_located = false;
    m_location = std::make_shared<JXScheduledLocationManager>();
    m_location->setDelegate(std::dynamic_pointer_cast<JXScheduledLocationManagerDelegate>(sharedFromThis<JVSelectCityViewController>()));
    m_location->getUserLocationWithInterval(300);
}

void JVSelectCityViewController::scheduledLocationManageDidUpdateLocations(const CLLocation& location)
{
    // One fix is used per relocate(). The flag covers updates that still arrive although the
    // manager has been told to stop.
    if (m_located)
        return;
    m_located = true;
    if (m_location)
        m_location->stopAllLocation();
    if (m_map) {
        m_map->setCenterCoordinate({ location.latitude, location.longitude });
        m_map->setVisibleWidthMetres(400);
        // Must follow setCenterCoordinate(), since the mark is placed at whatever centre the map
        // has at that moment.
        updateCityInfo(location.latitude, location.longitude);
        return;
    }
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%f", location.latitude);
    std::snprintf(lon, sizeof lon, "%f", location.longitude);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    JarvoSmartSceneManager::sharedInstance()->getCityInfoWithLatitude_longitude(lat, lon,
        [weak](const JarvoSmartCityModel& city) {
            auto self = weak.lock();
            if (!self)
                return;
            // Both an id and a name are required: the row shows the name, and a tap hands over the
            // id. Anything less becomes the "no position" placeholder.
            if (city.cityId > 0 && !city.city.empty())
                self->m_locationedCity = city;
            else
                self->placeholder("jv_smart_nopositioning");
            self->rebuild();
        },
        [weak](const NSError&) {
            if (auto self = weak.lock()) {
                self->placeholder("jv_smart_nopositioning");
                self->rebuild();
            }
        });
}

void JVSelectCityViewController::scheduledLocationManageDidFailWithError(const NSError&)
{
    // m_located stays false on failure, so a fix that still comes from the same manager is
    // accepted.
    if (m_map)
        return loadCityInfoFailed();
    placeholder("jv_smart_nopositioning");
    rebuild();
}

void JVSelectCityViewController::chooseLocated()
{
    if (m_locationedCity.cityId == 0)
        return;
    hand(m_locationedCity);
}

void JVSelectCityViewController::createSearch()
{
    const double width = JV_ScreenWidth();
    auto band = jv_naviPresentBackgroundColor(*this);
    // Inset by 4 on either side, hence the width less 8, inside a band of the full width whose
    // matching colour hides the gap.
    m_searchBar = std::make_shared<JVSearchBar>(CGRect::make(4, 0, width - 8, 56));
    m_searchBar->setBackgroundColor(band);
    m_searchBar->setJv_textFieldInsets({ 4, 2, 4, 2 });
    m_searchBar->setJv_cancelButtonInsets({ 0, -2, 0, 2 });
    m_searchBar->setPlaceholder(jv_localized("jv_smart_city"));
    m_searchBar->setDelegate(std::static_pointer_cast<JVSearchBarDelegate>(sharedFromThis<JVSelectCityViewController>()));
    if (auto field = m_searchBar->jv_textField()) {
        auto look = JVSearchControllerAppearance::appearance()->searchBarAppearance;
        // A negative corner radius in the shared appearance means "not set" and leaves the field's
        // own; the fonts and colours below use null for the same purpose.
        if (look && look->searchFieldCorner >= 0)
            field->layer()->setCornerRadius(look->searchFieldCorner);
        field->setClipsToBounds(true);
        if (look && look->searchTextFont)
            field->setFont(look->searchTextFont);
        if (look && look->searchTextColor)
            field->setTextColor(look->searchTextColor);
        if (look && look->searchFieldBackgroundColor)
            field->setBackgroundColor(look->searchFieldBackgroundColor);
        field->setAccessibilityIdentifier("autoset_search");
    }
    // After the parts are made: making them draws the shared separator.
    m_searchBar->setJv_separatorColor(UIColor::clearColor());
    m_searchBand = std::make_shared<UIView>(CGRect::make(0, 0, width, 56));
    m_searchBand->setBackgroundColor(band);
    m_searchBand->addSubview(m_searchBar);
    // As the table's header the band scrolls away with the rows, whereas the index is added to the
    // page's view and stays in place.
    tableView()->setTableHeaderView(m_searchBand);
    m_index = std::make_shared<UIView>();
    m_index->setAccessibilityIdentifier("city_index");
    view()->addSubview(m_index);
}

void JVSelectCityViewController::sortCityWithFirstCharacter(const std::vector<JarvoSmartCityModel>& cities)
{
    // m_indexTitles holds the order of the groups as they were delivered, while the map orders its
    // keys by itself. Sections therefore go through the titles, and each title must have its entry
    // in the map.
    m_cityGroupDic.clear();
    m_indexTitles.clear();
    for (auto& group : JVSelectCityList::groups(cities)) {
        m_indexTitles.push_back(group.key);
        m_cityGroupDic[group.key] = std::move(group.cities);
    }
}

void JVSelectCityViewController::updateSearchResultsForSearchText(const std::string& text)
{
    // Brings the field in line when the search is started from code. When the call comes from
    // typing, the texts already agree and the field is left alone.
    if (m_searchBar && m_searchBar->text() != text)
        m_searchBar->setText(text);
    m_searchText = text;
    // Always searches the full list rather than the previous results, so deleting a letter brings
    // cities back. An empty text counts as all cities and closes the results.
    m_results = text.empty() ? m_cities : JVSelectCityList::search(m_cities, text);
    rebuild();
    if (text.empty())
        hideSearchTable();
    else
        showSearchTable();
}

void JVSelectCityViewController::showSearchTable()
{
    // Called for every change of the text, so the table is added only if it is not already on the
    // page.
    if (!searchTableView()->superview())
        view()->addSubview(searchTableView());
    searchManager()->updateWithResultCitys(m_results);
    searchTableView()->reloadData();
    // Repeated after the table is in place because layoutIndex() hides the index by checking
    // whether the results have a superview.
    rebuild();
}

void JVSelectCityViewController::hideSearchTable()
{
    // The getters create the manager and the table if no search has run yet, so this also works as
    // a first call. The closing rebuild() comes after the removal so that the index shows again.
    searchManager()->updateWithResultCitys({});
    searchTableView()->reloadData();
    searchTableView()->removeFromSuperview();
    rebuild();
}

void JVSelectCityViewController::JVSelectCitySearchManagerDidSelectCity(const JarvoSmartCityModel& city) { hand(city); }

std::optional<bool> JVSelectCityViewController::searchBarShouldBeginEditing(UISearchBar& bar)
{
    bar.setShowsCancelButton_animated(true, true);
    return true;
}

void JVSelectCityViewController::searchBar_textDidChange(UISearchBar&, const std::string& text)
{
    updateSearchResultsForSearchText(text);
}

void JVSelectCityViewController::searchBarCancelButtonClicked(UISearchBar& bar)
{
    // Resets results, keyboard, text and button one by one here, without depending on the bar to
    // report the emptied text as a change.
    hideSearchTable();
    bar.resignFirstResponder();
    m_searchText.clear();
    m_results = m_cities;
    bar.setText(std::string());
    bar.setShowsCancelButton_animated(false, true);
    rebuild();
}

void JVSelectCityViewController::jv_searchBarCancelButtonInitial()
{
    auto look = JVSearchControllerAppearance::appearance()->searchBarAppearance;
    auto button = m_searchBar ? m_searchBar->jv_cancelButton() : nullptr;
    // The appearance or the button may be missing, in which case nothing is styled; each setting
    // that is null keeps the button's own look.
    if (!look || !button)
        return;
    if (look->cancelButtonFont)
        button->titleLabel()->setFont(look->cancelButtonFont);
    if (look->cancelButtonNormalColor)
        button->setTitleColor(look->cancelButtonNormalColor, UIControlStateNormal);
    if (look->cancelButtonHighlightColor)
        button->setTitleColor(look->cancelButtonHighlightColor, UIControlStateHighlighted);
    if (look->cancelButtonDisableColor)
        button->setTitleColor(look->cancelButtonDisableColor, UIControlStateDisabled);
}

void JVSelectCityViewController::rebuild()
{
    // Call after any change to the located city, the groups or the results table's presence. It
    // needs createSearch() to have run, since layoutIndex() uses m_index unchecked.
    tableView()->reloadData();
    layoutIndex();
}

// Section 0 is the position row and the groups follow, so three groups make four sections and
// section n belongs to m_indexTitles[n - 1].
long JVSelectCityViewController::numberOfSectionsInTableView(UITableView&) { return 1 + long(m_indexTitles.size()); }

long JVSelectCityViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0)
        return 1;
    if (section > long(m_indexTitles.size()))
        return 0;
    // Looking up a missing key with [] would insert an empty group; that does not happen as long
    // as the titles and the map are filled together in sortCityWithFirstCharacter().
    return long(m_cityGroupDic[m_indexTitles[std::size_t(section - 1)]].size());
}

std::shared_ptr<UITableViewCell> JVSelectCityViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    if (indexPath.section() == 0) {
        auto cell = std::dynamic_pointer_cast<JVLocationCityViewCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kLocationCellId, indexPath));
        if (!cell)
            return nullptr;
        cell->setItem(m_locationedCity.city);
        cell->setAccessibilityIdentifier("city_located");
        // The table keeps the cell and the controller keeps the table, so a strong hold in the
        // block would form a cycle and the page would never be freed.
        std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
        cell->setReloadBlock([weak] {
            if (auto self = weak.lock())
                self->relocate();
        });
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<JVSelectCityViewCell>(table.dequeueReusableCellWithIdentifier_forIndexPath(kCityCellId, indexPath));
    // No range check here: the table is expected to ask for rows within the counts given above,
    // which holds because every regrouping is followed by a reload.
    const auto& key = m_indexTitles[std::size_t(indexPath.section() - 1)];
    const auto& city = m_cityGroupDic[key][std::size_t(indexPath.row())];
    if (!cell)
        return nullptr;
    // Only a group's first row shows its letter.
    cell->setItem_isSelect_isSearchCell_indexChar(city.city, city.cityId == m_selectedCity.cityId, false,
        indexPath.row() == 0 ? key : " ");
    cell->setAccessibilityIdentifier("city_" + std::to_string(city.cityId));
    return cell;
}

std::optional<double> JVSelectCityViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    // Each height fits its label: the first ends at 6 + 16 = 22, the second at 24 + 16 = 40 with 8
    // to spare. Later groups get 0.01 because a grouped UITableView takes 0 as a request for its
    // default gap.
    return section == 0 ? 22.0 : section == 1 ? 48.0 : 0.01;
}

std::shared_ptr<UIView> JVSelectCityViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    // Just two titles exist, one for the position and one for the cities as a whole; further
    // groups are told apart by the letter in their first row.
    if (section > 1)
        return nullptr;
    auto header = std::make_shared<UIView>();
    auto theme = JVTheme::theme();
    header->setBackgroundColor(section == 0 ? JV_HexColor(0xFFFFFF) : view()->backgroundColor());
    auto label = std::make_shared<UILabel>(CGRect::make(15, section == 0 ? 6 : 24, 200, 16));
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(theme ? theme->list_secondary_color() : JV_HexColor(0x9B9B9B));
    label->setText(jv_localized(section == 0 ? "jv_smart_positioning_address" : "jv_smart_city"));
    header->addSubview(label);
    return header;
}

void JVSelectCityViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    if (indexPath.section() == 0)
        return chooseLocated();
    if (indexPath.section() > long(m_indexTitles.size()))
        return;
    const auto& group = m_cityGroupDic[m_indexTitles[std::size_t(indexPath.section() - 1)]];
    if (indexPath.row() >= long(group.size()))
        return;
    // Copied into the member first, so the choice is remembered for selectedCity() and for marking
    // the row.
    m_selectedCity = group[std::size_t(indexPath.row())];
    hand(m_selectedCity);
}

// The index down the right edge: a letter's tap scrolls to its group.
void JVSelectCityViewController::layoutIndex()
{
    // Iterates over a copy, because removeFromSuperview() changes the very list of subviews being
    // walked.
    for (const auto& letter : std::vector<std::shared_ptr<UIView>>(m_index->subviews()))
        letter->removeFromSuperview();
    constexpr double kLetter = 16;
    double height = kLetter * double(m_indexTitles.size());
    // Centres the letters in the space below the navigation bar. With a screen of 812, a bar of 88
    // and 26 letters (416 high), the offset is (812 - 88 - 416) / 2 = 154, so the top is 242. If
    // the letters do not fit, they start right at the bar.
    double top = JV_NaviBarHeight() + std::max(0.0, (JV_ScreenHeight() - JV_NaviBarHeight() - height) / 2);
    m_index->setFrame(CGRect::make(JV_ScreenWidth() - 20, top, 20, height));
    // The results over the list: no index meanwhile.
    const bool searching = m_searchTableView && m_searchTableView->superview();
    m_index->setHidden(m_indexTitles.empty() || searching);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    for (std::size_t i = 0; i < m_indexTitles.size(); ++i) {
        auto letter = std::make_shared<UIButton>();
        letter->setFrame(CGRect::make(0, kLetter * double(i), 20, kLetter));
        letter->setTitle(m_indexTitles[i], UIControlStateNormal);
        letter->setTitleColor(JV_HexColor(0x5A6173), UIControlStateNormal);
        letter->titleLabel()->setFont(UIFont::systemFontOfSize(11));
        letter->setAccessibilityIdentifier("city_index_" + m_indexTitles[i]);
        letter->addTarget(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->scrollToGroup(i);
            },
            UIControlEventTouchUpInside);
        m_index->addSubview(letter);
    }
}

void JVSelectCityViewController::scrollToGroup(std::size_t index)
{
    if (index >= m_indexTitles.size())
        return;
    // Group 0 is section 1, after the position row. The jump is not animated, so the list is at
    // the group at once.
    tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath(long(index) + 1, 0), UITableViewScrollPosition::Top, false);
}

// Takes a position in the flat sorted list, not a section and row, and otherwise has the same
// effect as tapping that city; an index past the end does nothing.
void JVSelectCityViewController::choose(std::size_t index)
{
    if (index >= m_cities.size())
        return;
    m_selectedCity = m_cities[index];
    hand(m_selectedCity);
}
