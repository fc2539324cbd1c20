#include "features/camera/classicsettings/JVElectricityManageViewController.h"

#include <cmath>

#include "features/camera/classicsettings/JVClassicSettingDPs.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/transition/UIViewJVAnimation.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "features/camera/classicsettings/JVCameraAlertPickrView.h"

JV_REGISTER_CLASS(JVElectricityManageViewController);
JV_INSTANCE_VARIABLES(JVElectricityManageViewController, m_panel)

using BatteryPage = JVElectricityManageViewController;

BatteryPage::JVElectricityManageViewController()
{
    addAction<BatteryPage>("lowPowerAction", &BatteryPage::togglePanel);
}

void BatteryPage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_electric_title");
    // The schema's bounds, read once.
    if (auto model = deviceModel())
        for (const auto& entry : model->schemaArray())
            if (entry.dpId == JVClassicLowPowerDP) {
                m_min = std::int64_t(std::trunc(entry.property.min));
                m_max = std::int64_t(std::trunc(entry.property.max));
            }
    m_panel = std::make_shared<JVCameraAlertPickrView>(CGRect { 0, view()->bounds().size.height, view()->bounds().size.width, 265 });
    m_panel->titleLabel()->setText(jv_localized("ipc_electric_lowpower_tip"));
    m_panel->pickerView()->setDataSource(std::dynamic_pointer_cast<UIPickerViewDataSource>(shared_from_this()));
    m_panel->pickerView()->setDelegate(std::dynamic_pointer_cast<UIPickerViewDelegate>(shared_from_this()));
    m_panel->cancelButton()->setTitle(jv_localized("action_cancel"), UIControlStateNormal);
    m_panel->confirmButton()->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    std::weak_ptr<BatteryPage> weak = weakFromThis<BatteryPage>();
    m_panel->cancelButton()->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->cancelButtonTap();
    }, UIControlEventTouchUpInside);
    m_panel->confirmButton()->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->confirmButtonTap();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_panel);
    initData();
}

void BatteryPage::initData()
{
    getPowerMode();
    getLowPower();
}

std::int64_t BatteryPage::getElectricity()
{
    return JVClassicSettingTexts::batteryLevelShown(jv_int(dpManager()->valueForDP(JVClassicBatteryDP)));
}

void BatteryPage::viewWillAppear(bool animated)
{
    JVClassicSettingTablePage::viewWillAppear(animated);
    dpManager()->addObserver(std::dynamic_pointer_cast<JarvoSmartCameraDPObserver>(shared_from_this()));
}

void BatteryPage::viewWillDisappear(bool animated)
{
    JVClassicSettingTablePage::viewWillDisappear(animated);
    dpManager()->removeObserver(std::dynamic_pointer_cast<JarvoSmartCameraDPObserver>(shared_from_this()));
}

void BatteryPage::rebuild()
{
    std::int64_t level = getElectricity();
    std::string source = jv_string(dpManager()->valueForDP(JVClassicPowerSourceDP)).value_or("");
    std::string levelText = JVClassicSettingTexts::batteryShowsCharging(level, source) ? jv_localized("ipc_electric_power_charging")
                                                                                       : std::to_string(level) + "%";
    setSections({ { Value::dict({ { "title", jv_localized("ipc_electric_percentage") }, { "subTitle", levelText }, { "noArrow", true } }),
        Value::dict({ { "title", jv_localized("ipc_electric_power_source") }, { "subTitle", m_powerMode }, { "noArrow", true } }),
        Value::dict({ { "title", jv_localized("ipc_electric_lowpower_level") }, { "subTitle", m_lowPower },
            { "action", "lowPowerAction" } }) } });
}

void BatteryPage::getPowerMode()
{
    std::string mode = jv_string(dpManager()->valueForDP(JVClassicPowerSourceDP)).value_or("");
    if (mode == "0")
        m_powerMode = jv_localized("ipc_electric_power_source_batt");
    else if (mode == "1")
        m_powerMode = jv_localized("ipc_electric_power_source_wire");
}

void BatteryPage::getLowPower()
{
    std::int64_t v = jv_int(dpManager()->valueForDP(JVClassicLowPowerDP));
    v = std::min(std::max(v, m_min), m_max);
    if (m_panel && m_max >= m_min)
        m_panel->pickerView()->selectRow_inComponent_animated(long(v - m_min), 0, false);
    m_lowPower = std::to_string(v) + "%";
    rebuild();
}

long BatteryPage::pickerView_numberOfRowsInComponent(UIPickerView&, long)
{
    return m_max >= m_min && (m_max != 0 || m_min != 0) ? long(m_max - m_min + 1) : 0;
}

std::optional<std::string> BatteryPage::pickerView_titleForRow_forComponent(UIPickerView&, long row, long)
{
    return std::to_string(m_min + row);
}

void BatteryPage::pickerView_didSelectRow_inComponent(UIPickerView&, long row, long)
{
    m_lowPower = std::to_string(m_min + row) + "%";
}

void BatteryPage::togglePanel(const Value&)
{
    if (m_isPickerShow)
        jv_dismissModal(*m_panel);
    else
        jv_present(*m_panel);
    m_isPickerShow = !m_isPickerShow;
}

void BatteryPage::hidePanel()
{
    if (m_isPickerShow)
        jv_dismissModal(*m_panel);
    m_isPickerShow = false;
}

void BatteryPage::cancelButtonTap()
{
    hidePanel();
    // Nothing was sent: the row shows the camera's threshold again.
    getLowPower();
}

void BatteryPage::confirmButtonTap()
{
    hidePanel();
    writePoint(JVClassicLowPowerDP, Value(jv_int(Value(m_lowPower))), [this](const Value&) { getLowPower(); },
        [this](const NSError&) { getLowPower(); });
}

void BatteryPage::cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps)
{
    // A report of both points re-reads the source too.
    if (dps.contains(JVClassicBatteryDP) || dps.contains(JVClassicPowerSourceDP)) {
        getPowerMode();
        rebuild();
    }
}
