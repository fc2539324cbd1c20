#include "features/camera/settings/pages/JarvoSmartCameraDetectSettingViewController.h"

#include "features/camera/settings/JarvoSmartCameraLocalizable.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/pages/JVCameraMotionAreaSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartAlarmTimeSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartCameraDPArrowRow.h"
#include "features/camera/settings/pages/JarvoSmartCameraOptionPicker.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JV_REGISTER_CLASS(JarvoSmartCameraDetectSettingViewController);

namespace {
using DetectRow = JarvoSmartCameraSettingRowModel;
using DetectPage = JarvoSmartCameraDetectSettingViewController;

constexpr const char* kMotion = JarvoSmartCameraMotionDetectDPName;
constexpr const char* kMotionSensitivity = JarvoSmartCameraMotionSensitivityDPName;
constexpr const char* kAreaSwitch = JarvoSmartCameraMotionAreaSwitchDPName;
constexpr const char* kArea = JarvoSmartCameraMotionAreaDPName;
constexpr const char* kHumanoid = JarvoSmartCameraHumanoidFilterDPName;
constexpr const char* kTracking = JarvoSmartCameraMotionTrackingDPName;
constexpr const char* kPet = JarvoSmartCameraPetDetectDPName;
constexpr const char* kOutline = JarvoSmartCameraOutlineDPName;
constexpr const char* kSound = JarvoSmartCameraDecibelDetectDPName;
constexpr const char* kSoundSensitivity = JarvoSmartCameraDecibelSensitivityDPName;
constexpr const char* kCry = JarvoSmartCameraCryDetectDPName;
constexpr const char* kSchedule = JarvoSmartCameraDetectTimeSwitchDPName;
constexpr const char* kInterval = JarvoSmartCameraAlarmIntervalDPName;
constexpr const char* kSiren = JarvoSmartCameraAutoSirenDPName;

std::shared_ptr<JarvoSmartCameraSettingDelegate> detectSettingsDelegate()
{
    return JarvoSmartCameraSettingManager::sharedManager()->delegate();
}

JarvoSmartCameraSettingSectionModel::SectionPtr detectSectionOf(const char* header, std::vector<DetectRow::RowPtr> rows)
{
    if (rows.empty())
        return nullptr;
    return JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(jv_localized(header), std::move(rows));
}
} // namespace

void DetectPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_naviTitle());
    initData();
}

std::string DetectPage::jv_naviTitle() const { return jv_localized("ipc_alarm_detected_feature_list"); }

bool DetectPage::present(const char* dp) { return dpManager()->isSupportDP(dp); }

bool DetectPage::on(const char* dp) { return jv_bool(dpManager()->valueForDP(dp)); }

DetectRow::RowPtr DetectPage::switchRowWithDp(const char* dp, const char* text)
{
    auto row = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized(text), on(dp));
    row->dpName = dp;
    row->setAction(DetectRow::weakAction(weakFromThis<DetectPage>().lock(), &DetectPage::switchAction));
    return row;
}

DetectRow::RowPtr DetectPage::selectionRowWithDp(const char* dp, const char* text)
{
    auto value = jv_string(dpManager()->valueForDP(dp)).value_or("");
    auto row = JarvoSmartCameraDPArrowRow(jv_localized(text), JarvoSmartCameraLocalizable::textForEnumDp(dp, value), dp);
    row->setAction(DetectRow::weakAction(weakFromThis<DetectPage>().lock(), &DetectPage::selectionAction));
    return row;
}

