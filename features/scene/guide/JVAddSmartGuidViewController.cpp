/*
 * Runs the two-step guide: page 0 picks a condition, page 1 a task, with an optional sheet of
 * recommendations on top. Row taps arrive as notifications and are mapped by item type to a picker
 * or to a ready-made condition. Results come back through the shared JVAddSceneGuideManager, whose
 * delegate this screen is: conditions move the paging on to page 1, actions close the guide and
 * hand a new scene to the editor. Returning to page 0 drops the chosen conditions.
 */
#include "features/scene/guide/JVAddSmartGuidViewController.h"

#include "features/scene/action/JVSmartSceneUtil.h"
#include "features/scene/action/JVSceneActionPickers.h"
#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVSceneConditionCatalogue.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/guide/JVAddSceneGuidContentViewController.h"
#include "features/scene/guide/JVAddSceneGuidHeadView.h"
#include "features/scene/module/JVJXHomeSceneActionUtil.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "sdk/scene/Model/JarvoSmartSceneConditionFactory.h"

JV_REGISTER_CLASS(JVAddSmartGuidViewController);
JV_INSTANCE_VARIABLES(JVAddSmartGuidViewController, m_head, m_paging, m_recommend, m_dim)

namespace {

// Copies just these fields out of the notification's dictionary; the others keep their defaults.
// The handlers below choose by itemType and pass dpModel on to the home member picker.
JVSceneItemTypeModel itemOf(const Value& info)
{
    JVSceneItemTypeModel item;
    item.itemType = info["itemType"].intValue();
    item.entityName = info["entityName"].stringValue();
    item.iconUrl = info["iconUrl"].stringValue();
    item.dpModel.entityType = info["dpEntityType"].intValue();
    item.dpModel.entitySubId = info["dpEntitySubId"].stringValue();
    return item;
}

} // namespace

JVAddSmartGuidViewController::~JVAddSmartGuidViewController()
{
    // The manager outlives this screen, so a selection left in it would still be there for the
    // next guide. The manager's weak pointer to this object has already expired here, so clearing
    // does not call back into a half-destroyed screen.
    JVAddSceneGuideManager::sharedInstance()->clearData();
    JVSceneConditionCatalogue::shared()->clear();
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

const std::shared_ptr<JVAddSceneGuidContentViewController>& JVAddSmartGuidViewController::page(std::size_t index) const
{
    // The method returns a reference, so an index past the end needs a lasting empty pointer to
    // refer to.
    static const std::shared_ptr<JVAddSceneGuidContentViewController>& none = *new std::shared_ptr<JVAddSceneGuidContentViewController>();
    return index < m_pages.size() ? m_pages[index] : none;
}

// Gives -1 until initUI has made the paging container.
long JVAddSmartGuidViewController::currentPage() const { return m_paging ? m_paging->currentIndex() : -1; }

void JVAddSmartGuidViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto self = sharedFromThis<JVAddSmartGuidViewController>();
    JVAddSceneGuideManager::sharedInstance()->setDelegate(std::static_pointer_cast<JVAddSceneGuideManagerDataChangeDelegate>(self));
    // The order matters: initUI creates the paging container whose height the pages take, and the
    // pages must be in m_pages before reloadData, because the data source counts and returns them
    // from there.
    initUI();
    double pageHeight = m_paging->frame().size.height;
    // The type given to a page equals its index in m_pages: 0 for conditions, 1 for actions.
    for (std::uint64_t type : { 0u, 1u }) {
        auto p = std::make_shared<JVAddSceneGuidContentViewController>(type);
        p->setTableHeight(pageHeight);
        m_pages.push_back(p);
    }
    for (const auto& p : m_pages)
        p->initData();
    // Its current page starts undefined, so the reload reports page 0 and
    // the head shows step one.
    m_paging->reloadData();
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackgroundColor(*this, UIColor::clearColor());

    // The blocks hold the screen weakly. A strong pointer kept by the center would stop the
    // destructor, which is what removes these observers, from ever running.
    std::weak_ptr<JVAddSmartGuidViewController> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, kJVSceneGuidSelectConditionNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->didSelcteConditionIn(itemOf(n.userInfo["conditionCategory"]));
    });
    center.addObserver(self, kJVSceneGuidSelectActionNotification, [weak](const NSNotification& n) {
        if (auto s = weak.lock())
            s->didSelcteActionIn(itemOf(n.userInfo["actionCategory"]));
    });
    center.addObserver(self, kNotificationSmartSceneSaved, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->goback();
    });
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->appBecomeActive();
    });
}

