#include "features/scene/condition/JVSelectCityViewController.h"

#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectCityViewController);

void JVSelectCityViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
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
