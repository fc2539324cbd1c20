#pragma once
// JVSoundDetectViewController: sound detection of a classic camera: the
// switch (DP 139) and, while it is on and the camera has DP 140, high or
// low sensitivity. Read once when the page loads; a write changes the page
// when the camera reports it, a failure shows its error and the camera's
// value again.
//
// Thread-safety: main thread only.

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"

class JVSoundDetectViewController : public JVClassicSettingTablePage {
    JV_CLASS(JVSoundDetectViewController, JVClassicSettingTablePage)
public:
    JVSoundDetectViewController();
    void viewDidLoad() override;
    bool isEnableSoundDetect() const { return m_enabled; }
    const std::string& soundSensitivity() const { return m_sensitivity; }

protected:
    double headerHeightFor(long section) const override { return section == 0 ? 20 : 42; }

private:
    // Once, as the page loads: later only its own writes change what it shows.
    void getDeviceInfo();
    void initData();
    void enableSoundAction(const Value&);
    void setSensitivity(const char* value);

    bool m_enabled { false };
    std::string m_sensitivity;
};
