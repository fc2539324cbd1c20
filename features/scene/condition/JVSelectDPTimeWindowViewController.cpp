#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"

#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectDPTimeWindowViewController);
JV_INSTANCE_VARIABLES(JVSelectDPTimeWindowViewController, m_wheel)

void JVSelectDPTimeWindowViewController::setPoint(std::string devId, std::string dpId, std::string dpName, Value value,
    std::string valueText, std::int64_t maxSeconds)
{
    m_devId = std::move(devId);
    m_dpId = std::move(dpId);
    m_dpName = std::move(dpName);
    m_value = std::move(value);
    m_valueText = std::move(valueText);
    m_max = std::max<std::int64_t>(0, maxSeconds);
}

std::int64_t JVSelectDPTimeWindowViewController::defaultSeconds() const
{
    if (!m_condition || m_condition->entityType != 13)
        return 0;
    // Another value than the stored one starts from nothing.
    const Value& stored = m_condition->expr[0][0][0][2];
    if (stored.isNil() || stored.toJSON() != m_value.toJSON())
        return 0;
    const Value& window = m_condition->extraInfo["timeWindow"];
    return window.isNumber() ? window.intValue() : 0;
}

void JVSelectDPTimeWindowViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_scene_dp_duration")));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("held_next");
    m_nextItem->setTargetAction(sharedFromThis<JVSelectDPTimeWindowViewController>(),
        &JVSelectDPTimeWindowViewController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
    m_seconds = defaultSeconds();
    m_wheel = std::make_shared<JVSelectTimeWindowView>(m_max, m_seconds,
        CGRect::make(0, JV_NaviBarHeight() + 16, JV_ScreenWidth(), 200), 0);
    m_wheel->setAccessibilityIdentifier("held_wheel");
    std::weak_ptr<JVSelectDPTimeWindowViewController> weak = weakFromThis<JVSelectDPTimeWindowViewController>();
    m_wheel->setDidSelectSeconds([weak](std::int64_t seconds) {
        if (auto self = weak.lock())
            self->m_seconds = seconds;
    });
    view()->addSubview(m_wheel);
    m_wheel->setup();
}

std::string JVSelectDPTimeWindowViewController::durationText(std::int64_t t)
{
    std::string out;
    if (t >= 3600)
        out += std::to_string(t / 3600) + jv_localized("jv_countdown_hour");
    if (t % 3600 >= 60)
        out += std::to_string(t % 3600 / 60) + jv_localized("jv_countdown_minute");
    if (t % 60 > 0)
        out += std::to_string(t % 60) + jv_localized("jv_countdown_second");
    if (out.empty())
        out = "0" + jv_localized("jv_countdown_second");
    return out;
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVSelectDPTimeWindowViewController::next()
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto record = device ? device->deviceModel() : nullptr;
    bool valueOk = m_value.isBool() || (m_value.isString() && !m_value.stringValue().empty());
    // Without its device or its expression the cloud could never run it.
    if (!record || m_dpId.empty() || !valueOk) {
        JXProgressUtils::showError(jv_localized("jv_scene_dp_invalid"));
        return nullptr;
    }
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 13;
    c->entityId = record->devId();
    c->entityName = record->name();
    c->entitySubIds = m_dpId;
    Value comparison = Value::array({ Value("$dp" + m_dpId), Value("=="), m_value });
    Value wrapper = Value::array({ comparison, Value("condCalculate"), Value("$calObj") });
    c->expr = Value::array({ Value::array({ wrapper, Value("=="), Value(true) }) });
    c->exprDisplay = m_dpName + " : " + m_valueText + ", " + durationText(m_seconds);
    c->extraInfo = Value::dict({ { "timeWindow", m_seconds }, { "calType", "duration" } });
    return c;
}

void JVSelectDPTimeWindowViewController::nextItemAction(JVNavigationBarItem&)
{
    if (auto c = next())
        JVConditionHandBack::condition(*this, c, m_position);
}