void JVAddSmartGuidViewController::initUI()
{
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_create_smart")));
    double n = JV_NaviBarHeight(), w = JV_ScreenWidth(), h = JV_ScreenHeight();
    double head = JVAddSceneGuideManager::headViewHeight();
    // Decided once, when the view loads. With both lists empty no sheet is made and m_recommend
    // stays null, which is why its users test it first.
    bool recommended = JVAddSceneGuidRecommendView::hasRecommendScene() || JVAddSceneGuidRecommendView::hasRecommendAuto();
    double r = recommended ? JVAddSceneGuideManager::recommendViewHeight() : 0;
    m_head = std::make_shared<JVAddSceneGuidHeadView>(CGRect::make(0, n, w, head));
    view()->addSubview(m_head);
    auto self = sharedFromThis<JVAddSmartGuidViewController>();
    m_paging = std::make_shared<JVTabPagingContainer>(CGRect::make(0, n + head, w, h - n - head - r), self);
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    // Swiping stays off on the first step, so page 1 is reached only by choosing a condition; the
    // page-change callback turns it on there.
    m_paging->scrollView()->setScrollEnabled(false);
    m_paging->scrollView()->setBounces(true);
    m_paging->setBackgroundColor(JXKitTheme::current().app_bg_color);
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    view()->addSubview(m_paging);
    if (recommended) {
        // This comes to h - r. With h = 812, n = 88 and r = 81 the paging is 812 - 88 - 109 - 81 =
        // 534 high and the folded sheet's top lies at 88 + 109 + 534 = 731. The sheet is h - n =
        // 724 high, so once its top is at n it reaches exactly to the bottom of the screen.
        double bottom = n + head + (h - n - head - r);
        m_recommend = std::make_shared<JVAddSceneGuidRecommendView>(bottom, n, (h - n) / 2);
        m_recommend->setFrame(CGRect::make(0, bottom, w, h - n));
        m_recommend->setDelegate(std::static_pointer_cast<JVAddSceneGuidRecommendViewDelegate>(self));
        view()->addSubview(m_recommend);
        // Made folded: its fade follows.
        m_recommend->addDragViewGradientLayer();
    }
    // Only created here; it joins the view tree when the sheet asks for it. It covers the whole
    // view, and a tap on it folds the sheet.
    m_dim = std::make_shared<UIView>(CGRect::make(0, 0, w, h));
    m_dim->setBackgroundColor(JV_HexAlphaColor(0x333333, 0.3));
    m_dim->setAccessibilityIdentifier("guide_dim");
    std::weak_ptr<JVAddSmartGuidViewController> weak = self;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Weak, because the screen owns the dim view, which owns the recognizer and this block; a
    // strong pointer would close a cycle.
    tap->addTarget([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock(); s && s->m_recommend)
            s->m_recommend->packUpRecommendView();
    });
    m_dim->addGestureRecognizer(tap);
}

void JVAddSmartGuidViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // An open sheet has its top exactly at the bar's height, so a larger y means it is folded or
    // part way, and the bar may take touches. Coming back to an open sheet, the bar is switched
    // off again after 0.2 s.
    if (!m_recommend || m_recommend->frame().origin.y > JV_NaviBarHeight()) {
        setNavigationBarTouchable(true);
        return;
    }
    std::weak_ptr<JVAddSmartGuidViewController> weak = weakFromThis<JVAddSmartGuidViewController>();
    DispatchQueue::main()->after(0.2, [weak] {
        if (auto s = weak.lock())
            s->setNavigationBarTouchable(false);
    });
}

void JVAddSmartGuidViewController::setNavigationBarTouchable(bool touchable)
{
    // Does nothing when the screen is not inside a JVNavigationController or that has no bar yet.
    auto nav = std::dynamic_pointer_cast<JVNavigationController>(navigationController());
    if (nav && nav->jvNavigationBar())
        nav->jvNavigationBar()->setUserInteractionEnabled(touchable);
}

