/*
 * Lets the user pick a switch state of a device as a rule's condition or action. One scroll view
 * serves two steps: it first lists the current home's devices, then is cleared and refilled with
 * the on and off rows of the device tapped. The tapped row becomes a condition or an action model,
 * as m_condition says, which is offered to the guide first and otherwise added to the edit session
 * at m_position. Rows for a held state leave for another page instead.
 */
#include "features/scene/edit/JVSceneFunctionPicker.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/condition/JVSceneConditionRoutes.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneFunctionPicker);

namespace {

// A point without a name is shown by its code, so its row is not left blank.
std::string pointName(const JarvoSmartSchemaModel& schema) { return schema.name.empty() ? schema.code : schema.name; }

std::string stateText(bool on) { return jv_localized(on ? "jv_scene_switch_on" : "jv_scene_switch_off"); }

} // namespace

// For point "1" named "Lamp" switched on, executorProperty is {"1": true}, actionDisplay is
// "Lamp:" plus the localized on text, and actionDisplayNew is {"1": ["Lamp", on text]}. Both maps
// use the same key, which is also what an action row's entry refers to when it stands for one
// point of the device.
std::shared_ptr<JarvoSmartSceneActionModel> JVSceneFunctionPicker::switchAction(const JarvoSmartDeviceModel& device,
    const std::string& dpId, const std::string& dpName, bool on)
{
    auto action = std::make_shared<JarvoSmartSceneActionModel>();
    action->actionExecutor = "dpIssue";
    action->entityId = device.devId();
    action->entityName = device.name();
    action->productId = device.productId();
    action->executorProperty = Value::dict({ { dpId, on } });
    action->actionDisplay = dpName + ":" + stateText(on);
    action->actionDisplayNew = Value::dict({ { dpId, Value::array({ Value(dpName), Value(stateText(on)) }) } });
    return action;
}

// The comparison is a list holding one triple: point "1" switched on becomes [["$dp1", "==",
// true]]. The value stays a boolean, while exprDisplay holds the text for people.
std::shared_ptr<JarvoSmartSceneConditionModel> JVSceneFunctionPicker::switchCondition(const JarvoSmartDeviceModel& device,
    const std::string& dpId, const std::string& dpName, bool on)
{
    auto condition = std::make_shared<JarvoSmartSceneConditionModel>();
    condition->entityType = 1;
    condition->entityId = device.devId();
    condition->entityName = device.name();
    condition->entitySubIds = dpId;
    condition->productId = device.productId();
    condition->expr = Value::array({ Value::array({ Value("$dp" + dpId), Value("=="), Value(on) }) });
    condition->exprDisplay = dpName + ":" + stateText(on);
    return condition;
}

void JVSceneFunctionPicker::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF0F0F0));
    setJv_topBarCenterItem(*this,
        JVNavigationBarItem::centerItem(jv_localized(m_condition ? "jv_scene_pick_condition" : "jv_scene_pick_action")));
    m_scroll = std::make_shared<UIScrollView>();
    double top = JV_NaviBarHeight();
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_scroll);
    // Comes last because addRow() puts its rows into m_scroll, which must exist by then.
    showDevices();
}

// Resets the list between the two steps. m_y has to go back to 12 along with the rows, or the next
// ones would start below the gap left by the old.
void JVSceneFunctionPicker::clearRows()
{
    for (const auto& row : m_rows)
        row->removeFromSuperview();
    m_rows.clear();
    m_y = 12;
}

// Rows stack by m_y: the first stands at 12, the next at 76, as each takes 56 plus a gap of 8. The
// picker holds the row and the row holds `tap`, so a tap that captured the picker strongly would
// keep both alive; callers capture it weakly.
std::shared_ptr<UIView> JVSceneFunctionPicker::addRow(const std::string& text, const std::string& identifier,
    std::function<void()> tap)
{
    double width = JV_ScreenWidth();
    auto row = std::make_shared<UIControl>();
    row->setFrame(CGRect::make(16, m_y, width - 32, 56));
    row->setBackgroundColor(JV_HexColor(0xFFFFFF));
    row->layer()->setCornerRadius(10);
    row->setAccessibilityIdentifier(identifier);
    auto label = std::make_shared<UILabel>();
    label->setFrame(CGRect::make(16, 0, width - 64, 56));
    label->setFont(UIFont::systemFontOfSize(16));
    label->setTextColor(JV_HexColor(0x22242C));
    label->setText(text);
    row->addSubview(label);
    row->addTarget([tap](UIControl&) { tap(); }, UIControlEventTouchUpInside);
    m_scroll->addSubview(row);
    m_rows.push_back(row);
    m_y += 64;
    // The content grows with each row and keeps a margin under the last: after one row it is 76 +
    // 16 = 92 high.
    m_scroll->setContentSize({ width, m_y + 16 });
    return row;
}

