#pragma once
// JVCameraProtocol: the camera module as a service. The push module hands it doorbell calls. The camera
// module is not built yet, so nothing serves it: the push module then
// says the call cannot be shown rather than showing nothing.
//
// Thread-safety: main thread only.

#include <string>

class JVCameraProtocol {
public:
    static constexpr const char* kProtocolName = "JVCameraProtocol";
    virtual ~JVCameraProtocol() = default;

    // The doorbell call screen of `devId`; `type` the push's kind.
    virtual void showCameraCallViewWithDevId(const std::string& devId, const std::string& type) = 0;
};
