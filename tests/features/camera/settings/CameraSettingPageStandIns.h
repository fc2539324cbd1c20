#pragma once
// Pages the setting manager makes by name in its tests: each records the
// device id and talk-mode flag it was given.

#include <string>

#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "platform/uikit/controllers/UIViewController.h"

class CameraSettingTestPage : public UIViewController, public JarvoSmartCameraDeviceSettingPage {
    JV_CLASS(CameraSettingTestPage, UIViewController)
public:
    void setDevId(const std::string& devId) override { givenDevId = devId; }
    void setCouldChangeAudioMode(bool could) override { givenAudioMode = could; }
    std::string givenDevId;
    bool givenAudioMode { false };
};

#define CAMERA_SETTING_TEST_PAGE(Name)                \
    class Name : public CameraSettingTestPage {       \
        JV_CLASS(Name, CameraSettingTestPage)         \
    };

CAMERA_SETTING_TEST_PAGE(CameraSettingTestNewPage)
CAMERA_SETTING_TEST_PAGE(CameraSettingTestClassicPage)
CAMERA_SETTING_TEST_PAGE(CameraSettingTestDetectPage)
CAMERA_SETTING_TEST_PAGE(CameraSettingTestClassicDetectPage)
CAMERA_SETTING_TEST_PAGE(CameraSettingTestStationPage)

inline JarvoSmartCameraSettingManager::PageClasses cameraSettingTestClasses()
{
    return { "CameraSettingTestNewPage", "CameraSettingTestClassicPage", "CameraSettingTestDetectPage",
        "CameraSettingTestClassicDetectPage", "CameraSettingTestStationPage" };
}
