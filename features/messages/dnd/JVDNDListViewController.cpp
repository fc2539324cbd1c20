/*
 * Shows the stored periods in a table whose rows are rebuilt from three pieces of state:
 * m_periods, m_failed and m_dndOpen. Each appearance starts two independent requests, one for the
 * master switch and one for the periods, and each answer stores its part and calls reloadRows.
 * Deleting a row and flipping the switch also change that state and then rebuild. Editing happens
 * on a pushed JVDNDEditorViewController, and coming back triggers the next read. Answers reach the
 * page through weak pointers, so a request does not keep it alive.
 */
#include "features/messages/dnd/JVDNDListViewController.h"

#include "features/messages/center/JVMessageRowCell.h"
#include "features/messages/center/JVMessageSettingSwitchCell.h"
#include "features/messages/dnd/JVDNDEditorModel.h"
#include "features/messages/dnd/JVDNDEditorViewController.h"
#include "features/messages/dnd/JVDNDService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVDNDListViewController);

namespace {

// Puts the number into the first "%@" of the localized text: with a text such as "%@ devices" and
// a count of 3, the result is "3 devices". A translation without the placeholder is returned
// unchanged.
std::string deviceCount(std::size_t count)
{
    std::string text = jv_localized("dnd_device_count");
    if (auto at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

} // namespace

JVDNDListViewController::JVDNDListViewController()
{
    setHidesBottomBarWhenPushed(true);
}

void JVDNDListViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("dnd_periods")) });
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_list");
    m_table->jv_config_bundle([](JVTableViewMaker& m) {
        m.cls("period", JVMessageRowCell::kClassName).cls("note", JVSHTitleTableViewCell::kClassName)
            .cls("switch", JVMessageSettingSwitchCell::kClassName);
    }, "JVMessageCenterModule");
    // No rows are built yet; they appear with the first answer to the requests that viewWillAppear
    // starts.
    view()->addSubview(m_table);
}

// Runs again when an editor above is popped, which is how a saved or deleted period reaches this
// list: openEditor sets no change block on the editor.
void JVDNDListViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    loadSwitch();
    loadPeriods();
}