void JVSceneFunctionPicker::showDevices()
{
    clearRows();
    auto home = JarvoSmartHome::homeWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    std::weak_ptr<JVSceneFunctionPicker> weak = weakFromThis<JVSceneFunctionPicker>();
    // Without a current home the loop runs over an empty list and the page stays blank.
    for (const auto& device : home ? home->deviceList() : std::vector<std::shared_ptr<JarvoSmartDeviceModel>> {}) {
        if (!device)
            continue;
        // The row keeps the id and not the model, so the device is looked up afresh when tapped.
        std::string devId = device->devId();
        addRow(device->name(), "scene_pick_device_" + devId, [weak, devId] {
            if (auto self = weak.lock())
                self->chooseDevice(devId);
        });
    }
}

void JVSceneFunctionPicker::chooseDevice(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    // Checked before the rows are cleared, so a device that can no longer be found leaves the list
    // as it was.
    if (!model)
        return;
    clearRows();
    std::weak_ptr<JVSceneFunctionPicker> weak = weakFromThis<JVSceneFunctionPicker>();
    for (const auto& schema : model->schemaArray()) {
        // Only points a rule can set and compare simply: writable switches.
        if (schema.property.type != "bool" || (!m_condition && schema.mode == "ro"))
            continue;
        for (bool on : { true, false }) {
            std::string dpId = schema.dpId;
            addRow(pointName(schema) + ": " + stateText(on), "scene_pick_dp_" + dpId + (on ? "_on" : "_off"),
                [weak, devId, dpId, on] {
                    if (auto self = weak.lock())
                        self->choose(devId, dpId, on);
                });
        }
        // A switch thus gives two rows when picking an action and four when picking a condition.
        if (m_condition)
            addHeldRows(devId, schema.dpId, pointName(schema));
    }
}

// A condition may also wait until the switch stays so for a while.
void JVSceneFunctionPicker::addHeldRows(const std::string& devId, const std::string& dpId, const std::string& name)
{
    std::weak_ptr<JVSceneFunctionPicker> weak = weakFromThis<JVSceneFunctionPicker>();
    for (bool on : { true, false })
        addRow(name + ": " + stateText(on) + " " + jv_localized("jv_scene_held_for_a_while"),
            "scene_pick_dp_" + dpId + (on ? "_on" : "_off") + "_held", [weak, devId, dpId, name, on] {
                auto self = weak.lock();
                if (auto nav = self ? self->navigationController() : nullptr)
                    JVSceneConditionRoutes::openHeld(*nav, devId, dpId, name, on, self->m_position);
            });
}

// Ends the pick. The model is looked up again by id, and if the device has gone meanwhile nothing
// is added and the page stays open.
void JVSceneFunctionPicker::choose(const std::string& devId, const std::string& dpId, bool on)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model)
        return;
    // The id serves as the name if no point in the schema matches.
    std::string name = dpId;
    for (const auto& schema : model->schemaArray())
        if (schema.dpId == dpId)
            name = pointName(schema);
    auto guide = JVAddSceneGuideManager::sharedInstance();
    // The guide has the first say: when it takes the pick, this method neither touches the edit
    // session nor closes the page. Only a refusal leads on to the session below.
    if (m_condition ? guide->takeConditions({ switchCondition(*model, dpId, name, on) })
                    : guide->takeActions({ switchAction(*model, dpId, name, on) }))
        return;
    auto session = JVSceneEditManager::sharedInstance();
    if (m_condition)
        session->addCondition(switchCondition(*model, dpId, name, on), m_position);
    else
        session->addAction(switchAction(*model, dpId, name, on), m_position);
    // The pop follows the add, so the page uncovered finds the new entry already in the session.
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
