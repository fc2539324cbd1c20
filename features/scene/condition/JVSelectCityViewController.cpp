#include "features/scene/condition/JVSelectCityViewController.h"

#include <algorithm>
#include <cstdio>

#include "features/scene/condition/JVSelectCityList.h"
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

JV_REGISTER_CLASS(JVSelectCityViewController);
JV_INSTANCE_VARIABLES(JVSelectCityViewController, m_search, m_tips)

bool JVSelectCityViewController::isChineseAccount()
{
    auto user = JarvoSmartUser::sharedInstance();
    std::string region = user ? user->regionCode().value_or("") : std::string();
    return region == "AY" || region == "SH";
}

void JVSelectCityViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    if (!isChineseAccount()) {
        initMap();
        relocate();
        return;
    }
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_positioning_selectcity")));
    m_rows.emplace(view());
    initSearch();
    placeholder("jv_smart_positioning");
    rebuild();
    relocate();
    loadCities();
}

// The cities of the phone's country; a country the cloud has none for
// gets China's list, whose failure says nothing more.
void JVSelectCityViewController::loadCities()
{
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    auto keep = [weak](const std::vector<JarvoSmartCityModel>& cities) {
        if (auto self = weak.lock()) {
            self->m_cities = JVSelectCityList::sorted(cities);
            self->rebuild();
        }
    };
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
        if (!self || self->m_loading)
            return;
        self->updateCityInfo(map.centerCoordinate().latitude, map.centerCoordinate().longitude);
    });
    view()->addSubview(m_map);
}

std::string JVSelectCityViewController::tipsText() const { return m_tips ? m_tips->text() : std::string(); }

void JVSelectCityViewController::updateCityInfo(double latitude, double longitude)
{
    m_loading = true;
    auto place = MKPlaceTable::shared() ? MKPlaceTable::shared()->nameNear({ latitude, longitude }) : std::nullopt;
    // The table's address ends in its locality ("Huangpu, Shanghai").
    std::string locality;
    if (place) {
        auto comma = place->address.rfind(", ");
        locality = comma == std::string::npos ? place->address : place->address.substr(comma + 2);
    }
    if (locality.empty()) {
        loadCityInfoFailed();
        m_loading = false;
        return;
    }
    std::string name = place->name.empty() ? locality : locality + " " + place->name;
    JarvoSmartCityModel city;
    city.cityId = -1;
    city.city = name;
    city.cityNameFromMap = name;
    city.tempLatitude = latitude;
    city.tempLongitude = longitude;
    m_locationedCity = city;
    m_tips->setText(name);
    m_map->removeAllAnnotations();
    MKPointAnnotation point;
    point.coordinate = m_map->centerCoordinate();
    m_map->addAnnotation(point);
    m_loading = false;
}

void JVSelectCityViewController::loadCityInfoFailed()
{
    if (m_tips && m_tips->text() == jv_localized("getting_location"))
        m_tips->setText(jv_localized("can_not_locate"));
    JXProgressUtils::showError(jv_localized("can_not_locate"));
}

void JVSelectCityViewController::confirmItemAction(JVNavigationBarItem&) { doRightBtnAction(); }

void JVSelectCityViewController::doRightBtnAction()
{
    if (m_locationedCity.cityId > 0)
        return hand(m_locationedCity);
    if (m_loading)
        return;
    m_loading = true;
    JXProgressUtils::showMessag(jv_localized("getting_location"), view());
    char lat[32], lon[32];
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
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (delegate)
        delegate->viewController_didSelectCity(*self, city);
}

void JVSelectCityViewController::placeholder(const char* key)
{
    m_locationedCity = JarvoSmartCityModel {};
    m_locationedCity.city = jv_localized(key);
}

void JVSelectCityViewController::relocate()
{
    // A new manager each time, so that the first fix is reported again.
    if (m_location)
        m_location->stopAllLocation();
    m_located = false;
    m_location = std::make_shared<JXScheduledLocationManager>();
    m_location->setDelegate(std::dynamic_pointer_cast<JXScheduledLocationManagerDelegate>(sharedFromThis<JVSelectCityViewController>()));
    m_location->getUserLocationWithInterval(300);
}

void JVSelectCityViewController::scheduledLocationManageDidUpdateLocations(const CLLocation& location)
{
    if (m_located)
        return;
    m_located = true;
    if (m_location)
        m_location->stopAllLocation();
    if (m_map) {
        m_map->setCenterCoordinate({ location.latitude, location.longitude });
        m_map->setVisibleWidthMetres(400);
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

void JVSelectCityViewController::initSearch()
{
    m_search = std::make_shared<UITextField>();
    m_search->setFrame(CGRect::make(12, 10, JV_ScreenWidth() - 24, 36));
    m_search->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_search->layer()->setCornerRadius(18);
    m_search->setFont(UIFont::systemFontOfSize(14));
    m_search->setPlaceholder(jv_localized("jv_smart_city"));
    m_search->setAccessibilityIdentifier("autoset_search");
    auto pad = std::make_shared<UIView>();
    pad->setFrame(CGRect::make(0, 0, 14, 36));
    m_search->setLeftView(pad);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    m_search->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->updateSearchResultsForSearchText(self->m_search->text());
        },
        UIControlEventEditingChanged);
    m_searchBand = std::make_shared<UIView>();
    m_searchBand->addSubview(m_search);
    m_index = std::make_shared<UIView>();
    m_index->setAccessibilityIdentifier("city_index");
    view()->addSubview(m_index);
}

