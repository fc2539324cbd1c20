#pragma once
// JVFisheyeLensPage: what the fisheye live page hands the fisheye pages it
// opens (cloud storage, SD card) besides the device id: the lens template
// their renderer is made with. The live page makes them by class name, so
// a build without one of them simply leaves its entry doing nothing.
//
// Thread-safety: main thread only.

#include <string>

class JVFisheyeLensPage {
public:
    static constexpr const char* kCloudPageClass = "JVSingleHalfFisheyeCloudViewController";
    static constexpr const char* kSDCardPageClass = "JVSingleHalfFisheyePlayBackViewController";

    virtual ~JVFisheyeLensPage() = default;
    virtual void setTemplateStr(const std::string& lensTemplate) = 0;
};
