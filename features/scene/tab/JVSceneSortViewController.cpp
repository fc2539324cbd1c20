#include "features/scene/tab/JVSceneSortViewController.h"

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSceneSortViewController);

void JVSceneSortViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    auto store = JVSceneListStore::shared();
    auto plan = JVSceneLists::sections(m_automations ? store->pages().automations : store->pages().scenes, !m_automations);
    m_rules = plan.own;
    m_save = JVNavigationBarItem::itemWithTitle(jv_localized("save"));
    m_save->setAccessibilityIdentifier("scene_sort_save");
    m_save->setTargetAction(sharedFromThis<JVSceneSortViewController>(), &JVSceneSortViewController::saveItemAction);
    setJv_naviBarRightItem(*this, m_save);
    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_scene_menu_manage")));
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        auto row = std::make_shared<UILabel>();
        row->setFont(UIFont::systemFontOfSize(16));
        row->setTextColor(JV_HexColor(0x22242C));
        row->setBackgroundColor(JV_HexColor(0xFFFFFF));
        row->setAccessibilityIdentifier("scene_sort_row_" + std::to_string(i));
        view()->addSubview(row);
        m_rows.push_back(row);
    }
    layoutRows();
}

void JVSceneSortViewController::saveItemAction(JVNavigationBarItem&) { save(); }

void JVSceneSortViewController::layoutRows()
{
    double top = JV_NaviBarHeight() + 16;
    double width = JV_ScreenWidth();
    for (std::size_t i = 0; i < m_rows.size() && i < m_rules.size(); ++i) {
        m_rows[i]->setFrame(CGRect::make(16, top + double(i) * 64, width - 32, 56));
        m_rows[i]->setText("  " + m_rules[i]->name);
    }
}

void JVSceneSortViewController::move(std::size_t from, std::size_t to)
{
    if (from >= m_rules.size() || to >= m_rules.size() || from == to)
        return;
    auto rule = m_rules[from];
    m_rules.erase(m_rules.begin() + std::ptrdiff_t(from));
    m_rules.insert(m_rules.begin() + std::ptrdiff_t(to), rule);
    layoutRows();
}

std::vector<std::string> JVSceneSortViewController::order() const
{
    std::vector<std::string> ids;
    for (const auto& rule : m_rules)
        ids.push_back(rule->sceneId);
    return ids;
}

void JVSceneSortViewController::save()
{
    if (m_saving || m_rules.empty())
        return;
    m_saving = true;
    JVProgressHUD::showHUDAddedTo(view());
    std::weak_ptr<JVSceneSortViewController> weak = weakFromThis<JVSceneSortViewController>();
    JVSceneListStore::shared()->sort(order(),
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            JVProgressHUD::hideHUDFor(self->view());
            NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
            if (auto nav = self->navigationController())
                nav->dismissViewControllerAnimated(true);
            else
                self->dismissViewControllerAnimated(true);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->m_saving = false;
                JVProgressHUD::hideHUDFor(self->view());
            }
            JXProgressUtils::showError(error);
        });
}
