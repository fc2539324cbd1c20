#pragma once
// JVRNCameraProtocol: the service of the camera panels that run as script
// bundles (the camera container). The panel factory hands it devices of
// category "sp" whose panel is a script bundle.
//
//   if (auto cameras = JVPanelMediator::serviceOfProtocol<JVRNCameraProtocol>())
//       screen = cameras->cameraRNPanelViewControllerWithDeviceId(devId);   // null: none
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

class UIViewController;

class JVRNCameraProtocol {
public:
    static constexpr const char* kProtocolName = "JVRNCameraProtocol";
    virtual ~JVRNCameraProtocol() = default;
    virtual std::shared_ptr<UIViewController> cameraRNPanelViewControllerWithDeviceId(const std::string& devId) = 0;
};
