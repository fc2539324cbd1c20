#include "features/scene/condition/JVSelectCityViewController.h"

#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/map/MKPlaceTable.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectCityViewController);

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
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_city")));
    m_rows.emplace(view());
    placeholder("jv_smart_positioning");
    rebuild();
    relocate();
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    request->requestWithApiName(kApi, Value::dict({ { "countryCode", "" } }), "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_cities.clear();
            for (const auto& entry : result.arrayValue())
                if (entry.isDictionary())
                    self->m_cities.push_back(JarvoSmartCityModel::fromJSON(entry));
            self->rebuild();
        },
        [request, weak](const NSError& error) {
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
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    request->requestWithApiName(kPositionApi, Value::dict({ { "lat", lat }, { "lon", lon } }), "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_loading = false;
            JXProgressUtils::hideHUDForView(self->view(), true);
            auto found = JarvoSmartCityModel::fromJSON(result);
            if (found.city.empty() || found.cityId <= 0)
                return self->loadCityInfoFailed();
            // The map's name and place, the cloud's weather city.
            self->m_locationedCity.cityId = found.cityId;
            self->hand(self->m_locationedCity);
        },
        [request, weak](const NSError& error) {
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
    auto block = m_didSelect;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (block)
        block(city);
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
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    request->requestWithApiName(kPositionApi, Value::dict({ { "lat", lat }, { "lon", lon } }), "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            if (!self)
                return;
            auto city = JarvoSmartCityModel::fromJSON(result);
            if (city.cityId > 0 && !city.city.empty())
                self->m_locationedCity = city;
            else
                self->placeholder("jv_smart_nopositioning");
            self->rebuild();
        },
        [request, weak](const NSError&) {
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
    auto city = m_locationedCity;
    auto block = m_didSelect;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (block)
        block(city);
}

void JVSelectCityViewController::rebuild()
{
    m_rows->clear();
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
    m_rows->header(jv_localized("jv_smart_positioning_address"), 40);
    m_rows->arrowRow(m_locationedCity.city, "", "city_located", [weak] {
        if (auto self = weak.lock())
            self->chooseLocated();
    });
    m_rows->arrowRow(jv_localized("jv_smart_relocate"), "", "city_relocate", [weak] {
        if (auto self = weak.lock())
            self->relocate();
    });
    m_rows->header("", 16);
    for (std::size_t i = 0; i < m_cities.size(); ++i)
        m_rows->arrowRow(m_cities[i].city, m_cities[i].province, "city_" + std::to_string(m_cities[i].cityId), [weak, i] {
            if (auto self = weak.lock())
                self->choose(i);
        });
}

void JVSelectCityViewController::choose(std::size_t index)
{
    if (index >= m_cities.size())
        return;
    auto city = m_cities[index];
    auto block = m_didSelect;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (block)
        block(city);
}