// Until the first answer m_dndOpen is empty and reloadRows leaves the switch out. A failed read
// shows its error and keeps the last known value.
void JVDNDListViewController::loadSwitch()
{
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    JVDNDService::getDeviceDNDSettingSuccess(
        [weak](bool open) {
            if (auto self = weak.lock()) {
                self->m_dndOpen = open;
                self->reloadRows();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

// Shows the new state at once and takes it back if the request fails, so the switch does not wait
// for the network.
void JVDNDListViewController::setDNDOpen(bool open)
{
    // An unknown state cannot be changed, and setting the value already held sends nothing.
    // Passing this check also means the old value was the opposite of open, which the failure
    // block below relies on.
    if (!m_dndOpen || *m_dndOpen == open)
        return;
    m_dndOpen = open;
    reloadRows();
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    JVDNDService::setDeviceDNDSetting(open, [] { },
        [weak, open](const NSError& error) {
            if (auto self = weak.lock()) {
                // Restores the earlier value without having stored it: a failed change to true
                // goes back to false, and the other way round.
                self->m_dndOpen = !open;
                self->reloadRows();
            }
            JXProgressUtils::showError(error);
        });
}

void JVDNDListViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    double top = JV_NaviBarHeight();
    // The table fills the space under the navigation bar; the clamp avoids a negative height while
    // the view is smaller than the bar.
    m_table->setFrame({ 0, top, bounds.size.width, std::max(0.0, bounds.size.height - top) });
}

void JVDNDListViewController::loadPeriods()
{
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    // Only the latest read counts: an older answer arriving late would show
    // the list as it was before a save.
    const std::uint64_t load = ++m_loads;
    // Both blocks compare their own number with m_loads. If read 1 is still running when read 2
    // starts, m_loads is 2, and the answer to read 1 is dropped, its error included.
    JVDNDService::getDNDListSuccess(
        [weak, load](std::vector<JVDNDTimerModel> periods) {
            if (auto self = weak.lock(); self && load == self->m_loads) {
                self->m_failed = false;
                self->m_periods = std::move(periods);
                self->reloadRows();
            }
        },
        [weak, load](const NSError& error) {
            if (auto self = weak.lock(); self && load == self->m_loads) {
                self->m_failed = true;
                // The old list is cleared as well, because reloadRows offers the retry row only
                // when m_periods is empty of a value; periods from an earlier read would otherwise
                // stay on screen as if current.
                self->m_periods.reset();
                self->reloadRows();
                JXProgressUtils::showError(error);
            }
        });
}

// Picks one of four pictures: a bare section while the first read runs, a retry row after a failed
// one, a note when there are no periods, or the periods themselves. The last two also get the row
// that adds a period.
void JVDNDListViewController::reloadRows()
{
    // An answer may come before the page is first shown (under an editor).
    if (!m_table)
        return;
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        m.section("periods").headerHeight(16);
        if (!m_periods) {
            if (m_failed)
                m.cell("note").height(56).rawModel(jv_localized("message_load_again")).selectBlock([weak](const auto&) {
                    if (auto self = weak.lock())
                        self->loadPeriods();
                });
            // Ends the description here, so neither periods nor the add row are offered while the
            // list is unknown. The dereferences of m_periods below depend on it.
            return;
        }
        if (m_periods->empty())
            m.cell("note").height(56).rawModel(jv_localized("dnd_no_periods"));
        else if (m_dndOpen) {
            // The switch needs both a known state and at least one period; with an empty list the
            // note takes its place.
            std::weak_ptr<JVDNDListViewController> weakSwitch = weak;
            m.cell("switch").height(56).accessibilityIdentifier("dnd_master_switch").rawModel(JVMessageSettingSwitchCell::Row {
                jv_localized("message_push_nodisturb"), *m_dndOpen, true, [weakSwitch](bool on) {
                    if (auto self = weakSwitch.lock())
                        self->setDNDOpen(on);
                } });
            m.section("list").headerHeight(16);
        }
        for (const auto& period : *m_periods) {
            JVMessageRowCell::Row row { JVDNDEditorModel::rangeText(period.startTime, period.endTime),
                JVDNDEditorModel::repeatText(period.loops), deviceCount(period.devIds.size()), false, false, false };
            // Copied out of the loop variable, because the delete block runs long after the loop
            // has ended. The select block likewise captures the whole period by value.
            const std::int64_t timerId = period.timerId;
            m.cell("period").height(72).accessibilityIdentifier("dialog_switch_list_item").rawModel(row)
                .isEditable(true).canDeteleNotEdit(true).editStyle(2 /* the builder's delete */)
                .deleteTitle(jv_localized("operation_delete"))
                .deleteBlock([weak, timerId](const auto&) {
                    if (auto self = weak.lock())
                        self->removePeriod(timerId);
                })
                .selectBlock([weak, period](const auto&) {
                    if (auto self = weak.lock())
                        self->openEditor(period);
                });
        }
        m.section("add").headerHeight(16);
        m.cell("note").height(56).accessibilityIdentifier("dnd_add_row").rawModel(jv_localized("message_dnd_add"))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->openEditor(std::nullopt);
            });
    });
}

// Takes the row out only after the service has accepted the removal; a failure leaves the list as
// it was. The progress view is hidden on both paths as long as the page still exists.
void JVDNDListViewController::removePeriod(std::int64_t timerId)
{
    showProgressView();
    std::weak_ptr<JVDNDListViewController> weak = weakFromThis<JVDNDListViewController>();
    JVDNDService::removeDNDWithTimerId(timerId,
        [weak, timerId] {
            auto self = weak.lock();
            if (!self)
                return;
            self->hideProgressView();
            // A failed read may have cleared the list while the removal was running. Matching by
            // id, and not by a remembered row index, stays correct if a newer read has changed the
            // order.
            if (self->m_periods)
                std::erase_if(*self->m_periods, [&](const JVDNDTimerModel& p) { return p.timerId == timerId; });
            self->reloadRows();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->hideProgressView();
            JXProgressUtils::showError(error);
        });
}

// nullopt opens a blank new period, and a value opens a copy of that period for editing. Without a
// navigation controller the editor is simply released and nothing opens.
void JVDNDListViewController::openEditor(const std::optional<JVDNDTimerModel>& period)
{
    auto editor = std::make_shared<JVDNDEditorViewController>(
        period ? JVDNDEditorModel::editing(*period) : JVDNDEditorModel::newPeriod());
    if (auto nav = navigationController())
        nav->pushViewController(editor, true);
}
