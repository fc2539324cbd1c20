#pragma once
// JarvoSmartCameraDeviceSettingPage: what the setting manager tells a page
// it made by class name (row-model, classic or base-station settings): the
// camera's device id and whether its talk mode may be switched.
//
// Thread-safety: main thread only.

#include <string>

class JarvoSmartCameraDeviceSettingPage {
public:
    virtual ~JarvoSmartCameraDeviceSettingPage() = default;
    virtual void setDevId(const std::string& devId) = 0;
    virtual void setCouldChangeAudioMode(bool could) { (void)could; }
};