void JVSelectCityViewController::updateSearchResultsForSearchText(const std::string& text)
{
    if (m_search && m_search->text() != text)
        m_search->setText(text);
    m_searchText = text;
    m_results = JVSelectCityList::search(m_cities, text);
    rebuild();
}

// A city's row: the group's letter on its first row, then the name.
std::shared_ptr<UIView> JVSelectCityViewController::locationRow()
{
    // The phone's city with the location mark; its own button locates again.
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    auto row = std::make_shared<UIControl>();
    row->setBackgroundColor(JV_HexColor(0xFFFFFF));
    row->setAccessibilityIdentifier("city_located");
    row->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->chooseLocated();
        },
        UIControlEventTouchUpInside);
    const double width = JV_ScreenWidth(), height = 50;
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(kLocationIcon));
    icon->setFrame(CGRect::make(15, (height - 16) / 2, 12, 16));
    icon->setAccessibilityIdentifier("city_location_icon");
    row->addSubview(icon);
    auto again = UIButton::buttonWithType(UIButtonType::Custom);
    again->setTitle(jv_localized("scene_relocate"), UIControlStateNormal);
    again->setTitleColor(JV_HexColor(0xFF4800), UIControlStateNormal);
    again->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    again->setBackgroundColor(UIColor::clearColor());
    again->setAccessibilityIdentifier("city_relocate");
    const CGSize fit = again->sizeThatFits({ width, height });
    again->setFrame(CGRect::make(width - 20 - fit.width, 0, fit.width, height));
    again->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->relocate();
        },
        UIControlEventTouchUpInside);
    row->addSubview(again);
    const double titleLeft = 15 + 12 + 8;
    auto title = std::make_shared<UILabel>(
        CGRect::make(titleLeft, 0, std::max(0.0, again->frame().origin.x - 8 - titleLeft), height));
    title->setFont(UIFont::boldSystemFontOfSize(16));
    title->setTextColor(JV_HexColor(0x22242C));
    title->setText(m_locationedCity.city);
    title->setAccessibilityIdentifier("autoset_current_location");
    row->addSubview(title);
    return row;
}

std::shared_ptr<UIView> JVSelectCityViewController::cityRow(const JarvoSmartCityModel& city, const std::string& letter,
    const std::string& identifier)
{
    auto row = std::make_shared<UIControl>();
    row->setBackgroundColor(JV_HexColor(0xFFFFFF));
    row->setAccessibilityIdentifier(identifier);
    auto key = std::make_shared<UILabel>(CGRect::make(15, 0, 13, 50));
    key->setFont(UIFont::systemFontOfSize(14));
    key->setTextColor(JV_HexColor(0xA2A3AA));
    key->setText(letter);
    row->addSubview(key);
    auto name = std::make_shared<UILabel>(CGRect::make(37, 0, JV_ScreenWidth() - 66, 50));
    name->setFont(UIFont::systemFontOfSize(16));
    name->setTextColor(JV_HexColor(0x22242C));
    name->setText(city.city);
    row->addSubview(name);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    std::int64_t id = city.cityId;
    row->addTarget(
        [weak, id](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            for (std::size_t i = 0; i < self->m_cities.size(); ++i)
                if (self->m_cities[i].cityId == id)
                    return self->choose(i);
        },
        UIControlEventTouchUpInside);
    return row;
}

void JVSelectCityViewController::rebuild()
{
    // The rows go and come back with the search field among them: the
    // keyboard stays with it, or a search would end at its first letter.
    bool typing = m_search && m_search->isFirstResponder();
    m_rows->clear();
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    m_rows->view(m_searchBand, 56);
    if (typing)
        m_search->becomeFirstResponder();
    m_indexTitles.clear();
    m_groupTops.clear();
    if (!m_searchText.empty()) {
        // The results over the list: no index meanwhile.
        for (const auto& city : m_results)
            m_rows->view(cityRow(city, "", "autoset_cityname_search"), 50);
        layoutIndex();
        return;
    }
    m_rows->header(jv_localized("jv_smart_positioning_address"), 40);
    m_rows->view(locationRow(), 50);
    m_rows->header(jv_localized("jv_smart_city"), 48);
    for (const auto& group : JVSelectCityList::groups(m_cities)) {
        for (std::size_t i = 0; i < group.cities.size(); ++i) {
            auto row = cityRow(group.cities[i], i == 0 ? group.key : " ", "city_" + std::to_string(group.cities[i].cityId));
            m_rows->view(row, 50);
            if (i == 0) {
                m_indexTitles.push_back(group.key);
                m_groupTops.push_back(row->frame().origin.y);
            }
        }
    }
    layoutIndex();
}

// The index down the right edge: a letter's tap scrolls to its group.
void JVSelectCityViewController::layoutIndex()
{
    for (const auto& letter : std::vector<std::shared_ptr<UIView>>(m_index->subviews()))
        letter->removeFromSuperview();
    constexpr double kLetter = 16;
    double height = kLetter * double(m_indexTitles.size());
    double top = JV_NaviBarHeight() + std::max(0.0, (JV_ScreenHeight() - JV_NaviBarHeight() - height) / 2);
    m_index->setFrame(CGRect::make(JV_ScreenWidth() - 20, top, 20, height));
    m_index->setHidden(m_indexTitles.empty());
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
    if (index >= m_groupTops.size())
        return;
    auto scroll = m_rows->scroll();
    double most = std::max(0.0, scroll->contentSize().height - scroll->frame().size.height);
    scroll->setContentOffset({ 0, std::min(m_groupTops[index], most) });
}

void JVSelectCityViewController::choose(std::size_t index)
{
    if (index >= m_cities.size())
        return;
    hand(m_cities[index]);
}
