#pragma once
// JarvoSmartCameraBasicSettingViewController: the camera's basic functions:
// flip mode, status light, picture flip, watermark, full-colour light, WDR,
// talk mode (a preference kept for the camera), anti-flicker, the battery
// lock and the motor's calibration. A row exists when the camera holds its
// point; a write changes the row when the camera reports the point. A
// shared camera offers only the talk mode.
//
//   auto page = std::make_shared<JarvoSmartCameraBasicSettingViewController>();
//   page->setDevId(devId);
//   page->setCouldChangeAudioMode(true);
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

class JarvoSmartCameraBasicSettingViewController : public JarvoSmartCameraBaseSettingViewController {
    JV_CLASS(JarvoSmartCameraBasicSettingViewController, JarvoSmartCameraBaseSettingViewController)
public:
    static constexpr const char* kFlipCode = "ipc_flip";

    void setCouldChangeAudioMode(bool could) override { m_couldChangeAudioMode = could; }
    bool couldChangeAudioMode() const { return m_couldChangeAudioMode; }
    void viewDidLoad() override;
    std::string jv_naviTitle() const;
    void initData();
    static std::optional<std::string> titleForDP(const std::string& dp);
    std::string getTalkModeString();
    bool isTwoWayTalk();

    void switchRowAction(JarvoSmartCameraSettingRowModel& row);
    void flipModeSettingAction(JarvoSmartCameraSettingRowModel& row);
    void talkModeAction(JarvoSmartCameraSettingRowModel& row);
    void antiFlickerAction(JarvoSmartCameraSettingRowModel& row);
    // Asks first: unlocking lets the battery be taken out.
    void batteryUnlockAction(JarvoSmartCameraSettingRowModel& row);
    void calibrationAction();

private:
    RowPtr talkRow();
    void confirmThen(const std::string& title, std::function<void()> then);
    void writeAndToastSuccess(const char* dp);
    bool m_couldChangeAudioMode { false };
};
