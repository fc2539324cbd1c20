/*
 * Shows one scene template as a table of two sections, a head and its details, under a top bar
 * that gains colour with scrolling. The user can take the template into the editor or, with the
 * right to manage rules, decline it through a bar at the bottom. Adding leaves this page waiting
 * for the editor's saved or deleted notification, which sends it back; declining runs a cloud
 * removal and closes the page after a toast. One busy flag blocks both actions while a removal is
 * running.
 */
#include "features/scene/tab/JVRecomSceneDetailViewController.h"

#include "features/scene/tab/JVSceneRecomDescTableViewCell.h"
#include "features/scene/tab/JVSceneRecomDetailTableViewCell.h"

#include <algorithm>

#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/list/JVSmartSceneHomeBiz.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/module/JVSmartSceneModuleImpl.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "features/scene/tab/JVSceneRecomDescView.h"
#include "uikit/core/UIColorJVHex.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/controls/JVButton.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVRecomSceneDetailViewController);
JV_INSTANCE_VARIABLES(JVRecomSceneDetailViewController, m_tableview)

JVRecomSceneDetailViewController::~JVRecomSceneDetailViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }


void JVRecomSceneDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF8F8F8));
    // Without a template the page stays a plain grey view with no table, which is why the cell
    // getters check for the table first.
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
    // The scroll observer, the notification blocks and the button outlive this call, so they hold
    // the page weakly and do not keep it alive.
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    // Measured once, before loadData and the scroll handler, which both rely on it.
    m_headerHeight = JVSceneRecomDescTableViewCell::calculateHeightWithScene(*m_model);
    double width = JV_ScreenWidth();
    // Only those who may change the home's rules set a template aside,
    // a collected one as much as a recommended one.
    bool offersSkip = JVSmartSceneModuleImpl::mayManageRules();
    // The table ends where this strip begins. With a bottom inset of 34 the strip is 84 high with
    // the skip button and 35 without it.
    double barHeight = offersSkip ? JV_ScreenSafeBottom() + 50 : JV_ScreenSafeBottom() + 1;
    m_tableview = std::make_shared<JVTableView>(CGRect::make(0, 0, width, JV_ScreenHeight() - barHeight), UITableViewStyle::Plain);
    // The names registered here are the ones loadData asks for, so this has to come before it.
    m_tableview->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("recom_header", JVSceneRecomDescTableViewCell::kClassName).cls("recom_detail", JVSceneRecomDetailTableViewCell::kClassName);
    },
        "JVSmartSceneModule");
    m_tableview->manager()->setDelegate(weakFromThis<JVRecomSceneDetailViewController>());
    m_tableview->setBackgroundColor(UIColor::clearColor());
    m_tableview->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableview->setAccessibilityIdentifier("recom_detail_scroll");
    // Room under the last card.
    auto foot = std::make_shared<UIView>();
    foot->setFrame(CGRect::make(0, 0, width, 20));
    m_tableview->setTableFooterView(foot);
    m_tableview->addChangeObserver(m_observerOwner, [weak](UIScrollView& scrollView, UIScrollViewChange) {
        if (auto self = weak.lock())
            self->scrolled(scrollView.contentOffset().y);
    });
    view()->addSubview(m_tableview);
    loadData();

    // Saved or deleted in the editor: this page has done its part.
    auto owner = sharedFromThis<JVRecomSceneDetailViewController>();
    // Both events lead to the same way back. The destructor removes the observers.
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
        // The button fills only the upper 50 points of the bar; the rest is the bottom inset,
        // which stays empty.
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
        // Added after the button, so the line is drawn over the button's top edge.
        auto topLine = std::make_shared<UIView>();
        topLine->setFrame(CGRect::make(20, 0, width - 40, 1));
        topLine->setBackgroundColor(JV_HexAlphaColor(0x000000, 0.05));
        topLine->setAccessibilityIdentifier("recom_not_interested_line");
        bar->addSubview(topLine);
        view()->addSubview(bar);
    }
}

// Null before viewDidLoad has run, and also afterwards when there is no template.
std::shared_ptr<UIScrollView> JVRecomSceneDetailViewController::scrollView() const { return m_tableview; }

// Needs the table and the template, since the detail height is computed from the dereferenced
// model; viewDidLoad calls it once both are there. The order of the two sections is what descCell
// and detailCell count on.
void JVRecomSceneDetailViewController::loadData()
{
    auto scene = m_model;
    auto clear = UIColor::clearColor();
    m_tableview->jv_appendSection([&](JVTableViewMaker& m) {
        m.section("header").headerHeight(0).backgroundColor(clear);
        m.cell("recom_header").rawModel(scene).height(m_headerHeight);
    });
    m_tableview->jv_appendSection([&](JVTableViewMaker& m) {
        m.section("detail").headerHeight(20).backgroundColor(clear);
        m.cell("recom_detail").rawModel(scene).height(JVSceneRecomDetailTableViewCell::calculateCellHeightWithScene(*scene));
    });
    m_tableview->reloadData();
}

// Cells report their taps by name. Only the add action is handled, and other names are ignored.
void JVRecomSceneDetailViewController::tableView_invokeActionWithName_param(UITableView&, const std::string& name,
    const Value&)
{
    if (name == JVSceneRecomDescTableViewCell::kAddAction)
        addTemplate();
}

