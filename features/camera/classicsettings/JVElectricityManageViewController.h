#pragma once
// JVElectricityManageViewController: a battery camera's level (DP 145,
// shown in steps), power source (DP 146) and low-battery alarm threshold
// (DP 147), picked on a bottom panel between the schema's min and max and
// written on confirm. Level and source follow the camera's reports while
// the page shows; a cancelled or failed pick shows the camera's value again.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVCameraAlertPickrView;

class JVElectricityManageViewController : public JVClassicSettingTablePage,
                                          public UIPickerViewDataSource,
                                          public UIPickerViewDelegate,
                                          public JarvoSmartCameraDPObserver {
    JV_CLASS(JVElectricityManageViewController, JVClassicSettingTablePage)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVElectricityManageViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override;

    std::shared_ptr<JVCameraAlertPickrView> alertPickerView() const { return m_panel; }
    bool isPickerShow() const { return m_isPickerShow; }
    const std::string& lowPower() const { return m_lowPower; }
    std::int64_t minPercent() const { return m_min; }
    std::int64_t maxPercent() const { return m_max; }
    void cancelButtonTap();
    void confirmButtonTap();

    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long) override;
    void pickerView_didSelectRow_inComponent(UIPickerView&, long row, long) override;

private:
    void rebuild();
    void initData();
    // The level shown: 0, 5 below 6 %, else in steps of ten. An empty
    // battery reads "charging" only on the cable.
    std::int64_t getElectricity();
    void getPowerMode();
    void getLowPower();
    void togglePanel(const Value&);
    void hidePanel();

    std::shared_ptr<JVCameraAlertPickrView> m_panel;
    bool m_isPickerShow { false };
    std::string m_lowPower;
    std::string m_powerMode;
    std::int64_t m_min { 0 };
    std::int64_t m_max { 0 };
};