std::optional<std::size_t> JVAddSmartGuidViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    return m_pages.size();
}

std::shared_ptr<NSObject> JVAddSmartGuidViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

void JVAddSmartGuidViewController::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>&, std::size_t)
{
    container.setHoverViewPositionYOnCurrentItemScrollView(0);
}

void JVAddSmartGuidViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>&, std::size_t index)
{
    if (index < m_pages.size())
        m_pages[index]->refreshTableView();
    auto guide = JVAddSceneGuideManager::sharedInstance();
    // The second step shows the first selected condition in the head, or an empty title when there
    // is none, and allows swiping back to the first.
    if (index == 1) {
        std::string title;
        if (const auto& c = guide->selectedConditions(); c && !c->empty() && c->front())
            title = titleStringFromConditionModel(*c->front());
        m_head->animationToRightWithConditin(title);
        container.scrollView()->setScrollEnabled(true);
    } else {
        m_head->animationToLeft();
        // Reaching page 0 starts the choice afresh, also on the first load. This calls the
        // delegate method of this same screen with nullopt, which returns at once, so no page jump
        // follows.
        guide->setSelectedConditions(std::nullopt);
        container.scrollView()->setScrollEnabled(false);
    }
}

std::string JVAddSmartGuidViewController::titleStringFromConditionModel(const JarvoSmartSceneConditionModel& c)
{
    // These are entity types, numbered apart from the item types in the two selection methods: 6
    // is a timer here, while item type 6 opens the face picker.
    switch (c.entityType) {
    case JVGeofenceCondition::kEntityType: {
        std::string kind = jv_localized(JVGeofenceCondition::fenceType(c) == JVGeofenceCondition::Exit ? "jv_geofence_leave_desc"
                                                                                                      : "jv_geofence_arrive_desc");
        return kind + " " + JVGeofenceCondition::geoTitle(c).value_or("");
    }
    case 6: {
        // The conditional yields a temporary, and binding it to a const reference keeps it alive
        // to the end of the block. An expression that is not an array, or is an empty one, gives
        // an empty Value in place of a read past the end.
        const Value& first = c.expr.isArray() && c.expr.count() > 0 ? c.expr[0] : Value();
        return jv_localized("timer") + ":" + JVSceneTimeText::clockText(first["time"].stringValue(), JV_Is24HourClock());
    }
    case 11:
        return jv_localized("jv_scene_member_back_home");
    case 9:
        return jv_localized("scene_recognize_face");
    // The condition's own display text wins; the entity name stands in when that is empty.
    default:
        return !c.exprDisplay.empty() ? c.exprDisplay : c.entityName;
    }
}

void JVAddSmartGuidViewController::didSelcteConditionIn(const JVSceneItemTypeModel& item)
{
    switch (item.itemType) {
    case 0: {
        // Tap-to-run needs no picker: the condition is made here and stored directly, and the
        // manager at once calls JVAddSceneGuideManager_didChangeConditions on this screen, which
        // schedules the move to page 1.
        JVAddSceneGuideManager::sharedInstance()->setSelectedConditions(
            JVAddSceneGuideManager::Conditions { JarvoSmartSceneConditionFactory::createManualExecuteCondition() });
        return;
    }
    case 1:
        JVSmartSceneUtil::gotoSelectConditionWhether();
        return;
    case 2:
        JVSmartSceneUtil::gotoSelectConditionLocaltion();
        return;
    case 3:
        JVSmartSceneUtil::gotoSelectConditionTimer();
        return;
    case 4:
        JVSmartSceneUtil::gotoSelectConditionDeviceStatus();
        return;
    case 5:
        JVSmartSceneUtil::gotoSelectConditionHomeMemberWithDpModel(item.dpModel);
        return;
    case 6:
        JVSmartSceneUtil::gotoSelectConditionFaceDetect();
        return;
    default:
        return;
    }
}

