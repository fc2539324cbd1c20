#include "features/camera/classicsettings/JVCameraBasicSettingViewController.h"

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVCameraBasicSettingViewController);

using BasicPage = JVCameraBasicSettingViewController;

namespace {
struct SwitchRow {
    const char* dp;
    const char* title;
    const char* action;
};
// In the order the page shows them.
const std::vector<SwitchRow>& switchRows()
{
    static const std::vector<SwitchRow> rows { { JVClassicBatteryLockDP, "ipc_basic_batterylock", "batterAction" },
        { "105", "ipc_basic_hibernate", "sleepAction" }, { "101", "ipc_basic_status_indicator", "lightAction" },
        { "103", "ipc_basic_picture_flip", "flipAction" }, { "104", "ipc_basic_osd_watermark", "watermarkAction" },
        { "107", "ipc_basic_wdr", "wdrAction" } };
    return rows;
}
} // namespace

BasicPage::JVCameraBasicSettingViewController()
{
    for (const auto& row : switchRows()) {
        const char* dp = row.dp;
        addAction(row.action, [this, dp](const Value&) { toggle(dp); });
    }
    addAction<BasicPage>("nightModeAction", &BasicPage::nightModeAction);
    addAction<BasicPage>("calibrationAction", &BasicPage::calibrationAction);
    addAction<BasicPage>("talkModeAction", &BasicPage::talkModeAction);
}

bool BasicPage::isShare()
{
    auto model = deviceModel();
    return model && model->isShare();
}

bool BasicPage::flag(const std::string& dp) const
{
    auto it = m_flags.find(dp);
    return it != m_flags.end() && it->second;
}

void BasicPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    m_isTwoWayTalk = JarvoSmartCameraService::sharedService().audioModeForCamera(devId()) == 2;
    setUpCurrentCenterItem("ipc_basic_feature_list");
    if (isShare())
        refreshShareData();
    else
        initData();
}

void BasicPage::initData()
{
    auto dp = dpManager();
    for (const auto& row : switchRows())
        if (dp->isSupportDP(row.dp))
            m_flags[row.dp] = jv_bool(dp->valueForDP(row.dp));
    if (dp->isSupportDP(JVClassicNightVisionDP))
        m_nightMode = jv_string(dp->valueForDP(JVClassicNightVisionDP)).value_or("");
    refreshData();
}

namespace {
Value talkModeRow(bool isTwoWayTalk)
{
    return Value::dict({ { "title", jv_localized("ipc_basic_talkmode") },
        { "subTitle", jv_localized(JVClassicSettingTexts::getTalkModeString(isTwoWayTalk)) }, { "action", "talkModeAction" } });
}
} // namespace

void BasicPage::refreshData()
{
    std::vector<Value> rows;
    auto dp = dpManager();
    for (const auto& row : switchRows())
        if (dp->isSupportDP(row.dp))
            rows.push_back(Value::dict({ { "title", jv_localized(row.title) }, { "switch", flag(row.dp) }, { "action", row.action } }));
    if (dp->isSupportDP(JVClassicNightVisionDP))
        rows.push_back(Value::dict({ { "title", jv_localized("ipc_basic_night_vision") },
            { "subTitle", jv_localized(JVClassicSettingTexts::getNightModeString(m_nightMode)) }, { "action", "nightModeAction" } }));
    if (dp->isSupportDP(JVClassicCalibrationDP))
        rows.push_back(Value::dict({ { "title", jv_localized("ipc_basic_calibration") }, { "action", "calibrationAction" } }));
    if (m_couldChangeAudioMode)
        rows.push_back(talkModeRow(m_isTwoWayTalk));
    setSections(rows.empty() ? Sections {} : Sections { rows });
}

void BasicPage::refreshShareData()
{
    if (m_couldChangeAudioMode)
        setSections({ { talkModeRow(m_isTwoWayTalk) } });
    else
        setSections({});
}

void BasicPage::toggle(const char* dp) { writeSwitch(dp); }

void BasicPage::writeSwitch(const char* dp)
{
    std::string id = dp;
    writePoint(dp, Value(!flag(id)),
        [this, id](const Value& reported) {
            m_flags[id] = jv_bool(reported);
            refreshData();
        },
        [this](const NSError&) { refreshData(); });
}

void BasicPage::nightModeAction(const Value&)
{
    std::weak_ptr<BasicPage> weak = weakFromThis<BasicPage>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_basic_night_vision"), {}, nullptr, JVAlertViewStyle::ActionSheet,
        { jv_localized("ipc_basic_night_vision_auto"), jv_localized("ipc_basic_night_vision_on"),
            jv_localized("ipc_basic_night_vision_off") },
        jv_localized("cancel"), [weak](const std::shared_ptr<JVAlertView>&, long index) {
            auto self = weak.lock();
            auto value = JVClassicSettingTexts::nightVisionValueForAnswer(index);
            if (!self || !value)
                return;
            BasicPage* page = self.get();
            page->writePoint(JVClassicNightVisionDP, Value(*value),
                [page](const Value& reported) {
                    page->m_nightMode = jv_string(reported).value_or("");
                    page->refreshData();
                },
                nullptr);
        });
}

void BasicPage::calibrationAction(const Value&)
{
    std::weak_ptr<BasicPage> weak = weakFromThis<BasicPage>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_basic_calibration_text"), {}, nullptr, JVAlertViewStyle::Alert, { jv_localized("jv_confirm") },
        jv_localized("jv_cancel"), [weak](const std::shared_ptr<JVAlertView>&, long index) {
            auto self = weak.lock();
            if (self && index == 1)
                self->doCalibrationAction();
        });
}

void BasicPage::doCalibrationAction()
{
    writePoint(JVClassicCalibrationDP, Value(true),
        [](const Value&) { JXProgressUtils::showSuccess_toView(jv_localized("success"), nullptr); }, nullptr);
}

void BasicPage::talkModeAction(const Value&)
{
    auto page = std::make_shared<JVTalkModeViewController>();
    page->setCurrentMode(JarvoSmartCameraService::sharedService().audioModeForCamera(devId()));
    page->setDelegate(std::dynamic_pointer_cast<JVTalkModeViewControllerDelegate>(shared_from_this()));
    if (auto nav = navigationController())
        nav->pushViewController(page, true);
}

void BasicPage::didSelectedMode(std::int64_t mode)
{
    m_isTwoWayTalk = mode == 2;
    JarvoSmartCameraService::sharedService().setAudioMode_forCamera(mode, devId());
    if (isShare())
        refreshShareData();
    else
        initData();
}
