#include "features/scene/action/JVSelActionViewController.h"

#include "features/scene/action/JVSceneActionNavigation.h"
#include "features/scene/action/JVSceneActionRows.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelActionViewController);

namespace {

const char* kMenuRowIds[] = { "setaction_scene", "setaction_auto", "send_message", "setaction_delay", "setaction_device" };

std::string countText(const char* key, std::size_t count)
{
    if (count == 0)
        return {};
    std::string format = jv_localized(key);
    auto at = format.find("%@");
    return at == std::string::npos ? format + " " + std::to_string(count) : format.replace(at, 2, std::to_string(count));
}

} // namespace

std::vector<JVSceneSelectActionEntity> JVSelActionViewController::availableActions(std::uint64_t type)
{
    std::size_t runs = 0, switches = 0;
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions) {
            runs += action->actionExecutor == "ruleTrigger";
            switches += action->actionExecutor == "ruleEnable" || action->actionExecutor == "ruleDisable";
        }
    JVSceneSelectActionEntity entries[] = { { jv_localized("jv_execute_secene"), countText("jv_will_exe", runs), 0 },
        { jv_localized("jv_touch_smart"), countText("jv_will_touch", switches), 1 }, { jv_localized("scene_send_notice"), "", 2 },
        { jv_localized("scene_delay"), "", 3 }, { jv_localized("scene_action_device"), "", 4 } };
    if (type == 0)
        return { entries[4] };
    if (type == 2)
        return { entries[0], entries[1], entries[2], entries[3], entries[4] };
    return { entries[1], entries[3], entries[4] };
}

void JVSelActionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_choose_action")));
    m_rows = std::make_shared<JVSceneActionRows>(view(), JV_NaviBarHeight());
    m_entries = availableActions(m_type);
    bool manual = JVSceneActionNavigation::editingManualScene();
    std::weak_ptr<JVSelActionViewController> weak = weakFromThis<JVSelActionViewController>();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto& entry = m_entries[i];
        bool dimmed = manual && (entry.type == 0 || entry.type == 2);
        JVSceneActionRows::Row row;
        row.title = entry.title;
        row.rightText = entry.subTitle;
        row.identifier = kMenuRowIds[entry.type];
        row.alpha = dimmed ? 0.4 : 1.0;
        row.mark = dimmed ? JVSceneActionRows::Mark::Warning : JVSceneActionRows::Mark::Arrow;
        row.tap = [weak, i] {
            if (auto self = weak.lock())
                self->clickHeaderIndex(i);
        };
        m_rows->add(row);
    }
}

void JVSelActionViewController::clickHeaderIndex(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    bool manual = JVSceneActionNavigation::editingManualScene();
    switch (m_entries[index].type) {
    case 0:
        if (manual)
            JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_one_click_execute"), nullptr);
        else
            JVSceneActionNavigation::gotoSelectSceneVC();
        break;
    case 1:
        JVSceneActionNavigation::gotoSelectAutoVC();
        break;
    case 2:
        if (manual)
            JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_message"), nullptr);
        else
            JVSceneActionNavigation::gotoSelectNotifyAction();
        break;
    case 3:
        JVSceneActionNavigation::gotoSelectDelay();
        break;
    default:
        JVSceneActionNavigation::gotoSelectDevice(m_deviceType, m_extra, "");
        break;
    }
}
