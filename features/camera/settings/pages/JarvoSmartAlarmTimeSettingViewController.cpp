/*
 * Lets the user choose between all-day and scheduled alarms and edit the scheduled period in a
 * picker shown as the table's footer. The mode and the period are two separate points with
 * separate writes: a row tap sends the mode at once, while the bar's Save item sends only the
 * period. The table's selected row tells Save which case applies. The stored values are read again
 * from the manager whenever they are needed, so the manager must be set before the view loads.
 */
#include "features/camera/settings/pages/JarvoSmartAlarmTimeSettingViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/detect/JarvoSmartCameraDetectPeriod.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartCameraTimePeriodPicker.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JarvoSmartAlarmTimeSettingViewController);

namespace {
using SchedulePage = JarvoSmartAlarmTimeSettingViewController;
using SchedulePeriod = JarvoSmartCameraDetectPeriod;
} // namespace

void SchedulePage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    auto save = JVNavigationBarItem::itemWithTitle(jv_rightNaviItemTitle());
    // The settings bar's ink, not the app's: legible on the dark bar.
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    save->setNormalTintColor(config->textColor());
    save->setTitleFont(config->naviItemFont());
    save->setTargetAction(weakFromThis<SchedulePage>().lock(), &SchedulePage::jv_naviRightItemAction);
    setJv_topBarRightItems(*this, { save });
    // The rows must exist before updateSelectedRow can select one of them.
    initData();
    updateSelectedRow();
}

std::string SchedulePage::jv_naviTitle() const { return jv_localized("ipc_motion_settings"); }

std::string SchedulePage::jv_rightNaviItemTitle() const { return jv_localized("save"); }

void SchedulePage::initData()
{
    std::vector<RowPtr> rows;
    // The order is fixed: row 0 is all day and row 1 the schedule, and the selection, tap and Save
    // code rely on these numbers.
    for (const char* key : { "ipc_motion_mode_allday", "ipc_motion_mode_schedule" }) {
        auto row = JarvoSmartCameraSettingRowModel::selectionModelWithLeftText(jv_localized(key));
        row->setAction(JarvoSmartCameraSettingRowModel::weakAction(weakFromThis<SchedulePage>().lock(), &SchedulePage::selectionAction));
        rows.push_back(row);
    }
    setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, rows) });
    tableView()->reloadData();
}

std::shared_ptr<JarvoSmartCameraTimePeriodPicker> SchedulePage::timePickerView()
{
    // Made on first use and then kept, so showing the footer again reuses the same picker.
    if (!m_picker) {
        m_picker = JarvoSmartCameraTimePeriodPicker::make(CGRect::make(0, 0, JV_ScreenWidth(), JarvoSmartCameraTimePeriodPicker::kHeight));
        m_picker->setBackgroundColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->contentColor());
    }
    return m_picker;
}

void SchedulePage::updateSelectedRow()
{
    bool schedule = jv_bool(dpManager()->valueForDP(kScheduleSwitchDp));
    if (schedule)
        showTimePicker();
    // Selecting from code does not count as a tap in UIKit, so this does not start a write through
    // selectionAction.
    tableView()->selectRowAtIndexPath_animated_scrollPosition(NSIndexPath(0, schedule ? 1 : 0), true,
        UITableViewScrollPosition::None);
}

void SchedulePage::selectionAction(JarvoSmartCameraSettingRowModel& row)
{
    // The row is found by identity, not by text. A row that is not in the first section leaves -1
    // and is ignored.
    long index = -1;
    for (std::size_t i = 0; i < datas()[0]->rowModels.size(); ++i)
        if (datas()[0]->rowModels[i].get() == &row)
            index = long(i);
    if (index < 0)
        return;
    // The footer changes at once, before the camera has answered the write.
    if (index == 1)
        showTimePicker();
    else
        tableView()->setTableFooterView(nullptr);
    bool wanted = index == 1;
    // Tapping the mode that is already stored sends nothing.
    if (wanted == jv_bool(dpManager()->valueForDP(kScheduleSwitchDp)))
        return;
    // Success needs no step, as the row is already selected. On failure the selection is set again
    // from the stored mode.
    JarvoSmartCameraPageWrite::write<SchedulePage>(*this, Value(wanted), kScheduleSwitchDp, nullptr,
        [](SchedulePage& self, const NSError&) { self.updateSelectedRow(); });
}

// Loads the stored period into the picker on each call, replacing times that were chosen but not
// saved. A stored text that cannot be split, such as a missing one, gives the all-day limits.
void SchedulePage::showTimePicker()
{
    tableView()->setTableFooterView(timePickerView());
    auto parts = SchedulePeriod::split(jv_string(dpManager()->valueForDP(kPeriodDp)).value_or(""));
    if (parts)
        timePickerView()->setBeginTime_endTime(parts->first, parts->second);
    else
        timePickerView()->setBeginTime_endTime(SchedulePeriod::kAllDayBegin, SchedulePeriod::kAllDayEnd);
}

bool SchedulePage::checkTime_stopTime(const std::string& begin, const std::string& end)
{
    switch (SchedulePeriod::check(begin, end)) {
    case SchedulePeriod::Check::Ok:
        return true;
    case SchedulePeriod::Check::NoData:
        jv_showToast(jv_localized("ipc_motion_time_no_data"));
        return false;
    case SchedulePeriod::Check::OrderWrong:
        jv_showToast(jv_localized("ipc_motion_time_order_wrong"));
        return false;
    }
    // Reached only by a value outside the three cases, which is refused without a message.
    return false;
}

void SchedulePage::pop()
{
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void SchedulePage::jv_naviRightItemAction(JVNavigationBarItem&)
{
    auto selected = tableView()->indexPathForSelectedRow();
    // With all day selected, or no row at all, there is no period to save, and the mode was
    // already sent by the tap.
    if (!selected || selected->row() != 1) {
        pop();
        return;
    }
    auto picker = timePickerView();
    if (!checkTime_stopTime(picker->beginTime(), picker->endTime()))
        return;
    std::string text = SchedulePeriod::join(picker->beginTime(), picker->endTime());
    // An unchanged period closes the page without a write.
    if (text == jv_string(dpManager()->valueForDP(kPeriodDp)).value_or("")) {
        pop();
        return;
    }
    // The page closes from the success callback, so it is still open while the write is pending.
    JarvoSmartCameraPageWrite::write<SchedulePage>(*this, Value(text), kPeriodDp, [](SchedulePage& self, const Value&) { self.pop(); });
}
