/*
 * Loads the timers of one device and category and feeds them to the list view, for which this
 * screen is data source, delegate and switch delegate at once. Each appearance starts a load; its
 * answer replaces m_list, and showList then redraws the table and picks between rows and empty
 * views. Switches and deletes go to the timer service first, and the success blocks then bring
 * m_list and the table into step. Blocks may outlive the screen, so they hold it weakly. On
 * loading, the screen also decides from the device or group type whether to lay a mask over the
 * list.
 */
#include "features/timer/category/JXDeviceTimerListViewController.h"

#include <algorithm>

#include "features/timer/category/JXMaskView.h"
#include "features/timer/category/JXTimerMaskRule.h"
#include "features/timer/detail/JVTimerDetailViewController.h"
#include "features/timer/service/JVTimerNotifications.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Timer/JarvoSmartTimer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/empty/JVEmptyView.h"

JV_REGISTER_CLASS(JXDeviceTimerListViewController);
JV_INSTANCE_VARIABLES(JXDeviceTimerListViewController, m_listView, m_maskView, m_emptyView)

namespace {

void timersChanged()
{
    NSNotificationCenter::defaultCenter().post(KNotificationLinkageTimeUpdate);
}

void showHud()
{
    JXProgressUtils::showMessag("", nullptr);
}

void hideHud()
{
    JXProgressUtils::hideHUDForView(nullptr, false);
}

// The members the group's device list marks as in the group.
void groupMembers(const std::string& groupId, std::function<void(std::vector<std::string>)> success,
    std::function<void()> failure)
{
    auto group = JarvoSmartGroup::groupWithGroupId(groupId);
    auto model = group ? group->groupModel() : nullptr;
    // Here failure runs before this function returns, so a caller must be ready for its callback
    // inside the call itself.
    if (!model) {
        failure();
        return;
    }
    // Neither block uses group; capturing it keeps the object alive while the request is on its
    // way.
    group->getDevList(model->productId(),
        [group, success](const std::vector<JarvoSmartGroupDevListModel>& list) {
            std::vector<std::string> ids;
            for (const auto& entry : list)
                if (entry.checked)
                    ids.push_back(entry.devId);
            success(std::move(ids));
        },
        [group, failure](const NSError&) { failure(); });
}

} // namespace

// The flag is read when the screen is pushed, so it has to be set before that, not in viewDidLoad.
JXDeviceTimerListViewController::JXDeviceTimerListViewController()
{
    setHidesBottomBarWhenPushed(true);
}

std::shared_ptr<JarvoSmartTimer> JXDeviceTimerListViewController::timerService()
{
    if (!m_timerService)
        m_timerService = std::make_shared<JarvoSmartTimer>();
    return m_timerService;
}

// Made on first use and wired to this screen in all three roles. The list view holds the screen
// weakly, since the screen owns the list view.
std::shared_ptr<JXDeviceTimerListView> JXDeviceTimerListViewController::listView()
{
    if (!m_listView) {
        m_listView = JXDeviceTimerListView::make(view()->bounds());
        m_listView->setDelegate(weakFromThis<JXDeviceTimerListViewController>());
        m_listView->setDataSource(weakFromThis<JXDeviceTimerListViewController>());
        m_listView->setListDelegate(weakFromThis<JXDeviceTimerListViewController>());
    }
    return m_listView;
}

void JXDeviceTimerListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->addSubview(listView());
    view()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    m_emptyView = JVTimerListEmptyView::make();
    CGRect frame = m_emptyView->frame();
    // Centres the view vertically: in a view 800 high, an empty view 200 high starts at 400 - 100
    // = 300.
    frame.origin.y = view()->bounds().size.height / 2 - frame.size.height / 2;
    m_emptyView->setFrame(frame);
    m_emptyView->setDelegate(weakFromThis<JXDeviceTimerListViewController>());
    m_emptyView->setHidden(true);
    view()->addSubview(m_emptyView);
    // The two configs are read only during this load of the view, so setConfig and setTimerConfig
    // have to be called before it. The first timers are requested later, in viewWillAppear, when
    // the property table their row text needs is already filled.
    initProperty();
    initTopBarView();
    showMaskViewIfNeed();
}

void JXDeviceTimerListViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    reloadData();
}

void JXDeviceTimerListViewController::initProperty()
{
    m_propertyDict.clear();
    // Of two properties with the same dpId the later one stays. The key is looked up before the
    // assignment moves the property's contents away, as std::move by itself moves nothing.
    for (auto& property : JVDeviceProperty::propertiesOf(m_config))
        m_propertyDict[property.dpId] = std::move(property);
}

// A flat copy for the detail screen, in the string order of the ids; changes made there do not
// reach m_propertyDict.
std::vector<JVDeviceProperty> JXDeviceTimerListViewController::properties() const
{
    std::vector<JVDeviceProperty> out;
    for (const auto& [dpId, property] : m_propertyDict)
        out.push_back(property);
    return out;
}

