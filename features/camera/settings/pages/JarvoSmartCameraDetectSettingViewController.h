#pragma once
// JarvoSmartCameraDetectSettingViewController: the camera's detection and
// alarm settings: motion detection and what refines it (sensitivity, the
// designated screen, humanoid filter, tracking, pets, the object outline),
// sound detection, the alarm schedule and interval, and the siren on an
// alarm. Rows exist by the data points the camera holds; a write changes a
// row when the camera reports the point, and switching motion, sound or
// the designated screen builds the list again.
//
//   auto page = std::make_shared<JarvoSmartCameraDetectSettingViewController>();
//   page->setDevId(devId);
//   page->setDpManager(mainPage->dpManager());
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartCameraDetectSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartCameraDetectSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    void viewDidLoad() override;
    std::string jv_naviTitle() const;

    // Builds the list from the data points now and shows it.
    void initData();
    SectionPtr moveDetectSection();
    SectionPtr soundDetectSection();
    SectionPtr timerSection();
    SectionPtr autoSection();

    void switchAction(JarvoSmartCameraSettingRowModel& row);
    void onMotionAreaSwtichChanged(bool on);
    void selectionAction(JarvoSmartCameraSettingRowModel& row);
    static std::optional<std::string> titleForDp(const std::string& dp);
    void motionAreaAction();
    void timerSettingAction(JarvoSmartCameraSettingRowModel& row);
    void outlineAction(JarvoSmartCameraSettingRowModel& row);
    // What the timer module's alarm page is handed without a schedule point.
    Value alarmDescription();

private:
    bool present(const char* dp);
    bool on(const char* dp);
    RowPtr switchRowWithDp(const char* dp, const char* text);
    RowPtr selectionRowWithDp(const char* dp, const char* text);
};
