#pragma once
// JarvoSmartAlarmTimeSettingViewController: when the camera's detection
// alarms are active: all day, or every day within one period. A row tap
// writes the mode at once; Save writes the period, which must end later
// than it begins on the same day.
//
//   auto page = std::make_shared<JarvoSmartAlarmTimeSettingViewController>();
//   page->setDevId(devId);
//   page->setDpManager(detectPage->dpManager());
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartCameraTimePeriodPicker;
class JVNavigationBarItem;

class JarvoSmartAlarmTimeSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartAlarmTimeSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kScheduleSwitchDp = "135";
    static constexpr const char* kPeriodDp = "114";

    void viewDidLoad() override;
    void initData();
    void selectionAction(JarvoSmartCameraSettingRowModel& row);
    void updateSelectedRow();
    void showTimePicker();
    std::string jv_naviTitle() const;
    std::string jv_rightNaviItemTitle() const;
    // Save.
    void jv_naviRightItemAction(JVNavigationBarItem& item);
    // Shows the reason and fails for a period the camera cannot keep.
    bool checkTime_stopTime(const std::string& begin, const std::string& end);

    std::shared_ptr<JarvoSmartCameraTimePeriodPicker> timePickerView();

private:
    void pop();
    std::shared_ptr<JarvoSmartCameraTimePeriodPicker> m_picker;
};
