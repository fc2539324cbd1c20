/*
 * Keeps a map from automation id to "ruleEnable" or "ruleDisable" and draws the automation cards
 * from it. The map is first filled from the edited scene's actions, then changed by taps through
 * mark, which redraws the table; the scene itself stays untouched until Next. At that point
 * replaceAndRemove updates the switch actions the scene already has and returns the ones left to
 * add, which go to the guide or to the end of the action list.
 */
#include "features/scene/action/JVSelectAutoViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneSelectAutoTableViewCell.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/theme/JVSmartTheme.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

JV_REGISTER_CLASS(JVSelectAutoViewController);
JV_INSTANCE_VARIABLES(JVSelectAutoViewController, m_tableView)

std::optional<std::string> JVSelectAutoViewController::titleForEmptyView() { return jv_localized("jv_no_smart"); }

const std::shared_ptr<JVTableView>& JVSelectAutoViewController::tableView()
{
    if (!m_tableView) {
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableView->setBackgroundColor(UIColor::clearColor());
        m_tableView->setSeparatorColor(UIColor::clearColor());
        m_tableView->jv_config_bundle([](JVTableViewMaker& m) { m.cls("CELL_ID", "JVSceneSelectAutoTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableView;
}

namespace {

bool switchesAutomation(const std::shared_ptr<JarvoSmartSceneActionModel>& action)
{
    return action && (action->actionExecutor == "ruleEnable" || action->actionExecutor == "ruleDisable");
}

} // namespace

void JVSelectAutoViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    // The marks and the Next button come before loadData, since it draws the rows from the marks
    // and may take Next away again.
    initData();
    initNavigation();
    view()->addSubview(tableView());
    view()->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    loadData();
}

void JVSelectAutoViewController::initData()
{
    m_marks.clear();
    // With no scene being edited the marks stay empty. Should two actions switch the same
    // automation, the later one decides its mark.
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions)
            if (switchesAutomation(action))
                m_marks[action->entityId] = action->actionExecutor;
}

void JVSelectAutoViewController::initNavigation()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_choose_touch_smart")));
    auto next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    next->setAccessibilityIdentifier("chooseauto_next");
    if (auto theme = JVTheme::theme())
        next->setNormalTintColor(theme->primary_button_bg_color());
    next->setTargetAction(sharedFromThis<JVSelectAutoViewController>(), &JVSelectAutoViewController::nextItemAction);
    setJv_topBarRightItem(*this, next);
}

void JVSelectAutoViewController::loadData()
{
    m_autos = JVSmartSceneHomeBiz::sharedInstance()->cachedAutos();
    // Nothing to switch: no Next.
    if (m_autos.empty())
        setJv_topBarRightItem(*this, JVNavigationBarItem::eraserItem());
    rebuild();
}

void JVSelectAutoViewController::rebuild()
{
    if (m_autos.empty()) {
        jv_showEmptyView(*view(), false);
        return;
    }
    jv_hideEmptyView(*view(), false);
    std::weak_ptr<JVSelectAutoViewController> weak = weakFromThis<JVSelectAutoViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default");
        for (std::size_t i = 0; i < m_autos.size(); ++i) {
            const auto& automation = m_autos[i];
            auto mark = m_marks.find(automation->sceneId);
            // Status for the card: 0 unmarked, 1 enable, 2 disable. An automation marked
            // "ruleDisable" is found in the map, fails the comparison and gets 2.
            const int status = mark == m_marks.end() ? 0 : mark->second == "ruleEnable" ? 1 : 2;
            m.cell("CELL_ID").height(JVSceneSelectAutoTableViewCell::cellHeight()).accessibilityIdentifier("chooseauto_list")
                .rawModel(automation).customData(Value::dict({ { "status", status } }))
                .selectBlock([weak, automation](const auto&) {
                    if (auto self = weak.lock())
                        self->chooseAutoActionForAuto(automation);
                });
        }
    });
}