void JXDeviceTimerListViewController::initTopBarView()
{
    // A background that is missing, not a string or not readable as a colour leaves both bars as
    // they are.
    if (const Value& background = m_timerConfig["background"]; background.isString()) {
        if (auto colour = jv_colorWithHexString(background)) {
            // The bar draws the top screen's colour; the navigation
            // controller keeps it for the screens pushed from here.
            setJv_topBarBackgroundColor(*this, colour);
            if (auto nav = navigationController())
                setJv_topBarBackgroundColor(*nav, colour);
        }
    }
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("timer")) });
}

void JXDeviceTimerListViewController::reloadData()
{
    showHud();
    std::weak_ptr<JXDeviceTimerListViewController> weak = weakFromThis<JXDeviceTimerListViewController>();
    // Say load 1 is still out when the screen reappears and starts load 2: the answer to 1 then
    // finds m_load at 2 and is dropped, whichever comes first. A failed load leaves the list as it
    // was.
    const std::uint64_t load = ++m_load;
    timerService()->getTimerWithTask(m_category, m_devId,
        [weak, load](const std::vector<JVTimerModel>& timers) {
            // Posted and hidden before the checks below, so listeners hear of it and the HUD goes
            // away even if the screen is gone or the answer is outdated.
            timersChanged();
            hideHud();
            auto self = weak.lock();
            if (!self || self->m_load != load)
                return;
            // Each load makes new model objects. A row or block still holding an earlier one keeps
            // that object alive, but it is no longer part of the list.
            self->m_list.clear();
            for (const auto& timer : timers)
                self->m_list.push_back(std::make_shared<JVTimerModel>(timer));
            self->showList();
        },
        [](const NSError&) { hideHud(); });
}

// Expects m_list to be up to date. The list view's own empty view and the screen's are switched
// together, while the hint header and add button show only when there are rows.
void JXDeviceTimerListViewController::showList()
{
    auto body = listView();
    bool empty = m_list.empty();
    body->reloadData();
    body->emptyView()->setHidden(!empty);
    m_emptyView->setHidden(!empty);
    body->tableHeaderView()->setHidden(empty);
    body->addTimerButton()->setHidden(empty);
}

void JXDeviceTimerListViewController::updateTimerStatus(JVTimerModel& timer, UISwitch& switcher)
{
    // Read now and captured by value, because the switch may have moved again by the time the
    // service answers.
    bool on = switcher.isOn();
    showHud();
    // The row's model is the list's own: the blocks hold it, not the row.
    auto kept = std::find_if(m_list.begin(), m_list.end(), [&](const auto& t) { return t.get() == &timer; });
    // Null when the timer is not in the current list; success then still redraws the table but has
    // no status to write.
    std::shared_ptr<JVTimerModel> model = kept == m_list.end() ? nullptr : *kept;
    std::weak_ptr<JXDeviceTimerListViewController> weak = weakFromThis<JXDeviceTimerListViewController>();
    // The switch belongs to a cell that may be gone before the answer, so it is put back only if
    // it still exists.
    std::weak_ptr<UISwitch> weakSwitch = switcher.weakFromThis<UISwitch>();
    timerService()->updateTimerStatusWithTask(m_category, m_devId, timer.timerId, on ? 1 : 0,
        [weak, model, on] {
            timersChanged();
            hideHud();
            // Written before the table reloads, since the rows draw their state from the model.
            if (model)
                model->status = on;
            if (auto self = weak.lock())
                self->listView()->reloadData();
        },
        [weakSwitch, on](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
            if (auto s = weakSwitch.lock())
                s->setOn(!on, true);
        });
}

