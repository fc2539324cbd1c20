/*
 * Loads the timers of a device or a group, shows them in a table and lets the user add, open,
 * switch and delete them. Each appearance of the screen starts a load, whose answer replaces
 * m_timers and then switches between the table and the empty view. m_timers is the single source
 * for the table's rows, so it has to change before the table is told to. Switching changes the
 * list first and turns it back on failure, while deleting waits for the service. Service callbacks
 * hold the controller weakly and use counters or timer ids, since other answers may arrive in
 * between.
 */
#include "features/timer/list/JVTimerListViewController.h"

#include <algorithm>

#include "features/timer/detail/JVTimerDetailViewController.h"
#include "features/timer/service/JVCloudTimerService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIButtonJVHelpers.h"
#include "uikit/core/UIViewJVEmptyView.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVTimerListViewController);
JV_INSTANCE_VARIABLES(JVTimerListViewController, m_timerListView, m_addTimerBtn, m_emptyView, m_tableHeaderView)

JVTimerListViewController::JVTimerListViewController()
{
    // UIKit reads this when the controller is pushed, so viewDidLoad could be too late.
    setHidesBottomBarWhenPushed(true);
}

std::shared_ptr<JVCloudTimerService> JVTimerListViewController::timerService()
{
    if (!m_timerService)
        m_timerService = std::make_shared<JVCloudTimerService>();
    return m_timerService;
}

std::optional<std::string> JVTimerListViewController::titleForEmptyView()
{
    return jv_localized("no_timer_data");
}

// The group id and the configuration must be set before the view loads, because m_isGroup and
// m_properties are derived from them here and nowhere else in this code.
void JVTimerListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    m_isGroup = !m_groupId.empty();
    initView();
    m_properties = JVDeviceProperty::propertiesOf(m_config);
    m_emptyView = JVTimerListEmptyView::make();
    CGRect frame = m_emptyView->frame();
    // Centres the view vertically: in a view 667 high, the 160-high placeholder starts at 253.5.
    // It is added after the table, so it lies in front of it.
    frame.origin.y = view()->bounds().size.height / 2 - frame.size.height / 2;
    m_emptyView->setFrame(frame);
    m_emptyView->setDelegate(weakFromThis<JVTimerListViewController>());
    m_emptyView->setHidden(true);
    view()->addSubview(m_emptyView);
}

void JVTimerListViewController::initView()
{
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8);
    view()->setBackgroundColor(background);
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("timer")) });
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The add button fills this strip, and the table's height gives up the same amount. In a view
    // 812 high with a notch the button runs from 746 to 812 and the table ends at 746.
    double bottom = JV_IsNotchScreen() ? 66 : 44;

    m_tableHeaderView = std::make_shared<UIView>();
    m_tableHeaderView->setFrame(CGRect::make(0, 0, JV_ScreenWidth(), 38));
    m_tableHeaderView->setBackgroundColor(UIColor::clearColor());
    auto hint = std::make_shared<UILabel>();
    hint->setFrame(CGRect::make(15, 8, JV_ScreenWidth() - 15, 30));
    hint->setText(jv_localized("timer_remind"));
    hint->setFont(UIFont::systemFontOfSize(14));
    hint->setTextColor(JVTheme::themedColor(&JVTheme::list_secondary_color, 0x999999));
    m_tableHeaderView->addSubview(hint);

    m_timerListView = std::make_shared<UITableView>(
        CGRect::make(0, top, bounds.size.width, bounds.size.height - top - bottom), UITableViewStyle::Plain);
    m_timerListView->setBackgroundColor(background);
    m_timerListView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_timerListView->setAccessibilityIdentifier("timer_list");
    m_timerListView->setTableHeaderView(m_tableHeaderView);
    // Must precede the first reload, since dequeuing by index path needs a registered class.
    m_timerListView->registerClass<TimerTableViewCell>(TimerTableViewCell::kIdentifier);
    // The table is owned by this controller and so gets only weak references back.
    m_timerListView->setDataSource(weakFromThis<JVTimerListViewController>());
    m_timerListView->setDelegate(weakFromThis<JVTimerListViewController>());
    view()->addSubview(m_timerListView);

    m_addTimerBtn = jv_buttonWithFont_textColor_backgroundColor_frame(UIFont::systemFontOfSize(15),
        JVTheme::themedColor(&JVTheme::list_primary_color, 0x22242C), UIColor::whiteColor(),
        CGRect::make(0, bounds.size.height - bottom, bounds.size.width, bottom));
    m_addTimerBtn->layer()->setCornerRadius(5);
    m_addTimerBtn->setClipsToBounds(true);
    m_addTimerBtn->setTitle(jv_localized("tv_add_clock_time"), UIControlStateNormal);
    m_addTimerBtn->setAccessibilityIdentifier("timer_add");
    std::weak_ptr<JVTimerListViewController> weak = weakFromThis<JVTimerListViewController>();
    m_addTimerBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->newTimerButtonTap();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_addTimerBtn);
}

void JVTimerListViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // Loading on each appearance, not once in viewDidLoad, is what brings in changes saved on the
    // detail screen after it is popped.
    loadData();
}

void JVTimerListViewController::loadData()
{
    showProgressView();
    std::weak_ptr<JVTimerListViewController> weak = weakFromThis<JVTimerListViewController>();
    // Numbers this load so that a late answer can be told apart. If load 1 answers after load 2
    // has begun, m_load is 2 and the old list, or its error, is dropped.
    const std::uint64_t load = ++m_load;
    auto success = [weak, load](const std::vector<JVTimer>& timers) {
        if (auto self = weak.lock()) {
            self->hideProgressView();
            if (self->m_load == load)
                self->showTimers(timers);
        }
    };
    // A failed load leaves the rows and the empty state as they were; only the message appears.
    auto failure = [weak, load](const NSError&) {
        if (auto self = weak.lock()) {
            self->hideProgressView();
            if (self->m_load == load)
                JXProgressUtils::showError(jv_localized("timer_data_load_failure"));
        }
    };
    if (m_isGroup)
        timerService()->timerGetGroupId(m_groupId, "", success, failure);
    else
        timerService()->timerGetGwId(m_gwId, m_devId, "", success, failure);
}

void JVTimerListViewController::showTimers(std::vector<JVTimer> timers)
{
    m_timers = std::move(timers);
    m_timerListView->reloadData();
    showEmptyState(m_timers.empty());
}

// The table's header and the bottom add button disappear with the last timer, leaving the
// placeholder's own button as the way to add one.
void JVTimerListViewController::showEmptyState(bool empty)
{
    if (empty)
        jv_showEmptyView(*view(), false);
    else
        jv_hideEmptyView(*view(), false);
    m_emptyView->setHidden(!empty);
    m_tableHeaderView->setHidden(empty);
    m_addTimerBtn->setHidden(empty);
}

std::string JVTimerListViewController::operationsText(const JVTimer& timer) const
{
    return JVTimerOperationsText(m_properties, timer.dps);
}

long JVTimerListViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    return long(m_timers.size());
}

std::shared_ptr<UITableViewCell> JVTimerListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<TimerTableViewCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(TimerTableViewCell::kIdentifier, path));
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= m_timers.size())
        return cell;
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setTimerIndex(path.row());
    cell->setDelegate(weakFromThis<JVTimerListViewController>());
    std::size_t row = std::size_t(path.row());
    // The flags say first row, another row follows, and last row. Of three timers, row 0 gets
    // true, true, false and row 2 gets false, false, true; a single timer is both first and last.
    // Deleting relies on this, as it reloads whenever a neighbour's flags would change.
    cell->setUp(m_timers[row], operationsText(m_timers[row]), row == 0, row + 1 < m_timers.size(),
        row + 1 == m_timers.size());
    return cell;
}

std::optional<double> JVTimerListViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path)
{
    if (path.row() < 0 || std::size_t(path.row()) >= m_timers.size())
        return 0.0;
    const auto& timer = m_timers[std::size_t(path.row())];
    // Measures the text built from the same operationsText the cell receives, plus 55 points for
    // the rest of the row: text 20 high gives a row of 75. A change to what the cell shows has to
    // be made here too.
    return TimerTableViewCell::heightWithString(TimerTableViewCell::appendixText(timer, operationsText(timer))) + 40 + 15;
}

void JVTimerListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, false);
    if (path.row() < 0 || std::size_t(path.row()) >= m_timers.size())
        return;
    // Passing a model makes the detail screen edit that timer; newTimerButtonTap passes none and
    // so starts a new one.
    openDetail(m_timers[std::size_t(path.row())].convertToNewModel());
}

void JVTimerListViewController::newTimerButtonTap()
{
    // Counts the timers last loaded into this list. At the limit an alert appears and no detail
    // screen is opened.
    if (m_timers.size() >= kTimerLimit) {
        JVAlertView::showSimpleAlertViewWithTitle("", jv_localized("timer_add_out_limited"), JVAlertViewStyle::Alert,
            jv_localized("cancel_tip"));
        return;
    }
    openDetail(std::nullopt);
}

