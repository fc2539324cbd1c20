#include "features/scene/condition/JVSelectCityViewController.h"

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

void JVSelectCityViewController::rebuild()
{
    m_rows->clear();
    m_rows->header("", 16);
    std::weak_ptr<JVSelectCityViewController> weak = weakFromThis<JVSelectCityViewController>();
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