void JVAddSmartGuidViewController::didSelcteActionIn(const JVSceneItemTypeModel& item)
{
    // Item types carry on from the condition list, while openKind has its own numbering: types 7,
    // 8 and 10 open kinds 1, 2 and 4. Unknown types do nothing.
    switch (item.itemType) {
    case 7:
        JVSceneActionPickers::openKind(1);
        return;
    case 8:
        JVSceneActionPickers::openKind(2);
        return;
    case 9:
        // A tap-to-run scene tells nobody that it ran.
        if (JVAddSceneGuideManager::sharedInstance()->isManualCondition()) {
            JVProgressHUD::showSimpleMessage(jv_localized("scene_manual_not_support"), nullptr);
            return;
        }
        JVSmartSceneUtil::gotoSelectNotifyAction();
        return;
    case 10:
        JVSceneActionPickers::openKind(4);
        return;
    default:
        return;
    }
}

void JVAddSmartGuidViewController::JVAddSceneGuideManager_didChangeConditions(JVAddSceneGuideManager&,
    const std::optional<Conditions>& conditions)
{
    // Clearing the selection also arrives here, from page 0 and from clearData; without this test
    // it would send the user on to page 1.
    if (!conditions || conditions->empty())
        return;
    bool manual = false;
    for (const auto& c : *conditions)
        manual = manual || (c && c->entityType == JarvoSmartSceneConditionModel::kTapToRun);
    auto self = sharedFromThis<JVAddSmartGuidViewController>();
    // A picker's records arrive before takeConditions starts its animated pop back to the guide,
    // so the page jump is put off, with a separate delay for tap-to-run, which has no picker to
    // leave. The block holds the screen strongly until it has run.
    DispatchQueue::main()->after(manual ? kManualJumpSeconds : kPickerJumpSeconds, [self] {
        if (self->m_paging)
            self->m_paging->jumpToItemWithIndex_animated(1, true);
    });
}

void JVAddSmartGuidViewController::JVAddSceneGuideManager_didChangeActions(JVAddSceneGuideManager& manager,
    const std::optional<Actions>& actions)
{
    if (!actions || actions->empty())
        return;
    // Both lists are copied into the new scene, which shares the records with the manager. The
    // copy has to be made before the guide goes away, since its destructor clears the manager's
    // selection.
    auto scene = std::make_shared<JarvoSmartSceneModel>();
    if (const auto& c = manager.selectedConditions())
        scene->conditions = *c;
    scene->actions = *actions;
    // Kept alive through the pop that may release the guide.
    auto self = sharedFromThis<JVAddSmartGuidViewController>();
    // The guide leaves the stack first and without animation, so this pop cannot act on whatever
    // editScene opens next.
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
    JVJXHomeSceneActionUtil::sharedInstance()->editScene(scene);
}

void JVAddSmartGuidViewController::goback()
{
    // The bar belongs to the navigation controller, not to this screen, so touches switched off
    // for an open sheet would stay off after the pop. Folding the sheet first lets it ask for the
    // dim view to be hidden, which switches them on again.
    if (m_recommend)
        m_recommend->packUpRecommendView();
    if (auto nav = navigationController())
        nav->popToRootViewControllerAnimated(false);
}

// A fully open sheet, with its top at the bar's height, is left open; any lower position is
// folded.
void JVAddSmartGuidViewController::appBecomeActive()
{
    // A sheet left half way when the app went away goes back down.
    if (m_recommend && m_recommend->frame().origin.y > JV_NaviBarHeight())
        m_recommend->packUpRecommendView();
}

void JVAddSmartGuidViewController::JVAddSceneGuidRecommendViewshouldShowBlackDimView(JVAddSceneGuidRecommendView& sheet)
{
    // Placed directly under the sheet, the dim view covers the head and the pages but not the
    // sheet. The navigation bar is not covered by it in the same way, so its touches are switched
    // off separately.
    view()->insertSubview_belowSubview(m_dim, &sheet);
    setNavigationBarTouchable(false);
}

void JVAddSmartGuidViewController::JVAddSceneGuidRecommendViewshouldHideBlackDimView(JVAddSceneGuidRecommendView&)
{
    // The member still owns the view, so the same one, with its tap recognizer, can be inserted
    // again the next time the sheet opens.
    m_dim->removeFromSuperview();
    setNavigationBarTouchable(true);
}
