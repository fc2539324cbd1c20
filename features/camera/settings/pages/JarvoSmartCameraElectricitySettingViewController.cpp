#include "features/camera/settings/pages/JarvoSmartCameraElectricitySettingViewController.h"

#include <algorithm>

#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "features/camera/settings/pages/JarvoSmartCameraPageWrite.h"
#include "features/camera/settings/pages/JarvoSmartCameraPickerSlide.h"
#include "features/camera/settings/pages/JarvoSmartCameraSchemaLookup.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

JV_REGISTER_CLASS(JarvoSmartCameraElectricitySettingViewController);

namespace {
using PowerPage = JarvoSmartCameraElectricitySettingViewController;
} // namespace

std::string PowerPage::electricityText(std::int64_t level, const std::string& powerMode)
{
    // An empty battery is charging only on the cable; without one it is
    // simply empty, and the user must be told so.
    if (level <= 0)
        return powerMode == "1" ? jv_localized("ipc_electric_power_charging") : "0%";
    std::int64_t rounded = (level + 4) / 10 * 10;
    if (rounded == 0)
        rounded = 5;
    return std::to_string(std::min<std::int64_t>(rounded, 100)) + "%";
}

void PowerPage::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    setPageTitle(jv_localized("ipc_electric_title"));
    initData();
    view()->addSubview(alertPickerView());
}

std::shared_ptr<JarvoSmartCameraAlertPickerView> PowerPage::alertPickerView()
{
    if (m_picker)
        return m_picker;
    CGRect b = view()->bounds();
    m_picker = std::make_shared<JarvoSmartCameraAlertPickerView>(CGRect::make(0, b.size.height, b.size.width, JarvoSmartCameraAlertPickerView::kPanelHeight));
    m_picker->titleLabel()->setText(jv_localized("ipc_electric_lowpower_tip"));
    m_picker->pickerView()->setDataSource(weakFromThis<PowerPage>());
    m_picker->pickerView()->setDelegate(weakFromThis<PowerPage>());
    m_picker->setUserInteractionEnabled(true);
    m_picker->pickerView()->selectRow_inComponent_animated(10, 0, false);
    m_picker->cancelButton()->setTitle(jv_localized("action_cancel"), UIControlStateNormal);
    m_picker->confirmButton()->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    auto self = weakFromThis<PowerPage>().lock();
    m_picker->cancelButton()->addTarget(self, [](PowerPage& p, UIControl&) { p.cancelButtonTap(); }, UIControlEventTouchUpInside);
    m_picker->confirmButton()->addTarget(self, [](PowerPage& p, UIControl&) { p.confirmButtonTap(); }, UIControlEventTouchUpInside);
    return m_picker;
}

void PowerPage::initData()
{
    auto object = device();
    if (auto schema = JarvoSmartCameraSchemaLookup::schemaModelForDpName(object ? object->deviceModel() : nullptr, kLowPowerDp)) {
        m_minPercent = std::int64_t(schema->property.min);
        m_maxPercent = std::int64_t(schema->property.max);
    }
    m_lowPower = jv_int(dpManager()->valueForDP(kLowPowerDp));
    auto battery = JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_electric_percentage"), getElectricity());
    auto source = JarvoSmartCameraSettingRowModel::modelWithLeftText_rightText(jv_localized("ipc_electric_power_source"), getPowerMode());
    auto alarm = JarvoSmartCameraSettingRowModel::arrowModelWithLeftText_rightText_bottomText(jv_localized("ipc_electric_lowpower_level"), getLowPower(),
        jv_localized("ipc_electric_lowpower_tip"));
    alarm->setAction(JarvoSmartCameraSettingRowModel::weakAction(weakFromThis<PowerPage>().lock(), &PowerPage::lowPowerAlarmAction));
    setDatas({ JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { battery, source }),
        JarvoSmartCameraSettingSectionModel::modelWithHeaderTitle_rowModels(std::nullopt, { alarm }) });
    tableView()->reloadData();
}

std::string PowerPage::getElectricity()
{
    return electricityText(jv_int(dpManager()->valueForDP(kBatteryDp)), jv_string(dpManager()->valueForDP(kPowerModeDp)).value_or(""));
}

std::string PowerPage::getPowerMode()
{
    std::string mode = jv_string(dpManager()->valueForDP(kPowerModeDp)).value_or("");
    if (mode == "0")
        return jv_localized("ipc_electric_power_source_batt");
    if (mode == "1")
        return jv_localized("ipc_electric_power_source_wire");
    return "";
}

std::string PowerPage::getLowPower()
{
    std::int64_t v = std::min(std::max(jv_int(dpManager()->valueForDP(kLowPowerDp)), m_minPercent), m_maxPercent);
    alertPickerView()->pickerView()->selectRow_inComponent_animated(long(v - m_minPercent), 0, false);
    return std::to_string(v) + "%";
}

void PowerPage::slide(bool up)
{
    JarvoSmartCameraPickerSlide::slide(*alertPickerView(), up);
    m_pickerShown = up;
}

void PowerPage::lowPowerAlarmAction() { slide(!m_pickerShown); }

void PowerPage::cancelButtonTap() { slide(false); }

void PowerPage::confirmButtonTap()
{
    slide(false);
    JarvoSmartCameraPageWrite::write<PowerPage>(*this, Value(m_lowPower), kLowPowerDp, [](PowerPage& self, const Value&) { self.initData(); });
}

long PowerPage::pickerView_numberOfRowsInComponent(UIPickerView&, long) { return long(m_maxPercent - m_minPercent + 1); }

std::optional<std::string> PowerPage::pickerView_titleForRow_forComponent(UIPickerView&, long row, long)
{
    return std::to_string(m_minPercent + row);
}

void PowerPage::pickerView_didSelectRow_inComponent(UIPickerView&, long row, long) { m_lowPower = m_minPercent + row; }