JarvoSmartCameraSettingSectionModel::SectionPtr DetectPage::moveDetectSection()
{
    auto self = weakFromThis<DetectPage>().lock();
    bool motionOn = !present(kMotion) || on(kMotion);
    std::vector<DetectRow::RowPtr> rows;
    if (present(kMotion))
        rows.push_back(switchRowWithDp(kMotion, "ipc_motion_switch"));
    if (motionOn && present(kMotionSensitivity))
        rows.push_back(selectionRowWithDp(kMotionSensitivity, "ipc_motion_sensitivity_settings"));
    if (motionOn && present(kAreaSwitch))
        rows.push_back(switchRowWithDp(kAreaSwitch, "ipc_monitor_designated_screen_switch"));
    if (motionOn && on(kAreaSwitch)) {
        auto area = DetectRow::arrowModelWithLeftText_rightText(jv_localized("ipc_monitor_designated_screen_settings"),
            jv_localized("ipc_monitor_designated_screen_update_txt"));
        area->setAction(DetectRow::weakAction(self, &DetectPage::motionAreaAction));
        rows.push_back(area);
    }
    if (motionOn && present(kHumanoid))
        rows.push_back(switchRowWithDp(kHumanoid, "ipc_humanoid_filter_settings"));
    if (present(kTracking))
        rows.push_back(switchRowWithDp(kTracking, "ipc_motion_tracking_settings"));
    if (motionOn && present(kPet))
        rows.push_back(switchRowWithDp(kPet, "ipc_settings_pet_detection"));
    if (present(kOutline)) {
        // The stored preference, not the point, says whether outlines show.
        auto outline = JarvoSmartCameraSwitchRowModel::switchModelWithLeftText_switchOn(jv_localized("ipc_settings_object_outline"),
            JarvoSmartCameraService::sharedService().stateOutLineOfMode(devId()));
        outline->dpName = kOutline;
        outline->setAction(DetectRow::weakAction(self, &DetectPage::outlineAction));
        rows.push_back(outline);
    }
    return detectSectionOf("ipc_alarm_type_motion_detected_txt", std::move(rows));
}

JarvoSmartCameraSettingSectionModel::SectionPtr DetectPage::soundDetectSection()
{
    bool soundOn = !present(kSound) || on(kSound);
    std::vector<DetectRow::RowPtr> rows;
    if (present(kSound))
        rows.push_back(switchRowWithDp(kSound, "ipc_sound_detected_switch_settings"));
    if (soundOn && present(kSoundSensitivity))
        rows.push_back(selectionRowWithDp(kSoundSensitivity, "ipc_sound_sensitivity_settings"));
    if (soundOn && present(kCry))
        rows.push_back(switchRowWithDp(kCry, "ipc_cry_sound_detected_switch_settings"));
    return detectSectionOf("ipc_sound_detected_switch_settings", std::move(rows));
}

JarvoSmartCameraSettingSectionModel::SectionPtr DetectPage::timerSection()
{
    std::vector<DetectRow::RowPtr> rows;
    if (present(kMotion) || present(kSound) || present(kSchedule)) {
        auto timer = DetectRow::arrowModelWithLeftText_rightText(jv_localized("ipc_alarm_timer_settings"), std::nullopt);
        timer->setAction(DetectRow::weakAction(weakFromThis<DetectPage>().lock(), &DetectPage::timerSettingAction));
        rows.push_back(timer);
    }
    if (present(kInterval))
        rows.push_back(selectionRowWithDp(kInterval, "ipc_settings_alarm_interval"));
    return detectSectionOf("ipc_alarm_timer_settings_txt", std::move(rows));
}

JarvoSmartCameraSettingSectionModel::SectionPtr DetectPage::autoSection()
{
    std::vector<DetectRow::RowPtr> rows;
    if (present(kSiren))
        rows.push_back(switchRowWithDp(kSiren, "ipc_settings_trigger_siren"));
    return detectSectionOf("ipc_settings_auto", std::move(rows));
}

void DetectPage::initData()
{
    std::vector<SectionPtr> sections;
    for (auto s : { moveDetectSection(), soundDetectSection() })
        if (s)
            sections.push_back(s);
    // Without motion or sound detection the schedule means nothing.
    if (sections.empty())
        return;
    for (auto s : { timerSection(), autoSection() })
        if (s)
            sections.push_back(s);
    setDatas(std::move(sections));
    if (tableView())
        tableView()->reloadData();
}

void DetectPage::switchAction(JarvoSmartCameraSettingRowModel& row)
{
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    if (!toggle)
        return;
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    std::string dp = toggle->dpName;
    JarvoSmartCameraPageWrite::write<DetectPage>(*this, Value(!toggle->switchOn), dp,
        [weakRow, dp](DetectPage& self, const Value& reported) {
            bool now = jv_bool(reported);
            if (auto r = weakRow.lock())
                r->switchOn = now;
            if (dp == kAreaSwitch)
                self.onMotionAreaSwtichChanged(now);
            else if (dp == kMotion || dp == kSound)
                self.initData();
        },
        [](DetectPage& self, const NSError&) {
            // The row still holds its old state: reloading puts the switch back.
            if (self.tableView())
                self.tableView()->reloadData();
        });
}

void DetectPage::onMotionAreaSwtichChanged(bool on)
{
    if (on && jv_string(dpManager()->valueForDP(kArea)).value_or("").empty())
        motionAreaAction();
    initData();
}

