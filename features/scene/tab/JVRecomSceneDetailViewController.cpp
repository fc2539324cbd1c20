#include "features/scene/tab/JVRecomSceneDetailViewController.h"

#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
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
    auto scene = m_model ? JarvoSmartScene::sceneWithSceneModel(m_model) : nullptr;
    if (m_busy || !scene || !JVSmartSceneModuleImpl::adminCheck())
        return;
    m_busy = true;
    JVProgressHUD::showHUDAddedTo(view());
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    scene->saveRecommendSceneWithHomeId(JVSceneListStore::shared()->homeId(),
        [weak, scene](const std::shared_ptr<JarvoSmartSceneModel>&) {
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
