/*
 * Turns a tapped held row and a time from the wheel into one condition. viewDidLoad works out the
 * starting time, then creates the wheel with it; from then on the wheel reports changes into
 * m_seconds through the delegate call. The bar item runs next(), which builds the condition from
 * the row index, the point's model and m_seconds, and only a built condition is handed back. The
 * model, row index and any edited condition must be set before the view loads, because the
 * starting time is read from them once.
 */
#include "features/scene/condition/JVSelectDPTimeWindowViewController.h"

#include <algorithm>
#include <cstdlib>

#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVSelectTimeWindowView.h"
#include "modulekit/theme/JVTheme.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectDPTimeWindowViewController);
JV_INSTANCE_VARIABLES(JVSelectDPTimeWindowViewController, m_wheel)

std::int64_t JVSelectDPTimeWindowViewController::maxSeconds() const
{
    const Value& max = m_dpModel.condCalExtraInfo["maxSeconds"];
    return max.isNumber() ? std::max<std::int64_t>(0, max.intValue()) : 0;
}

// The rows list the plain values and then the same values as held ones, so the remainder by half
// the count gives the value. With 6 rows, index 4 gives 4 % 3 = 1, the second value. Fewer than
// two rows make half 0, and the index is used as it is to avoid dividing by zero.
std::int64_t JVSelectDPTimeWindowViewController::valueIndex() const
{
    const std::int64_t half = std::int64_t(m_dpModel.valueRangeJson.count() / 2);
    return half == 0 ? m_userSelectIndex : m_userSelectIndex % half;
}

std::optional<Value> JVSelectDPTimeWindowViewController::chosenValue() const
{
    const auto& property = m_dpModel.dpModel.property;
    const std::int64_t i = valueIndex();
    if (property.type == "enum") {
        // The index comes from the rows and the range from the point's property, so it is checked
        // before it is used on the range.
        if (i < 0 || i >= std::int64_t(property.range.size()))
            return std::nullopt;
        return Value(property.range[std::size_t(i)]);
    }
    if (property.type == "bool")
        return Value(i == 0);
    return std::nullopt;
}

std::int64_t JVSelectDPTimeWindowViewController::defaultSeconds() const
{
    if (!m_condition || m_condition->entityType != 13)
        return 0;
    // Another value than the stored one starts from nothing.
    const Value& stored = m_condition->expr[0][0][0][2];
    auto chosen = chosenValue();
    // Values are compared by their JSON text, so type counts as well: the string "1" and the
    // number 1 differ.
    if (stored.isNil() || (chosen && stored.toJSON() != chosen->toJSON()))
        return 0;
    const Value& window = m_condition->extraInfo["timeWindow"];
    return window.isNumber() ? window.intValue() : 0;
}

void JVSelectDPTimeWindowViewController::initNavi()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_scene_dp_duration")));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("held_next");
    if (auto theme = JVTheme::theme())
        m_nextItem->setNormalTintColor(theme->primary_button_bg_color());
    m_nextItem->setTargetAction(sharedFromThis<JVSelectDPTimeWindowViewController>(),
        &JVSelectDPTimeWindowViewController::jv_naviRightItemAction);
    setJv_topBarRightItem(*this, m_nextItem);
}

void JVSelectDPTimeWindowViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    initNavi();
    // Has to come before the wheel is made, as the wheel takes this time as its start and next()
    // uses it if the user never turns the wheel.
    m_seconds = defaultSeconds();
    m_wheel = std::make_shared<JVSelectTimeWindowView>(maxSeconds(), m_seconds,
        CGRect::make(0, JV_NaviBarHeight() + 16, JV_ScreenWidth(), 200), 0);
    m_wheel->setAccessibilityIdentifier("held_wheel");
    // Set before setup(), so the delegate is in place for whatever the wheel reports from then on.
    m_wheel->setDelegate(std::static_pointer_cast<JVSelectTimeWindowViewDelegate>(sharedFromThis<JVSelectDPTimeWindowViewController>()));
    view()->addSubview(m_wheel);
    m_wheel->setup();
}

// Leaves out units that are zero: 3725 gives 1 hour, 2 minutes and 5 seconds, while 3605 gives 1
// hour and 5 seconds. Only a total of 0 falls through to the "0" text.
std::string JVSelectDPTimeWindowViewController::selectTimeDiscription() const
{
    const std::int64_t t = m_seconds;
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
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_dpModel.devId);
    auto record = device ? device->deviceModel() : nullptr;
    // The numeric id wins; otherwise the id is parsed from its text form. Text without a leading
    // number parses to 0, which the check below refuses.
    const std::int64_t dpId = m_dpModel.dpId > 0 ? m_dpModel.dpId : std::strtoll(m_dpModel.entitySubId.c_str(), nullptr, 10);
    auto value = chosenValue();
    // Without its device or its expression the cloud could never run it.
    if (!record || dpId <= 0 || !value) {
        JXProgressUtils::showError(jv_localized("jv_scene_dp_invalid"));
        return nullptr;
    }
    // The chosen row's own text, the held one ("On" lasts for), with the time.
    const auto& rows = m_dpModel.valueRangeJson;
    // Uses the full row index, not valueIndex(), because the held wording stands in the second
    // half of the rows.
    const std::string heldText = rows[std::size_t(std::max<std::int64_t>(0, m_userSelectIndex))][1].stringValue();
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 13;
    c->entityId = record->devId();
    c->entityName = record->name();
    c->entitySubIds = std::to_string(dpId);
    // Built from the inside out. For point 1 and the value true, the comparison is
    // ["$dp1","==",true], which is then wrapped and tested against true.
    Value comparison = Value::array({ Value("$dp" + c->entitySubIds), Value("=="), *value });
    Value wrapper = Value::array({ comparison, Value("condCalculate"), Value("$calObj") });
    c->expr = Value::array({ Value::array({ wrapper, Value("=="), Value(true) }) });
    c->exprDisplay = heldText + ": " + selectTimeDiscription();
    c->extraInfo = Value::dict({ { "timeWindow", m_seconds }, { "calType", "duration" } });
    return c;
}

void JVSelectDPTimeWindowViewController::jv_naviRightItemAction(JVNavigationBarItem&)
{
    // On refusal next() has already shown the error, so the screen just stays open.
    if (auto c = next())
        JVConditionHandBack::condition(*this, c, m_conditionListIndex);
}