std::optional<std::string> DetectPage::titleForDp(const std::string& dp)
{
    if (dp == kMotionSensitivity)
        return jv_localized("ipc_motion_sensitivity_settings");
    if (dp == kSoundSensitivity)
        return jv_localized("ipc_sound_sensitivity_settings");
    if (dp == kInterval)
        return jv_localized("ipc_settings_alarm_interval");
    return std::nullopt;
}

void DetectPage::selectionAction(JarvoSmartCameraSettingRowModel& row)
{
    auto dpRow = std::dynamic_pointer_cast<JarvoSmartCameraDPRowModel>(row.shared_from_this());
    if (!dpRow)
        return;
    std::string dp = dpRow->dpName;
    auto object = device();
    auto range = JarvoSmartCameraSchemaLookup::rangeForEnumDpName(object ? object->deviceModel() : nullptr, dp)
                     .value_or(std::vector<std::string> {});
    std::vector<std::string> texts;
    for (const auto& v : range)
        texts.push_back(JarvoSmartCameraLocalizable::textForEnumDp(dp, v).value_or(v));
    std::weak_ptr<JarvoSmartCameraDPRowModel> weakRow = dpRow;
    JarvoSmartCameraOptionPicker::push<DetectPage>(*this, { titleForDp(dp).value_or(""), range, texts, dp },
        [weakRow, dp](DetectPage&, const Value& reported) {
            if (auto r = weakRow.lock())
                r->setRightText(JarvoSmartCameraLocalizable::textForEnumDp(dp, jv_string(reported).value_or("")));
        });
}

void DetectPage::motionAreaAction()
{
    auto d = detectSettingsDelegate();
    auto object = device();
    if (!d || !object || !d->respondsTo(JarvoSmartCameraSettingOperation::Screenshot))
        return;
    auto picture = d->screenshotForDevice(object->deviceModel());
    if (!picture)
        return;
    auto area = JVCameraMotionAreaSettingViewController::initWithImage(picture);
    area->setDevId(devId());
    area->setDpManager(dpManager());
    if (auto nav = navigationController())
        nav->pushViewController(area, true);
}

Value DetectPage::alarmDescription()
{
    Value data = Value::array();
    auto entry = [&](const char* dp, const char* name) {
        data.append(Value::dict({ { "dpId", dp }, { "dpName", jv_localized(name) },
            { "rangeKeys", Value::array({ Value(true), Value(false) }) },
            { "rangeValues", Value::array({ jv_localized("open"), jv_localized("close") }) },
            { "selected", dpManager()->valueForDP(dp) } }));
    };
    if (present(kMotion))
        entry(kMotion, "ipc_motion_detected_switch_settings");
    if (present(kSound))
        entry(kSound, "ipc_sound_detected_switch_settings");
    return Value::dict({ { "data", data }, { "category", "movement" }, { "repeat", 0 } });
}

void DetectPage::timerSettingAction(JarvoSmartCameraSettingRowModel&)
{
    if (present(kSchedule)) {
        auto page = std::make_shared<JarvoSmartAlarmTimeSettingViewController>();
        page->setDevId(devId());
        page->setDpManager(dpManager());
        if (auto nav = navigationController())
            nav->pushViewController(page, true);
        return;
    }
    auto d = detectSettingsDelegate();
    auto object = device();
    if (d && object && d->respondsTo(JarvoSmartCameraSettingOperation::DpAlarm))
        d->device_gotoDpAlarm(object->deviceModel(), alarmDescription());
}

void DetectPage::outlineAction(JarvoSmartCameraSettingRowModel& row)
{
    auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row.shared_from_this());
    if (!toggle)
        return;
    bool wanted = !toggle->switchOn;
    // Kept only when the camera takes it: a camera that refuses or never
    // answers leaves the old state, shown again with the error.
    std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
    JarvoSmartCameraPageWrite::write<DetectPage>(*this, Value(wanted), kOutline,
        [weakRow, wanted](DetectPage& self, const Value& reported) {
            bool now = jv_bool(reported);
            if (now == wanted)
                JarvoSmartCameraService::sharedService().setStateOutLineOfMode_forCamera(now, self.devId());
            if (auto r = weakRow.lock())
                r->switchOn = JarvoSmartCameraService::sharedService().stateOutLineOfMode(self.devId());
            if (self.tableView())
                self.tableView()->reloadData();
        },
        [](DetectPage& self, const NSError&) {
            if (self.tableView())
                self.tableView()->reloadData();
        });
}