void JXDeviceTimerListViewController::removeDeviceTimer(JXDeviceTimerListView&, const std::shared_ptr<JVTimerModel>& timer,
    const NSIndexPath& path)
{
    if (!timer)
        return;
    showHud();
    // The id is what finds the timer again later: a reload in between replaces the model objects,
    // so comparing pointers would miss it.
    std::string timerId = timer->timerId;
    std::weak_ptr<JXDeviceTimerListViewController> weak = weakFromThis<JXDeviceTimerListViewController>();
    timerService()->removeTimerWithTask(m_category, m_devId, timerId,
        [weak, timerId, path] {
            timersChanged();
            hideHud();
            auto self = weak.lock();
            if (!self)
                return;
            auto at = std::find_if(self->m_list.begin(), self->m_list.end(),
                [&](const auto& t) { return t->timerId == timerId; });
            // A reload may have moved or dropped the row while the call ran:
            // the table is then reloaded rather than told of a stale row.
            bool sameRow = at != self->m_list.end() && path.row() == long(at - self->m_list.begin());
            // The entry has to go before the table is told: UIKit compares the row count after a
            // deletion with the data source. With three timers and row 1 deleted, the list must
            // already report two. If a reload has dropped the timer already, nothing is erased and
            // the table is just redrawn.
            if (at != self->m_list.end())
                self->m_list.erase(at);
            auto body = self->listView();
            if (!self->m_list.empty()) {
                if (sameRow)
                    body->tableView()->deleteRowsAtIndexPaths_withRowAnimation({ path }, UITableViewRowAnimation::Fade);
                else
                    body->reloadData();
                body->emptyView()->setHidden(true);
            } else {
                body->reloadData();
                body->emptyView()->setHidden(false);
            }
            // Reads the list from the service again. When the last timer went, it is the showList
            // of this load that also shows the screen's empty view and hides the header and
            // button.
            self->reloadData();
        },
        [weak](const NSError& error) {
            // m_list was not touched, so the reload shows the row again as it was before the
            // swipe.
            hideHud();
            if (auto self = weak.lock())
                self->listView()->reloadData();
            JXProgressUtils::showError(error);
        });
}

// The empty view's button takes the same path as the list's add button, limit check included.
void JXDeviceTimerListViewController::addBtnPressed()
{
    addDeviceTimer(*listView());
}

void JXDeviceTimerListViewController::addDeviceTimer(JXDeviceTimerListView&)
{
    // Counts the timers now in m_list: with 29 the detail screen opens, with 30 the alert shows
    // instead.
    if (m_list.size() >= kTimerLimit) {
        JVAlertView::showSimpleAlertViewWithTitle("", jv_localized("timer_add_out_limited"), JVAlertViewStyle::Alert,
            jv_localized("cancel_tip"));
        return;
    }
    openDetail(std::nullopt);
}

void JXDeviceTimerListViewController::deviceListView(JXDeviceTimerListView&, const std::shared_ptr<JVTimerModel>& timer)
{
    // The detail screen gets a copy, so edits there do not alter the row; they show up with the
    // load made when this screen reappears.
    if (timer)
        openDetail(*timer);
}

// An empty timer stands for a new one. The push goes through the navigation controller of the
// topmost screen and does nothing if there is none.
void JXDeviceTimerListViewController::openDetail(const std::optional<JVTimerModel>& timer)
{
    auto detail = JVTimerDetailViewController::initWithDevId(m_devId, m_category, properties(), timer);
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(detail, true);
}

void JXDeviceTimerListViewController::showMaskViewIfNeed()
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto deviceModel = device ? device->deviceModel() : nullptr;
    // A device or group that cannot be found counts as type 0, and the mesh checks below run on
    // that value.
    std::uint64_t deviceType = deviceModel ? deviceModel->deviceType() : 0;
    auto group = m_groupId.empty() ? nullptr : JarvoSmartGroup::groupWithGroupId(m_groupId);
    auto groupModel = group ? group->groupModel() : nullptr;
    std::uint64_t groupType = groupModel ? groupModel->type() : 0;
    if (!JXTimerMaskRule::isProprietaryMesh(deviceType, groupType) && !JXTimerMaskRule::isSigMesh(deviceType, groupType))
        return;
    if (!m_isGroup) {
        // A single device is judged at once from its own facts; a group has to wait for its member
        // list.
        if (JXTimerMaskRule::deviceNeedsMask(deviceType, JXTimerMaskRule::factsOf(m_devId)))
            layMask();
        return;
    }
    std::weak_ptr<JXDeviceTimerListViewController> weak = weakFromThis<JXDeviceTimerListViewController>();
    // A lister that was set takes the place of the group's device list; both may answer at once or
    // later.
    auto lister = m_memberLister ? m_memberLister : MemberLister(groupMembers);
    lister(m_groupId,
        [weak, groupType](std::vector<std::string> ids) {
            std::vector<JXTimerMaskFacts> members;
            for (const auto& id : ids)
                members.push_back(JXTimerMaskRule::factsOf(id));
            auto self = weak.lock();
            if (self && JXTimerMaskRule::groupNeedsMask(groupType, members))
                self->layMask();
        },
        [weak, groupType] {
            auto self = weak.lock();
            // The nullopt tells the rule that the members are unknown, which differs from the
            // empty vector passed when the list arrived with no member in it.
            if (self && JXTimerMaskRule::groupNeedsMask(groupType, std::nullopt))
                self->layMask();
        });
}

void JXDeviceTimerListViewController::layMask()
{
    // At most one mask is laid, and nothing here removes it again. It starts below the navigation
    // bar, so the bar stays uncovered, and is added on top of the list and the empty view.
    if (m_maskView)
        return;
    double top = JV_NaviBarHeight();
    m_maskView = JXMaskView::make(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_maskView);
}
