#pragma once
// JVCameraBasicSettingViewController: the classic camera's basic functions
// it has: battery lock, privacy, status light, flip, watermark and wide
// dynamic range switches, night vision (auto, on, off), pan-tilt
// calibration, and the talk mode where the camera lets it be chosen. A
// switch sends the opposite of what the camera last reported and follows
// the camera's report; a failure shows its error and the camera's state. A
// shared camera offers only the talk mode.
//
// Thread-safety: main thread only.

#include <map>
#include <string>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/classicsettings/JVTalkModeViewController.h"
#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"

class JVCameraBasicSettingViewController : public JVClassicSettingTablePage,
                                           public JarvoSmartCameraDeviceSettingPage,
                                           public JVTalkModeViewControllerDelegate {
    JV_CLASS(JVCameraBasicSettingViewController, JVClassicSettingTablePage)
public:
    JVCameraBasicSettingViewController();
    void setDevId(const std::string& devId) override { JVClassicSettingTablePage::setDevId(devId); }
    void setCouldChangeAudioMode(bool could) override { m_couldChangeAudioMode = could; }
    void viewDidLoad() override;
    void didSelectedMode(std::int64_t mode) override;
    bool flag(const std::string& dp) const;
    // The switches as the camera last reported them.
    bool isBatteryLock() const { return flag("153"); }
    bool isSleep() const { return flag("105"); }
    bool isLight() const { return flag("101"); }
    bool isFlip() const { return flag("103"); }
    bool isWatermark() const { return flag("104"); }
    bool isWdr() const { return flag("107"); }
    const std::string& nightMode() const { return m_nightMode; }

private:
    void initData();
    void refreshData();
    // A shared camera's one row: the talk mode, where it may be chosen.
    void refreshShareData();
    // Unlocking the battery asks first.
    void toggle(const char* dp);
    void writeSwitch(const char* dp);
    void nightModeAction(const Value&);
    void calibrationAction(const Value&);
    void doCalibrationAction();
    void talkModeAction(const Value&);
    bool isShare();

    bool m_couldChangeAudioMode { false };
    bool m_isTwoWayTalk { false };
    std::map<std::string, bool> m_flags;
    std::string m_nightMode;
};