void JVTimerListViewController::openDetail(const std::optional<JVTimerModel>& timer)
{
    auto detail = JVTimerDetailViewController::initWithGroupId(m_groupId, m_gwId, m_devId, m_properties, timer);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

// Takes the new state as given before the service confirms it, so a cell redrawn meanwhile shows
// what the user chose. Only a failure needs more work: it restores the opposite state in both the
// switch and the list.
void JVTimerListViewController::timerOnOffAt(TimerTableViewCell& cell, std::int64_t timerId, bool onOff)
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < m_timers.size(); ++i)
        if (m_timers[i].timerId == timerId) {
            m_timers[i].status = onOff;
            changed.push_back(i);
        }
    // Answers may come back out of order: only the latest flip's failure turns it back.
    std::uint64_t flip = ++m_flips[timerId];
    // The cell is held weakly too, since the table may release it before the answer comes.
    std::weak_ptr<JVTimerListViewController> weak = weakFromThis<JVTimerListViewController>();
    std::weak_ptr<TimerTableViewCell> weakCell = cell.weakFromThis<TimerTableViewCell>();
    timerService()->timerStatus(timerId, onOff, [] {},
        [weak, weakCell, timerId, onOff, flip](const NSError&) {
            auto self = weak.lock();
            // The count is kept per timer, so flipping one timer does not cancel the turning back
            // of another. On then off gives flips 1 and 2: a failure of 1 is ignored, a failure of
            // 2 sets the timer back to on. With the controller gone there is no count to compare,
            // and the error is still shown.
            if (self && self->m_flips[timerId] != flip)
                return;
            if (auto c = weakCell.lock()) {
                c->timerSwitch()->setOn(!onOff);
                c->updateTextStatus();
            }
            if (self)
                for (auto& timer : self->m_timers)
                    if (timer.timerId == timerId)
                        timer.status = !onOff;
            JXProgressUtils::showError(jv_localized(onOff ? "timer_open_failure" : "timer_close_failure"));
        });
}

// The row stays in place until the service confirms the removal, so a failure has no timer to put
// back.
void JVTimerListViewController::tableView_commitEditingStyle_forRowAtIndexPath(UITableView& table,
    UITableViewCellEditingStyle style, const NSIndexPath& path)
{
    if (style != UITableViewCellEditingStyle::Delete || path.row() < 0 || std::size_t(path.row()) >= m_timers.size())
        return;
    showProgressView();
    // The id is copied now because the index path may point to another timer by the time the
    // answer arrives.
    std::int64_t timerId = m_timers[std::size_t(path.row())].timerId;
    std::weak_ptr<JVTimerListViewController> weak = weakFromThis<JVTimerListViewController>();
    timerService()->timerRemove(timerId,
        [weak, timerId] {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            // By id: a reload may have moved the row while the call ran.
            auto at = std::find_if(self->m_timers.begin(), self->m_timers.end(),
                [&](const JVTimer& t) { return t.timerId == timerId; });
            // A load that finished in between has already dropped the timer, so there is nothing
            // to erase and the table is just redrawn.
            if (at == self->m_timers.end()) {
                self->m_timerListView->reloadData();
                return;
            }
            std::size_t row = std::size_t(at - self->m_timers.begin());
            // Removing the first or last row makes a neighbour the new first or last, so its cell
            // must be set up again. Removing row 1 of three changes neither end, and a fade is
            // enough. The check has to come before the erase, while row and size still describe
            // the old list.
            bool edge = row == 0 || row + 1 == self->m_timers.size();
            // Must come before the table is told: UITableView expects its data source to report
            // the reduced row count when rows are deleted.
            self->m_timers.erase(at);
            if (edge)
                self->m_timerListView->reloadData();
            else
                self->m_timerListView->deleteRowsAtIndexPaths_withRowAnimation({ NSIndexPath::indexPathForRow_inSection(long(row), 0) },
                    UITableViewRowAnimation::Fade);
            if (self->m_timers.empty()) {
                jv_showEmptyView(*self->view(), false);
                // Asks the service again once the list looks empty; showTimers then sets the
                // placeholder, header and add button from the answer.
                self->loadData();
            } else {
                jv_hideEmptyView(*self->view(), false);
            }
        },
        [weak](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            // m_timers was not touched, so this redraws the row that was to be deleted.
            self->m_timerListView->reloadData();
            self->hideProgressView();
            JXProgressUtils::showError(jv_localized("timer_delete_failure"));
        });
    (void)table;
}
