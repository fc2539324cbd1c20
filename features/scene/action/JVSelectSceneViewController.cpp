/*
 * Reads the ticked ids and the home's scenes, draws them as one table section, and on Next turns
 * the difference between the ticks and the edited rule's actions into removals and additions.
 * loadData fills both lists; a tap goes through toggle, which changes only m_selected and redraws
 * through rebuild. The edit session is not written until next runs, so leaving the screen earlier
 * leaves the rule as it was. There scenes are matched by id, old runs are removed before new ones
 * are added, and the result goes either to the guide or back to the editor.
 */
#include "features/scene/action/JVSelectSceneViewController.h"
#include "features/scene/guide/JVAddSceneGuideManager.h"

#include <algorithm>

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSelectSceneTableViewCell.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/action/JVSceneFunctionModels.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/theme/JVSmartTheme.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

JV_REGISTER_CLASS(JVSelectSceneViewController);
JV_INSTANCE_VARIABLES(JVSelectSceneViewController, m_tableview)

std::optional<std::string> JVSelectSceneViewController::titleForEmptyView() { return jv_localized("jv_no_manual"); }

const std::shared_ptr<JVTableView>& JVSelectSceneViewController::tableview()
{
    // Built on the first call and kept, so viewDidLoad and rebuild work on the same table. The
    // frame is taken from the screen size at that moment.
    if (!m_tableview) {
        const double top = JV_NaviBarHeight();
        m_tableview = std::make_shared<JVTableView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
        m_tableview->setBackgroundColor(UIColor::clearColor());
        m_tableview->setSeparatorColor(UIColor::clearColor());
        // rebuild asks for its rows under this same "CELL_ID", so the two strings have to change
        // together.
        m_tableview->jv_config_bundle([](JVTableViewMaker& m) { m.cls("CELL_ID", "JVSelectSceneTableViewCell"); },
            "JVSmartSceneModule");
    }
    return m_tableview;
}

void JVSelectSceneViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    // Has to come before loadData, which swaps Next for an eraser item when there are no scenes.
    // The other way round, Next would reappear over an empty list.
    initNavigation();
    view()->addSubview(tableview());
    loadData();
}

void JVSelectSceneViewController::initNavigation()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_choose_exe_secene")));
    auto next = JVNavigationBarItem::itemWithTitle(jv_localized("go_next"));
    next->setAccessibilityIdentifier("chooseauto_next");
    if (auto theme = JVTheme::theme())
        next->setNormalTintColor(theme->primary_button_bg_color());
    // sharedFromThis needs the controller to be owned by a shared_ptr already, so this cannot be
    // called from a constructor.
    next->setTargetAction(sharedFromThis<JVSelectSceneViewController>(), &JVSelectSceneViewController::nextItemAction);
    setJv_topBarRightItem(*this, next);
}

void JVSelectSceneViewController::loadData()
{
    // Cleared first, so loading again does not pile up ids. A rule that runs scene A twice still
    // gives {A, A} here; toggle copes, since std::erase drops both copies at one tap.
    m_selected.clear();
    if (auto scene = JVSceneEditManager::sharedInstance()->currentSceneModel())
        for (const auto& action : scene->actions)
            if (action && action->actionExecutor == "ruleTrigger")
                m_selected.push_back(action->entityId);
    m_sceneList = JVSmartSceneHomeBiz::sharedInstance()->cachedScenes();
    // Nothing to run: no Next.
    if (m_sceneList.empty())
        setJv_topBarRightItem(*this, JVNavigationBarItem::eraserItem());
    rebuild();
}

void JVSelectSceneViewController::rebuild()
{
    // With no scenes the table is not set up at all; the empty view, with the text of
    // titleForEmptyView, takes its place.
    if (m_sceneList.empty()) {
        jv_showEmptyView(*view(), false);
        return;
    }
    jv_hideEmptyView(*view(), false);
    // The row blocks stay in the table, which this controller owns. A strong pointer captured
    // there would form a cycle and keep both alive.
    std::weak_ptr<JVSelectSceneViewController> weak = weakFromThis<JVSelectSceneViewController>();
    tableview()->jv_setup([&](JVTableViewMaker& m) {
        m.section("default");
        for (std::size_t i = 0; i < m_sceneList.size(); ++i) {
            const auto& scene = m_sceneList[i];
            bool ticked = std::find(m_selected.begin(), m_selected.end(), scene->sceneId) != m_selected.end();
            m.cell("CELL_ID").height(JVSelectSceneTableViewCell::cellHeight()).accessibilityIdentifier("chooseauto_list")
                .rawModel(scene).customData(Value::dict({ { "checked", ticked } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->toggle(i);
                });
        }
    });
}

void JVSelectSceneViewController::toggle(std::size_t row)
{
    // The row number was captured when the table was built, so it is checked against the list as
    // it is now.
    if (row >= m_sceneList.size())
        return;
    // The reference points into m_sceneList, not m_selected, so it stays valid while the id is
    // erased or added below.
    const std::string& id = m_sceneList[row]->sceneId;
    if (std::find(m_selected.begin(), m_selected.end(), id) != m_selected.end())
        std::erase(m_selected, id);
    else
        m_selected.push_back(id);
    rebuild();
}

void JVSelectSceneViewController::nextItemAction(JVNavigationBarItem&) { next(); }

void JVSelectSceneViewController::next()
{
    auto session = JVSceneEditManager::sharedInstance();
    std::vector<std::shared_ptr<JarvoSmartSceneModel>> chosen;
    // Walks the list rather than the ticks, so new runs follow the order on screen: with A, B, C
    // listed and C ticked before A, chosen is {A, C}.
    for (const auto& scene : m_sceneList)
        if (std::find(m_selected.begin(), m_selected.end(), scene->sceneId) != m_selected.end())
            chosen.push_back(scene);
    // A scene the rule runs already keeps its action; a run of a scene no
    // longer ticked, or a second run of one, goes (in the guide too).
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> removed;
    if (auto scene = session->currentSceneModel()) {
        for (const auto& action : scene->actions) {
            auto kept = std::find_if(chosen.begin(), chosen.end(), [&](const auto& s) { return s->sceneId == action->entityId; });
            // Taking a matched scene out of chosen does two jobs: it is not added again, and a
            // second action for it finds no match. With actions A, A, B and ticks A, C, the first
            // A stays, the second A and B are removed, and C is left to add.
            if (kept != chosen.end())
                chosen.erase(kept);
            else if (action->actionExecutor == "ruleTrigger")
                removed.push_back(action);
        }
    }
    // Done after the loop, so the actions are not removed from the list while it is being walked.
    session->removeActions(removed);
    std::vector<std::shared_ptr<JarvoSmartSceneActionModel>> runs;
    for (const auto& scene : chosen)
        runs.push_back(JarvoSmartSceneActionFactory::createTriggerSceneActionWithSceneId(scene->sceneId, scene->name));
    // The guide gets only the new runs, none too.
    if (JVAddSceneGuideManager::sharedInstance()->takeActions(runs))
        return;
    // Reached only when the guide did not take the runs. With no new runs the loop does nothing,
    // and the editor still comes back to show any removals.
    for (const auto& run : runs)
        session->addAction(run, -1);
    JVSmartSceneUtil::backToEditor();
}
