#include "features/scene/tab/JVRecomSceneDetailViewController.h"

#include "features/scene/tab/JVSceneRecomDetailItemCell.h"
#include "platform/uikit/controls/UIImageView.h"

#include <algorithm>

#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSceneListStore.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVSmartSceneProtocolImpl.h"
#include "features/scene/run/JVSceneActionView.h"
#include "features/scene/tab/JVSceneRecomDescView.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/UIColorJVHex.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/controls/JVButton.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVRecomSceneDetailViewController);
JV_INSTANCE_VARIABLES(JVRecomSceneDetailViewController, m_scroll, m_head)

JVRecomSceneDetailViewController::~JVRecomSceneDetailViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }


void JVRecomSceneDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    if (!m_model)
        return;
    std::string colour = m_model->displayColor.empty() ? JVSceneRecomDescView::kDefaultColor : m_model->displayColor;
    view()->setBackgroundColor(jv_colorWithHexString(Value(colour)));
    // The head starts under a clear top bar, which takes the template's
    // colour as the page scrolls.
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());
    auto back = JVNavigationBarItem::backItem();
    back->setNormalTintColor(UIColor::whiteColor());
    setJv_topBarBackItem(*this, back);
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    m_head = JVSceneRecomDescView::make(*m_model, [weak] {
        if (auto self = weak.lock())
            self->addTemplate();
    });
    m_headerHeight = m_head->frame().size.height;
    double width = JV_ScreenWidth();
    // Only those who may change the home's rules set a template aside,
    // a collected one as much as a recommended one.
    bool offersSkip = JVSmartSceneModuleImpl::mayManageRules();
    double barHeight = offersSkip ? JV_ScreenSafeBottom() + 50 : JV_ScreenSafeBottom() + 1;
    m_scroll = std::make_shared<UIScrollView>();
    m_scroll->setFrame(CGRect::make(0, 0, width, JV_ScreenHeight() - barHeight));
    m_scroll->setBackgroundColor(UIColor::clearColor());
    m_scroll->setAccessibilityIdentifier("recom_detail_scroll");
    m_fade = std::make_shared<Fade>(weak);
    m_scroll->setDelegate(m_fade);
    view()->addSubview(m_scroll);
    m_scroll->addSubview(m_head);
    // What it watches and what it does, on a white card under the head.
    std::size_t count = m_model->conditions.size() + m_model->actions.size();
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make(0, m_head->frame().size.height + 20, width, double(count) * 76 + 36));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(16);
    m_scroll->addSubview(card);
    m_scroll->setContentSize(CGSize { width, card->frame().maxY() + 20 });
    // The left column names the two groups and joins them with a line;
    // the entries stand on the right, conditions first.
    constexpr double kLeft = 90, kRow = JVSceneRecomDetailItemCell::kHeight;
    auto left = std::make_shared<UIView>();
    left->setFrame(CGRect::make(0, 0, kLeft, card->frame().size.height));
    left->setBackgroundColor(JV_HexColor(0xF8F8F8));
    card->addSubview(left);
    card->setClipsToBounds(true);
    // The entries' white tiles stand on the list's grey.
    card->setBackgroundColor(JV_HexColor(0xF8F8F8));
    double actionsTop = double(m_model->conditions.size()) * kRow + 36;
    auto groupLabel = [&](const char* key, double centreY) {
        auto label = std::make_shared<UILabel>();
        label->setText(jv_localized(key));
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(JV_HexColor(0x81828B));
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFrame(CGRect::make(8, centreY - 7.5, kLeft - 16, 15));
        left->addSubview(label);
        return label;
    };
    if (!m_model->conditions.empty()) {
        auto conditions = groupLabel("scene_condition", 38);
        auto line = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_recom_down_line"));
        double top = conditions->frame().maxY() + 8, bottom = actionsTop + kRow / 2 - 7.5 - 8;
        line->setContentMode(UIViewContentMode::ScaleToFill);
        line->setFrame(CGRect::make(kLeft / 2 - 4, top, 8, std::max(0.0, bottom - top)));
        left->addSubview(line);
    }
    if (!m_model->actions.empty())
        groupLabel("scene_task", m_model->conditions.empty() ? 38 : actionsTop + kRow / 2);
    double rowWidth = width - kLeft - 12;
    double y = 0;
    for (const auto& c : m_model->conditions) {
        if (!c)
            continue;
        auto row = std::make_shared<JVSceneRecomDetailItemCell>(rowWidth);
        row->setFrame(CGRect::make(kLeft + 12, y, rowWidth, kRow));
        row->setConditionModel(*c);
        card->addSubview(row);
        m_rows.push_back(row);
        m_rowTexts.push_back(c->entityType == JarvoSmartSceneConditionModel::kTapToRun
                ? jv_localized("scene_click_execute")
                : (c->entityName.empty() ? c->entityId : c->entityName) + (c->exprDisplay.empty() ? "" : ": " + c->exprDisplay));
        y += kRow;
    }
    y = m_model->conditions.empty() ? 0 : actionsTop;
    for (const auto& a : m_model->actions) {
        if (!a)
            continue;
        auto row = std::make_shared<JVSceneRecomDetailItemCell>(rowWidth);
        row->setFrame(CGRect::make(kLeft + 12, y, rowWidth, kRow));
        row->setActionModel(*a);
        card->addSubview(row);
        m_rows.push_back(row);
        std::string detail = JVSceneRecomDetailItemCell::actionDetail(*a);
        m_rowTexts.push_back(JVSceneActionView::displayName(*a) + (detail.empty() ? "" : ": " + detail));
        y += kRow;
    }
    // Saved or deleted in the editor: this page has done its part.
    auto owner = sharedFromThis<JVRecomSceneDetailViewController>();
    for (const char* name : { kNotificationSmartSceneSaved, kNotificationSmartSceneRecomDeleted })
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->goback();
        });
    if (offersSkip) {
        auto bar = std::make_shared<UIView>();
        bar->setFrame(CGRect::make(0, JV_ScreenHeight() - barHeight, width, barHeight));
        bar->setBackgroundColor(JV_HexColor(0xF8F8F8));
        auto skip = std::make_shared<JVButton>();
        skip->setFrame(CGRect::make(0, 0, width, 50));
        skip->setTitle(jv_localized("scene_un_interest"), UIControlStateNormal);
        skip->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
        skip->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_un_interest"), UIControlStateNormal);
        skip->setJv_imageTitleSpace(6);
        skip->setAccessibilityIdentifier("recom_not_interested");
        skip->addTarget(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->notInterested();
            },
            UIControlEventTouchUpInside);
        bar->addSubview(skip);
        auto topLine = std::make_shared<UIView>();
        topLine->setFrame(CGRect::make(20, 0, width - 40, 1));
        topLine->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.05));
        topLine->setAccessibilityIdentifier("recom_not_interested_line");
        bar->addSubview(topLine);
        view()->addSubview(bar);
    }
}

