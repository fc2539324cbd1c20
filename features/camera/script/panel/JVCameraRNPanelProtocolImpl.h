#pragma once
// JVCameraRNPanelProtocolImpl: makes the container of a camera's script
// panel, its device set, after asking the camera's panel configuration to
// refresh (not awaited).
//
// Thread-safety: main thread only.

#include "features/panel/JVRNCameraProtocol.h"
#include "platform/foundation/NSObject.h"

class JVCameraRNPanelProtocolImpl : public NSObject, public JVRNCameraProtocol {
    JV_CLASS(JVCameraRNPanelProtocolImpl, NSObject)
public:
    std::shared_ptr<UIViewController> cameraRNPanelViewControllerWithDeviceId(const std::string& devId) override;
};
