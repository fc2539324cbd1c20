#pragma once
// JVCameraRNPanelModuleImpl: the module of the camera panels that are
// script bundles; it serves JVRNCameraProtocol (JVCameraRNPanelProtocolImpl).
//
// Thread-safety: main thread only.

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVCameraRNPanelModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVCameraRNPanelModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
