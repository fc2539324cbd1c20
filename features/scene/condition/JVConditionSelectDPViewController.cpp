#include "features/scene/condition/JVConditionSelectDPViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVSelectCityViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVConditionSelectDPViewController);

namespace {

const char* operatorKey(const std::string& op)
{
    return op == "<" ? "scene_less_than" : op == ">" ? "scene_more_than" : "scene_equal_to";
}

} // namespace

void JVConditionSelectDPViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(m_model.entityName));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("weather_next");
    m_nextItem->setTargetAction(sharedFromThis<JVConditionSelectDPViewController>(),
        &JVConditionSelectDPViewController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
    if (auto ops = Value::fromJSON(m_model.operators); ops && ops->isArray())
        for (const auto& op : ops->arrayValue())
            if (op.stringValue() == "<" || op.stringValue() == "==" || op.stringValue() == ">")
                m_operators.push_back(op.stringValue());
    if (m_operators.empty())
        m_operators.push_back("==");
    const auto& p = m_model.dpModel.property;
    m_number = std::clamp(0.0, p.min, std::max(p.min, p.max));
    m_rows.emplace(view());
    rebuild();
    loadHomeCity();
}

void JVConditionSelectDPViewController::loadHomeCity()
{
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    auto model = home ? home->homeModel() : nullptr;
    if (!model || (model->latitude() == 0 && model->longitude() == 0))
        return;
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%f", model->latitude());
    std::snprintf(lon, sizeof lon, "%f", model->longitude());
    auto request = std::make_shared<JarvoSmartRequest>();
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    request->requestWithApiName("jarvo.p.weather.city.info.position", Value::dict({ { "lat", lat }, { "lon", lon } }), "1.0",
        [request, weak](const Value& result) {
            auto self = weak.lock();
            auto city = JarvoSmartCityModel::fromJSON(result);
            // A city the user chose meanwhile wins.
            if (self && !self->m_city && city.cityId > 0) {
                self->m_city = city;
                self->rebuild();
            }
        },
        [request](const NSError&) { });
}

std::string JVConditionSelectDPViewController::valueText() const
{
    const Value& rows = m_model.valueRangeJson;
    if (!rows.arrayValue().empty())
        return m_choice < rows.arrayValue().size() ? rows[m_choice][1].stringValue() : std::string();
    const auto& p = m_model.dpModel.property;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", int(std::max<std::int64_t>(0, p.scale)), m_number);
    return text + p.unit;
}

Value JVConditionSelectDPViewController::value() const
{
    const Value& rows = m_model.valueRangeJson;
    if (!rows.arrayValue().empty())
        return m_choice < rows.arrayValue().size() ? rows[m_choice][0] : Value();
    const auto& p = m_model.dpModel.property;
    // Raw units: the shown value times 10 to the scale.
    return Value(std::int64_t(std::llround(m_number * std::pow(10.0, double(p.scale)))));
}

void JVConditionSelectDPViewController::rebuild()
{
    m_rows->clear();
    std::weak_ptr<JVConditionSelectDPViewController> weak = weakFromThis<JVConditionSelectDPViewController>();
    m_rows->header("", 16);
    m_rows->arrowRow(jv_localized("jv_smart_city"), m_city ? m_city->city : jv_localized("scene_effective_period_err"),
        "weather_city", [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            auto cities = std::make_shared<JVSelectCityViewController>();
            cities->setDidSelectCity([weak](const JarvoSmartCityModel& city) {
                if (auto s = weak.lock())
                    s->didSelectCity(city);
            });
            if (auto nav = self->navigationController())
                nav->pushViewController(cities, true);
        });
    if (m_operators.size() > 1) {
        m_rows->header("", 16);
        for (std::size_t i = 0; i < m_operators.size(); ++i)
            m_rows->tickRow(jv_localized(operatorKey(m_operators[i])), "", i == m_operator, "weather_op_" + std::to_string(i),
                [weak, i] {
                    if (auto self = weak.lock())
                        self->chooseOperator(i);
                });
    }
    m_rows->header(jv_localized("scene_value"), 48);
    const Value& rows = m_model.valueRangeJson;
    if (!rows.arrayValue().empty()) {
        for (std::size_t i = 0; i < rows.arrayValue().size(); ++i)
            m_rows->tickRow(rows[i][1].stringValue(), "", i == m_choice, "weather_value_" + std::to_string(i), [weak, i] {
                if (auto self = weak.lock())
                    self->chooseValue(i);
            });
        return;
    }
    // A number: the value between a minus and a plus button.
    auto stepper = std::make_shared<UIView>();
    stepper->setBackgroundColor(JV_HexColor(0xFFFFFF));
    double width = JV_ScreenWidth();
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(28));
    label->setTextColor(JV_HexColor(0x22242C));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setText(valueText());
    label->setAccessibilityIdentifier("weather_value");
    label->setFrame(CGRect::make(80, 20, width - 160, 40));
    stepper->addSubview(label);
    for (int direction : { -1, 1 }) {
        auto button = std::make_shared<UIButton>();
        button->setTitle(direction < 0 ? "-" : "+", UIControlStateNormal);
        button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
        button->setAccessibilityIdentifier(direction < 0 ? "weather_value_minus" : "weather_value_plus");
        button->setFrame(CGRect::make(direction < 0 ? 16 : width - 72, 16, 56, 48));
        button->layer()->setCornerRadius(24);
        button->setBackgroundColor(JV_HexColor(0xF0F0F0));
        button->addTarget(
            [weak, direction](UIControl&) {
                if (auto self = weak.lock())
                    self->step(direction);
            },
            UIControlEventTouchUpInside);
        stepper->addSubview(button);
    }
    m_rows->view(stepper, 80);
}

void JVConditionSelectDPViewController::chooseOperator(std::size_t index)
{
    if (index < m_operators.size())
        m_operator = index;
    rebuild();
}

void JVConditionSelectDPViewController::chooseValue(std::size_t index)
{
    if (index < m_model.valueRangeJson.arrayValue().size())
        m_choice = index;
    rebuild();
}

void JVConditionSelectDPViewController::setNumber(double value)
{
    const auto& p = m_model.dpModel.property;
    m_number = std::clamp(value, p.min, std::max(p.min, p.max));
    rebuild();
}

void JVConditionSelectDPViewController::step(int direction)
{
    const auto& p = m_model.dpModel.property;
    double unit = (p.step > 0 ? p.step : 1) / std::pow(10.0, double(p.scale));
    setNumber(m_number + direction * unit);
}

void JVConditionSelectDPViewController::didSelectCity(const JarvoSmartCityModel& city)
{
    if (city.cityId <= 0)
        return;
    m_city = city;
    rebuild();
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVConditionSelectDPViewController::next()
{
    if (!m_city) {
        JXProgressUtils::showError(jv_localized("scene_effective_period_err"));
        return nullptr;
    }
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 3;
    c->entityId = std::to_string(m_city->cityId);
    c->entitySubIds = m_model.entitySubId;
    c->entityName = m_model.entityName;
    c->iconUrl = m_model.iconUrl;
    c->cityName = m_city->city;
    const std::string& op = m_operators[m_operator];
    c->expr = Value::array({ Value::array({ Value("$" + m_model.entitySubId), Value(op), value() }) });
    c->exprDisplay = m_model.entityName + ":" + (op == "==" ? "" : op) + valueText();
    return c;
}

void JVConditionSelectDPViewController::nextItemAction(JVNavigationBarItem&)
{
    if (auto c = next())
        JVConditionHandBack::condition(*this, c, m_row);
}
