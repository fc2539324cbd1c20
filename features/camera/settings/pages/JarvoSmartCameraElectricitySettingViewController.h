#pragma once
// JarvoSmartCameraElectricitySettingViewController: a battery camera's
// charge and power source, and the battery level at which it raises its
// low-battery alarm, chosen on a wheel within the schema's range and
// written when the user confirms.
//
//   auto page = std::make_shared<JarvoSmartCameraElectricitySettingViewController>();
//   page->setDevId(devId);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "platform/uikit/pickers/UIPickerView.h"

class JarvoSmartCameraAlertPickerView;

class JarvoSmartCameraElectricitySettingViewController : public JarvoSmartCameraBaseSettingViewController,
                                                         public UIPickerViewDataSource,
                                                         public UIPickerViewDelegate {
    JV_CLASS(JarvoSmartCameraElectricitySettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kBatteryDp = "145";
    static constexpr const char* kPowerModeDp = "146";
    static constexpr const char* kLowPowerDp = "147";

    // The charge shown for a level: to the nearest ten, 5 % for a low one.
    // `powerMode`: data point 146, "1" on the cable.
    static std::string electricityText(std::int64_t level, const std::string& powerMode);

    void viewDidLoad() override;
    void initData();
    std::string getElectricity();
    std::string getPowerMode();
    std::string getLowPower();
    void lowPowerAlarmAction();
    void cancelButtonTap();
    void confirmButtonTap();
    std::shared_ptr<JarvoSmartCameraAlertPickerView> alertPickerView();
    bool isPickerShow() const { return m_pickerShown; }
    std::int64_t lowPower() const { return m_lowPower; }

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long) override;
    void pickerView_didSelectRow_inComponent(UIPickerView&, long row, long) override;

private:
    void slide(bool up);
    std::int64_t m_minPercent { 0 }, m_maxPercent { 0 }, m_lowPower { 0 };
    bool m_pickerShown { false };
    std::shared_ptr<JarvoSmartCameraAlertPickerView> m_picker;
};