void JVSelectAutoViewController::chooseAutoActionForAuto(const std::shared_ptr<JarvoSmartSceneModel>& automation)
{
    if (!automation)
        return;
    // The phone raises geofences itself; another rule cannot switch them.
    bool geofence = std::any_of(automation->conditions.begin(), automation->conditions.end(),
        [](const auto& c) { return c && c->entityType == 10; });
    if (geofence) {
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(jv_localized("jv_simple_confirm_title"),
            jv_localized("scene_can_not_add_location_auto"), jv_localized("jv_alert_confirm"), {}, nullptr);
        return;
    }
    // A marked automation goes straight back to unmarked, so changing enable to disable takes two
    // taps on the row and a choice in the sheet.
    if (m_marks.count(automation->sceneId)) {
        mark(automation->sceneId, "");
        return;
    }
    std::weak_ptr<JVSelectAutoViewController> weak = weakFromThis<JVSelectAutoViewController>();
    std::string id = automation->sceneId;
    // Builds the handler for one choice. The id is copied, but executor stays a bare pointer, so
    // pass only string literals or other strings that outlive the sheet.
    auto choose = [weak, id](const char* executor) {
        return [weak, id, executor] {
            if (auto self = weak.lock())
                self->mark(id, executor);
        };
    };
    auto sheet = JVAlertView::initSimpleAlertWithTitle("", "", JVAlertViewStyle::ActionSheet);
    auto disable = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_disable"), choose("ruleDisable"));
    disable->setAccessibilityIdentifier("chooseauto_quit");
    auto enable = JVAlertAction::actionWithTitle_alertAciton(jv_localized("jv_touch"), choose("ruleEnable"));
    enable->setAccessibilityIdentifier("chooseauto_start");
    auto cancel = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        jv_localized("cancel"), nullptr, nullptr, nullptr, nullptr, UIFont::systemFontOfSize(16), nullptr, NSTextAlignment::Center, true);
    cancel->setAccessibilityIdentifier("chooseauto_cancel");
    sheet->addAlertActions({ disable, enable, cancel });
    sheet->show();
}

void JVSelectAutoViewController::mark(const std::string& sceneId, const std::string& executor)
{
    // The empty executor comes from a tap on a marked card. Being absent from the map is what
    // unmarked means, in rebuild as well as in replaceAndRemove.
    if (executor.empty())
        m_marks.erase(sceneId);
    else
        m_marks[sceneId] = executor;
    rebuild();
}

void JVSelectAutoViewController::nextItemAction(JVNavigationBarItem&) { next(); }

void JVSelectAutoViewController::next()
{
    // This call already updates the existing actions in the scene, before the guide is asked. When
    // takeActions returns true, nothing is appended and backToEditor is not called.
    auto fresh = replaceAndRemove(m_autos, m_marks);
    // The guide gets only the switches not already in the rule, none too.
    if (JVAddSceneGuideManager::sharedInstance()->takeActions(fresh))
        return;
    // Index -1 appends, and fresh follows the order of m_autos.
    for (const auto& action : fresh)
        JVSceneEditManager::sharedInstance()->addAction(action, -1);
    JVSmartSceneUtil::backToEditor();
}

// Makes the same update as next, but without asking the guide or leaving the screen.
void JVSelectAutoViewController::applyMarks(const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& autos,
    const std::map<std::string, std::string>& marks)
{
    for (const auto& action : replaceAndRemove(autos, marks))
        JVSceneEditManager::sharedInstance()->addAction(action, -1);
}

// Example: the scene holds device action D, enable A and disable B, and the marks are A
// "ruleDisable" and C "ruleEnable". D is left alone, A is replaced at index 1, B is removed and C
// is returned, so after the caller's append the scene reads D, A, C.
std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> JVSelectAutoViewController::replaceAndRemove(
    const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& autos, const std::map<std::string, std::string>& marks)
{
    auto session = JVSceneEditManager::sharedInstance();
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> fresh;
    // Walking autos rather than marks gives the list's order, and a mark whose automation is not
    // in autos yields no action. The factory's last argument is 0 to enable and 1 to disable.
    for (const auto& automation : autos)
        if (auto mark = marks.find(automation->sceneId); mark != marks.end())
            fresh.push_back(JarvoSmartSceneActionFactory::createSwitchAutoActionWithSceneId(automation->sceneId, automation->name,
                mark->second == "ruleEnable" ? 0 : 1));
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> removed;
    auto scene = session->currentSceneModel();
    // A copy, so the loop does not walk the scene's own list while addAction changes it.
    auto existing = scene ? scene->actions : std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> {};
    for (std::size_t i = 0; i < existing.size(); ++i) {
        const auto& action = existing[i];
        auto same = std::find_if(fresh.begin(), fresh.end(), [&](const auto& a) { return a->entityId == action->entityId; });
        if (same != fresh.end()) {
            // Replacing keeps the list's length, so later indices still fit. With the match
            // erased, a second switch action for the same automation finds none and is removed
            // below.
            session->addAction(*same, std::int64_t(i));
            fresh.erase(same);
        } else if (switchesAutomation(action)) {
            removed.push_back(action);
        }
    }
    // Removal waits until the loop is over; doing it inside would shift the positions that i
    // stands for.
    session->removeActions(removed);
    return fresh;
}
