/*
 * Supplies the rows of the action menu and opens the matching picker when one is tapped. Rows are
 * created on first request and kept, and the two that count existing actions read the scene being
 * edited at that moment. availableActions decides which rows appear and in what order, and
 * clickHeaderIndex looks the tapped index up in that same list before it acts.
 */
#include "features/scene/action/JVSceneSelectActionDatasource.h"

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

std::string countText(const char* key, std::size_t count)
{
    if (count == 0)
        return {};
    std::string format = jv_localized(key);
    auto at = format.find("%@");
    // A format "Runs %@" with 3 becomes "Runs 3"; a translation without the placeholder gets the
    // number appended, so the count is not lost.
    return at == std::string::npos ? format + " " + std::to_string(count) : format.replace(at, 2, std::to_string(count));
}

std::size_t countActions(bool (*matches)(const std::string& executor))
{
    std::size_t n = 0;
    // Without a scene being edited the count is 0, and the row's subtitle stays empty.
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions)
            n += action && matches(action->actionExecutor);
    return n;
}

const JVSceneSelectActionEntity& made(std::optional<JVSceneSelectActionEntity>& slot, const char* titleKey,
    std::string subTitle, unsigned type)
{
    // A filled slot is returned as it is, so title and count stay as first built even if the
    // scene's actions change later. The reference points into the datasource's own member and must
    // not outlive it.
    if (!slot)
        slot = JVSceneSelectActionEntity { jv_localized(titleKey), std::move(subTitle), type };
    return *slot;
}

} // namespace

std::size_t JVSceneSelectActionDatasource::runSceneCount()
{
    return countActions([](const std::string& e) { return e == "ruleTrigger"; });
}

std::size_t JVSceneSelectActionDatasource::autoCount()
{
    return countActions([](const std::string& e) { return e == "ruleEnable" || e == "ruleDisable"; });
}

const JVSceneSelectActionEntity& JVSceneSelectActionDatasource::sceneEntity()
{
    // Arguments are evaluated before the call, so the slot is checked here as well to avoid
    // counting the actions again for a subtitle that would be discarded.
    return made(m_scene, "jv_execute_secene", m_scene ? "" : countText("jv_will_exe", runSceneCount()),
        JVSceneSelectActionEntity::RunScene);
}

const JVSceneSelectActionEntity& JVSceneSelectActionDatasource::autoEntity()
{
    return made(m_auto, "jv_touch_smart", m_auto ? "" : countText("jv_will_touch", autoCount()),
        JVSceneSelectActionEntity::Automation);
}

const JVSceneSelectActionEntity& JVSceneSelectActionDatasource::notifyEntity()
{
    return made(m_notify, "scene_send_notice", "", JVSceneSelectActionEntity::Notice);
}

const JVSceneSelectActionEntity& JVSceneSelectActionDatasource::delayEntity()
{
    return made(m_delay, "scene_delay", "", JVSceneSelectActionEntity::Delay);
}

const JVSceneSelectActionEntity& JVSceneSelectActionDatasource::deviceEntity()
{
    // The condition menu's device row reads the same key.
    return made(m_device, "jv_smart_scene_device", "", JVSceneSelectActionEntity::Device);
}

std::vector<JVSceneSelectActionEntity> JVSceneSelectActionDatasource::availableActions()
{
    if (m_type == 0)
        return { deviceEntity() };
    if (m_type == 2)
        return { sceneEntity(), autoEntity(), notifyEntity(), delayEntity(), deviceEntity() };
    // Any other type offers neither running a scene nor sending a notice.
    return { autoEntity(), delayEntity(), deviceEntity() };
}

void JVSceneSelectActionDatasource::handleExcuteSceneClick()
{
    // A manual scene shows a message instead of opening the picker; handlePushNotiClisk does the
    // same, while automations, delays and devices open without this check.
    if (JVSmartSceneUtil::editingManualScene())
        JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_one_click_execute"), nullptr);
    else
        JVSmartSceneUtil::gotoSelectSceneVC();
}

void JVSceneSelectActionDatasource::handlePushNotiClisk()
{
    if (JVSmartSceneUtil::editingManualScene())
        JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support_message"), nullptr);
    else
        JVSmartSceneUtil::gotoSelectNotifyAction();
}

void JVSceneSelectActionDatasource::clickHeaderIndex(std::size_t index)
{
    auto rows = availableActions();
    if (index >= rows.size())
        return;
    // Chooses by the row's type because positions differ between menus: index 1 is the automation
    // row when m_type is 2, but the delay row in the three-row menu.
    switch (rows[index].type) {
    case JVSceneSelectActionEntity::RunScene:
        handleExcuteSceneClick();
        break;
    case JVSceneSelectActionEntity::Automation:
        JVSmartSceneUtil::gotoSelectAutoVC();
        break;
    case JVSceneSelectActionEntity::Notice:
        handlePushNotiClisk();
        break;
    case JVSceneSelectActionEntity::Delay:
        JVSmartSceneUtil::gotoSelectActionDelay();
        break;
    default:
        JVSmartSceneUtil::gotoSelectDeviceWithDeviceType(m_deviceType, m_sceneExtraInfo, "");
        break;
    }
}
