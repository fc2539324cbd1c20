#include "features/scene/condition/JVSelConditionViewController.h"

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/scene/action/JVSceneActionNavigation.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVConditionSelectDPViewController.h"
#include "features/scene/condition/JVSelDateViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/action/JVSceneActionNavigation.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelConditionViewController);

void JVSelConditionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_smart_scene_select_condition")));
    m_rows.emplace(view());
    std::weak_ptr<JVSelConditionViewController> weak = weakFromThis<JVSelConditionViewController>();
    JVSceneConditionCatalogue::shared()->load(m_fahrenheit, JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
        [weak](const JVSceneConditionCatalogue::Catalogue& c) {
            if (auto self = weak.lock()) {
                self->m_catalogue = c;
                self->rebuild();
            }
        },
        [weak](const NSError& error) {
            if (weak.lock())
                JXProgressUtils::showError(error);
        });
}

std::optional<std::string> JVSelConditionViewController::manualRefusal()
{
    auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel();
    if (!scene)
        return std::nullopt;
    if (!scene->conditions.empty() && scene->conditions.front()
        && scene->conditions.front()->entityType != JarvoSmartSceneConditionModel::kTapToRun)
        return jv_localized("scene_maunal_execute_not_exsit_with_other");
    for (const auto& a : scene->actions)
        if (a && (a->actionExecutor == "ruleTrigger" || a->actionExecutor == "appPushTrigger"
                || a->actionExecutor == "mobileVoiceSend" || a->actionExecutor == "smsSend"))
            return jv_localized("scene_action_not_support_this_condition");
    return std::nullopt;
}

std::string JVSelConditionViewController::weatherSubtitle(const JarvoSmartSceneConditionModel* model, const std::string& subId)
{
    if (!model || model->entityType != 3 || model->entitySubIds != subId)
        return {};
    auto at = model->exprDisplay.rfind(':');
    return at == std::string::npos ? std::string() : model->exprDisplay.substr(at + 1);
}

void JVSelConditionViewController::rebuild()
{
    m_rows->clear();
    m_rows->header("", 16);
    std::weak_ptr<JVSelConditionViewController> weak = weakFromThis<JVSelConditionViewController>();
    auto act = [weak](auto f) {
        return [weak, f] {
            if (auto self = weak.lock())
                f(*self);
        };
    };
    auto manual = m_rows->arrowRow(jv_localized("scene_click_execute"), "", "auto_manual",
        act([](auto& s) { s.chooseManual(); }), 56);
    if (manualRefusal())
        JVConditionRowList::markRefused(*manual, "auto_manual");
    const auto& env = m_catalogue->envConditions;
    for (std::size_t i = 0; i < env.size(); ++i)
        m_rows->arrowRow(env[i].entityName, weatherSubtitle(m_model.get(), env[i].entitySubId),
            "auto_conditionlist_" + env[i].entitySubId, act([i](auto& s) { s.chooseWeather(i); }), 56);
    m_rows->arrowRow(jv_localized("timer"), "", "auto_conditiontimer", act([](auto& s) { s.chooseTimer(); }), 56);
    m_rows->arrowRow(jv_localized("jv_smart_scene_device"), "", "autoset_device", act([](auto& s) { s.chooseDevice(); }), 56);
    // A member coming home opens the home's locks, a recognised face its cameras.
    for (const auto& d : m_catalogue->devConditions) {
        std::function<void()> tap;
        if (d.entityType == 11)
            tap = [subIds = d.entitySubId] { JVSceneActionNavigation::gotoSelectDevice(4, Value::dict(), subIds); };
        else if (d.entityType == 9)
            tap = [] { JVSceneActionNavigation::gotoSelectDevice(3, Value::dict(), ""); };
        m_rows->arrowRow(d.entityName, "", "auto_devcondition_" + std::to_string(d.entityType), tap, 56);
    }
}

void JVSelConditionViewController::chooseManual()
{
    if (auto refusal = manualRefusal()) {
        JVProgressHUD::showSimpleMessage(*refusal, nullptr);
        return;
    }
    auto manual = std::make_shared<JarvoSmartSceneConditionModel>();
    manual->entityType = JarvoSmartSceneConditionModel::kTapToRun;
    manual->entityName = jv_localized("scene_click_execute");
    JVSceneEditManager::sharedInstance()->addCondition(manual, -1);
    JVConditionHandBack::backToEditor(*this);
}

void JVSelConditionViewController::chooseWeather(std::size_t index)
{
    if (!m_catalogue || index >= m_catalogue->envConditions.size())
        return;
    auto picker = std::make_shared<JVConditionSelectDPViewController>();
    picker->setModel(m_catalogue->envConditions[index]);
    if (auto nav = navigationController())
        nav->pushViewController(picker, true);
}

void JVSelConditionViewController::chooseTimer()
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<JVSelDateViewController>(), true);
}

void JVSelConditionViewController::chooseDevice()
{
    JVSceneActionNavigation::gotoSelectDevice(2, Value::dict(), "");
}
