#include "features/camera/classicsettings/JVMoveAlarmViewController.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

JV_REGISTER_CLASS(JVMoveAlarmViewController);

using AlarmPage = JVMoveAlarmViewController;

namespace {
// The last schema entry of the point, as the camera's product names it.
std::optional<std::vector<std::string>> rangeOf(const std::shared_ptr<JarvoSmartDeviceModel>& model, const char* dp)
{
    if (!model)
        return std::nullopt;
    std::optional<std::vector<std::string>> range;
    for (const auto& entry : model->schemaArray())
        if (entry.dpId == dp)
            range = entry.property.range;
    return range;
}

bool splitsInTwo(const std::string& schedule)
{
    auto bar = schedule.find('|');
    return bar != std::string::npos && schedule.find('|', bar + 1) == std::string::npos;
}
} // namespace

AlarmPage::JVMoveAlarmViewController()
{
    addAction("alarmAction", [this](const Value&) {
        writePoint(JVClassicMotionDetectDP, Value(!m_enabled),
            [this](const Value& reported) {
                m_enabled = jv_bool(reported);
                initData();
            },
            [this](const NSError&) { initData(); });
    });
    addAction("enableFullTime", [this](const Value&) { writeSchedule(false); });
    addAction<AlarmPage>("setTime", &AlarmPage::setTime);
    addAction("alarmSensitivityAction:", [this](const Value& value) {
        writePoint(JVClassicMotionSensitivityDP, value,
            [this](const Value& reported) {
                m_sensitivity = jv_string(reported).value_or("");
                initData();
            },
            [this](const NSError&) { initData(); });
    });
    addAction("alarmIntervalAction:", [this](const Value& value) {
        writePoint(JVClassicAlarmIntervalDP, value,
            [this](const Value& reported) {
                m_interval = jv_string(reported).value_or("");
                initData();
            },
            [this](const NSError&) { initData(); });
    });
}

void AlarmPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_motion_settings");
    table()->registerClass<PPSSettingCell>("PPSSettingCell");
    auto dp = dpManager();
    m_enabled = jv_bool(dp->valueForDP(JVClassicMotionDetectDP));
    m_timer = jv_bool(dp->valueForDP(JVClassicScheduleSwitchDP));
    Value schedule = dp->valueForDP(JVClassicMotionScheduleDP);
    m_hasSchedule = !schedule.isNil();
    m_schedule = jv_string(schedule).value_or("");
    m_sensitivity = jv_string(dp->valueForDP(JVClassicMotionSensitivityDP)).value_or("");
    m_interval = jv_string(dp->valueForDP(JVClassicAlarmIntervalDP)).value_or("");
    initData();
}

void AlarmPage::initData()
{
    Sections sections { { Value::dict({ { "title", jv_localized("ipc_motion_switch") }, { "action", "alarmAction" },
        { "switch", m_enabled } }) } };
    std::vector<std::string> titles { "" };
    if (m_enabled) {
        if (dpManager()->isSupportDP(JVClassicScheduleSwitchDP)) {
            sections.push_back({ Value::dict({ { "title", jv_localized("ipc_motion_mode_allday") }, { "action", "enableFullTime" },
                                     { "isSelect", !m_timer } }),
                Value::dict({ { "title", jv_localized("ipc_motion_mode_schedule") },
                    { "subTitle", JVClassicSettingTexts::scheduleText(m_schedule, JV_Is24HourClock()) }, { "action", "setTime" },
                    { "isSelect", m_timer } }) });
            titles.push_back(jv_localized("ipc_motion_mode_select"));
        }
        auto model = deviceModel();
        if (auto range = rangeOf(model, JVClassicMotionSensitivityDP)) {
            std::vector<Value> rows;
            for (const auto& v : *range)
                rows.push_back(Value::dict({ { "title", jv_localized(JVClassicSettingTexts::getAlarmSensitivtyName(v)) },
                    { "action", "alarmSensitivityAction:" }, { "params", v }, { "isSelect", v == m_sensitivity } }));
            sections.push_back(rows);
            titles.push_back(jv_localized("ipc_motion_sensitivity_select"));
        }
        if (auto range = rangeOf(model, JVClassicAlarmIntervalDP)) {
            std::vector<Value> rows;
            for (const auto& v : *range)
                rows.push_back(Value::dict({ { "title", v + jv_localized("ipc_motion_time_unit_mins") },
                    { "action", "alarmIntervalAction:" }, { "params", v }, { "isSelect", v == m_interval } }));
            sections.push_back(rows);
            titles.push_back(jv_localized("ipc_motion_time_interval"));
        }
    }
    setSections(std::move(sections), std::move(titles));
}