// The head is row 0 of section 0. The result is null without a table, or when the table gives back
// no cell of this class for that row.
std::shared_ptr<JVSceneRecomDescTableViewCell> JVRecomSceneDetailViewController::descCell() const
{
    return m_tableview ? std::dynamic_pointer_cast<JVSceneRecomDescTableViewCell>(
                             m_tableview->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)))
                       : nullptr;
}

// Same as descCell, but for section 1, which loadData appends second.
std::shared_ptr<JVSceneRecomDetailTableViewCell> JVRecomSceneDetailViewController::detailCell() const
{
    return m_tableview ? std::dynamic_pointer_cast<JVSceneRecomDetailTableViewCell>(
                             m_tableview->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)))
                       : nullptr;
}

// Runs on every reported change of the table and derives the bar's opacity from the offset alone,
// so scrolling back up clears the bar again.
void JVRecomSceneDetailViewController::scrolled(double y)
{
    // Fully coloured once a quarter of the head's visible part has gone.
    double visible = m_headerHeight - JV_NaviBarHeight();
    // With 200 points of the head visible, an offset of 25 gives 0.5 and 50 gives 1. Pulling down
    // makes the offset negative, which is held at 0. A head no taller than the bar leaves nothing
    // to divide by, so the bar is fully coloured at once.
    m_topBarAlpha = visible > 0 ? std::clamp(y / visible * 4, 0.0, 1.0) : 1.0;
    // The fallback matches the one in viewDidLoad, so the bar and the page keep the same colour.
    std::string colour = m_model && !m_model->displayColor.empty() ? m_model->displayColor : JVSceneRecomDescView::kDefaultColor;
    setJv_topBarBackgroundColor(*this, jv_colorWithHexString(Value(colour))->colorWithAlphaComponent(m_topBarAlpha));
}

// Ends a successful removal. The list update is posted before the toast, so it goes out whether or
// not the page still exists when the toast ends.
void JVRecomSceneDetailViewController::finished()
{
    m_busy = false;
    JVProgressHUD::hideHUDFor(view());
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneListUpdate);
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    JVProgressHUD::showSuccessMessage(jv_localized("jv_scene_recom_not_interest_toast"), nullptr, [weak] {
        // The user may have left during the toast; with the page gone or out of its navigation
        // stack there is nothing to close.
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

// Checks run from cheapest to last: a running removal or missing template ends it silently, an
// unchosen device gives a message, and only then is the admin check made.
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
    // The type test keeps an own scene with the same id from being taken for the template. The
    // loop does not stop at a match, so the last one wins.
    for (const auto& scene : JVSmartSceneHomeBiz::sharedInstance()->all())
        if (scene && scene->sceneId == m_model->sceneId && (scene->recommendType != 0 || scene->collectionType != 0))
            record = scene;
    if (!record) {
        // A copy, so that marking it below leaves this page's model as it was.
        record = std::make_shared<JarvoSmartSceneModel>(*m_model);
        // A record with neither type set gets one here, so it still counts as a template: 1 for a
        // tap-to-run scene, 2 for the others.
        if (record->recommendType == 0 && record->collectionType == 0)
            record->recommendType = record->isManualScene() ? 1 : 2;
    }
    // Nothing is awaited here; the page closes later through the notifications set up in
    // viewDidLoad.
    JVJXHomeSceneActionUtil::sharedInstance()->editScene(record);
}

void JVRecomSceneDetailViewController::goback()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // Back to the page below this one, whatever was pushed above it.
    auto stack = nav->viewControllers();
    // Taken as the base controller type so that it can be compared with the stack's entries.
    auto self = sharedFromThis<UIViewController>();
    auto it = std::find(stack.begin(), stack.end(), self);
    // In a stack of tab, this page and editor, this page is at index 1, so the pop goes to the tab
    // and removes both pages above it. When this page is the root or not in the stack, there is no
    // page below to return to and nothing happens.
    if (it != stack.end() && it != stack.begin())
        nav->popToViewController(*(it - 1), false);
}

// Removes the template from the home's recommendations. The page stays open until the cloud
// answers, and on a refusal it stays usable for another try.
void JVRecomSceneDetailViewController::notInterested()
{
    auto scene = m_model ? JarvoSmartScene::sceneWithSceneModel(m_model) : nullptr;
    // The admin check stands last, so it is not run for a second tap during a removal or when no
    // scene could be made.
    if (m_busy || !scene || !JVSmartSceneModuleImpl::adminCheck())
        return;
    // Set before the request goes out, and cleared by finished or by the failure block.
    m_busy = true;
    JVProgressHUD::showHUDAddedTo(view());
    std::weak_ptr<JVRecomSceneDetailViewController> weak = weakFromThis<JVRecomSceneDetailViewController>();
    // The blocks hold the scene, so it lasts until the answer, but hold the page weakly, so
    // leaving the page does not keep it alive.
    scene->removeRecommendSceneWithHomeId(JVSmartSceneHomeBiz::sharedInstance()->homeId(),
        [weak, scene] {
            if (auto self = weak.lock())
                self->finished();
        },
        [weak, scene](const NSError& error) {
            if (auto self = weak.lock()) {
                self->m_busy = false;
                JVProgressHUD::hideHUDFor(self->view());
            }
            // Shown even when the page has gone, so a refused removal is still told after the user
            // has left.
            JXProgressUtils::showError(error);
        });
}
