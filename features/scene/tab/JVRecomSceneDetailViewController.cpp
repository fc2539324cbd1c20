#include "features/scene/tab/JVRecomSceneDetailViewController.h"

#include <algorithm>

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneActionView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVRecomSceneDetailViewController);

JVRecomSceneDetailViewController::~JVRecomSceneDetailViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

namespace {

std::shared_ptr<UIButton> wideButton(const std::string& title, const std::string& id, double y)
{
    auto button = std::make_shared<UIButton>();
    button->setFrame(CGRect::make(16, y, JV_ScreenWidth() - 32, 48));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    button->setBackgroundColor(JV_HexColor(0xFFFFFF));
    button->setAccessibilityIdentifier(id);
    return button;
}

} // namespace

void JVRecomSceneDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    if (!m_model)
        return;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(m_model->name));
    double y = JV_NaviBarHeight() + 16;
    double width = JV_ScreenWidth();
    auto addRow = [&](const std::string& text) {
        auto label = std::make_shared<UILabel>();
        label->setFrame(CGRect::make(16, y, width - 32, 40));
        label->setText(text);
        label->setFont(UIFont::systemFontOfSize(15));
        label->setTextColor(JV_HexColor(0x495054));
        view()->addSubview(label);
        m_rowTexts.push_back(text);
        y += 44;
    };
    for (const auto& c : m_model->conditions)
        if (c)
            addRow(c->entityType == JarvoSmartSceneConditionModel::kTapToRun
                    ? jv_localized("scene_click_execute")
                    : (c->entityName.empty() ? c->entityId : c->entityName) + (c->exprDisplay.empty() ? "" : ": " + c->exprDisplay));
    for (const auto& a : m_model->actions)
        if (a)
            addRow(JVSceneActionView::displayName(*a) + (a->actionDisplay.empty() ? "" : ": " + a->actionDisplay));
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    // Saved or deleted in the editor: this page has done its part.
    auto owner = sharedFromThis<JVRecomSceneDetailViewController>();
    for (const char* name : { kNotificationSmartSceneSaved, kNotificationSmartSceneRecomDeleted })
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->goback();
        });
    auto add = wideButton(jv_localized("jv_scene_recommend_add"), "recom_add", y + 16);
    add->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->addTemplate();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(add);
    if (m_model->recommendType != 0) {
        auto skip = wideButton(jv_localized("jv_scene_recommend_not_interested"), "recom_not_interested", y + 72);
        skip->addTarget(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->notInterested();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(skip);
    }
}

void JVRecomSceneDetailViewController::finished()
{
    m_busy = false;
    JVProgressHUD::hideHUDFor(view());
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVRecomSceneDetailViewController::addTemplate()
{
    if (m_busy || !m_model || !JVSmartSceneModuleImpl::adminCheck())
        return;
    // The user sees and saves the template in the editor: a record handed
    // in by a route is never saved as it came. The tab's own copy of the
    // template is edited when it has one.
    std::shared_ptr<JarvoSmartSceneModel> record;
    for (const auto& scene : JVSceneListStore::shared()->all())
        if (scene && scene->sceneId == m_model->sceneId && (scene->recommendType != 0 || scene->collectionType != 0))
            record = scene;
    if (!record) {
        record = std::make_shared<JarvoSmartSceneModel>(*m_model);
        if (record->recommendType == 0 && record->collectionType == 0)
            record->recommendType = record->isManualScene() ? 1 : 2;
    }
    std::make_shared<JVSmartSceneProtocolImpl>()->editScene(record);
}

void JVRecomSceneDetailViewController::goback()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // Back to the page below this one, whatever was pushed above it.
    auto stack = nav->viewControllers();
    auto self = sharedFromThis<UIViewController>();
    auto it = std::find(stack.begin(), stack.end(), self);
    if (it != stack.end() && it != stack.begin())
        nav->popToViewController(*(it - 1), false);
}

void JVRecomSceneDetailViewController::notInterested()
{
    auto scene = m_model ? JarvoSmartScene::sceneWithSceneModel(m_model) : nullptr;
    if (m_busy || !scene || m_model->recommendType == 0 || !JVSmartSceneModuleImpl::adminCheck())
        return;
    m_busy = true;
    JVProgressHUD::showHUDAddedTo(view());
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    scene->removeRecommendSceneWithHomeId(JVSceneListStore::shared()->homeId(),
        [weak, scene] {
            if (auto self = weak.lock())
                self->finished();
        },
        [weak, scene](const NSError& error) {
            if (auto self = weak.lock()) {
                self->m_busy = false;
                JVProgressHUD::hideHUDFor(self->view());
            }
            JXProgressUtils::showError(error);
        });
}