AlarmPage::CellKind AlarmPage::cellKindAt(const NSIndexPath& indexPath, const Value&) const
{
    if (indexPath.section() == 0)
        return CellKind::Setting;
    // The schedule's check boxes only while detection follows the schedule.
    if (indexPath.section() == 1 && m_timer)
        return CellKind::Custom;
    return CellKind::Select;
}

std::shared_ptr<UITableViewCell> AlarmPage::customCellAt(UITableView& table, const NSIndexPath& indexPath, const Value&)
{
    return tableView_ppsSettingCellForRowAtIndexPath(table, indexPath);
}

std::shared_ptr<UITableViewCell> AlarmPage::tableView_ppsSettingCellForRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    const Value& item = itemAt(indexPath);
    auto cell = std::dynamic_pointer_cast<PPSSettingCell>(table.dequeueReusableCellWithIdentifier_forIndexPath("PPSSettingCell", indexPath));
    if (!cell)
        return std::make_shared<UITableViewCell>();
    cell->setImage_Title_subTitle_showArrow_indexPath(
        ipc_setting_imageNamed(item["isSelect"].boolValue() ? "jv_camera_alarm_checked" : "jv_camera_alarm_unchecked"),
        item["title"].stringValue(), item["subTitle"].stringValue(), indexPath.row() == 1, indexPath);
    cell->setSwitchChanged(nullptr, false);
    cell->setDelegate(std::dynamic_pointer_cast<PPSSettingCellDelegate>(shared_from_this()));
    return cell;
}

void AlarmPage::setTime(const Value&)
{
    auto page = std::make_shared<JVSetAlarmTimeViewController>();
    page->setDelegate(std::dynamic_pointer_cast<JVSetAlarmTimeViewControllerDelegate>(shared_from_this()));
    if (splitsInTwo(m_schedule)) {
        auto bar = m_schedule.find('|');
        page->setTimeList({ m_schedule.substr(0, bar), m_schedule.substr(bar + 1) });
    }
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void AlarmPage::writeSchedule(bool within)
{
    writePoint(JVClassicScheduleSwitchDP, Value(within),
        [this](const Value& reported) {
            m_timer = jv_bool(reported);
            initData();
        },
        [this](const NSError&) { initData(); });
}

void AlarmPage::didSelectTime(JVSetAlarmTimeViewController&, const std::string& start, const std::string& stop)
{
    bool before = m_timer;
    std::string schedule = start + "|" + stop;
    writePoint(JVClassicScheduleSwitchDP, Value(true),
        [this, before, schedule](const Value& reported) {
            m_timer = jv_bool(reported);
            writePoint(JVClassicMotionScheduleDP, Value(schedule),
                [this](const Value& kept) {
                    m_schedule = jv_string(kept).value_or("");
                    if (auto nav = navigationController())
                        nav->popViewControllerAnimated(true);
                    initData();
                },
                [this, before](const NSError&) {
                    // The camera must not follow a schedule it did not take: the
                    // switch goes back to what it was, and the page follows the camera.
                    if (before == m_timer) {
                        initData();
                        return;
                    }
                    dpManager()->setValue_forDP(Value(before), JVClassicScheduleSwitchDP,
                        [weak = weakFromThis<AlarmPage>()](const Value& back) {
                            if (auto self = weak.lock()) {
                                self->m_timer = jv_bool(back);
                                self->initData();
                            }
                        },
                        [weak = weakFromThis<AlarmPage>()](const NSError&) {
                            if (auto self = weak.lock())
                                self->initData();
                        });
                });
        },
        [this](const NSError&) {
            if (auto nav = navigationController())
                nav->popViewControllerAnimated(true);
            initData();
        });
}

void AlarmPage::didSelectIconImageView(const NSIndexPath& indexPath)
{
    if (indexPath.section() == 1 && indexPath.row() == 1) {
        if (m_hasSchedule)
            writeSchedule(true);
        else
            setTime(Value());
        return;
    }
    Value item = itemAt(indexPath);
    runAction(item);
}