void JVRecomSceneDetailViewController::Fade::scrollViewDidScroll(UIScrollView& scrollView)
{
    if (auto page = m_page.lock())
        page->scrolled(scrollView.contentOffset().y);
}

void JVRecomSceneDetailViewController::scrolled(double y)
{
    // Fully coloured once a quarter of the head's visible part has gone.
    double visible = m_headerHeight - JV_NaviBarHeight();
    m_topBarAlpha = visible > 0 ? std::clamp(y / visible * 4, 0.0, 1.0) : 1.0;
    std::string colour = m_model && !m_model->displayColor.empty() ? m_model->displayColor : JVSceneRecomDescView::kDefaultColor;
    setJv_topBarBackgroundColor(*this, jv_colorWithHexString(Value(colour))->colorWithAlphaComponent(m_topBarAlpha));
}

void JVRecomSceneDetailViewController::finished()
{
    m_busy = false;
    JVProgressHUD::hideHUDFor(view());
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    JVProgressHUD::showSuccessMessage(jv_localized("jv_scene_recom_not_interest_toast"), nullptr, [weak] {
        auto self = weak.lock();
        auto nav = self ? self->navigationController() : nullptr;
        if (!nav)
            return;
        // A page inside a presented stack closes the whole stack.
        if (nav->presentingViewController())
            nav->dismissViewControllerAnimated(true);
        else
            nav->popViewControllerAnimated(true);
    });
}

void JVRecomSceneDetailViewController::addTemplate()
{
    if (m_busy || !m_model)
        return;
    // A template with a device still to choose cannot become a rule yet.
    if (JVSceneItemIcons::hasNotPurchasedItem(*m_model)) {
        JVProgressHUD::showSimpleMessage(jv_localized("scene_need_add_all_devices"), UIWindow::keyWindow());
        return;
    }
    if (!JVSmartSceneModuleImpl::adminCheck())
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
    if (m_busy || !scene || !JVSmartSceneModuleImpl::adminCheck())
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
