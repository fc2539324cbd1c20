#pragma once
// JVOTAGeneralModuleImpl: the firmware upgrade module. It serves
// JVOTAGeneralProtocol (JVOTAGeneralProtocolImpl), the firmware check of
// panels and the device settings page.
//
// Thread-safety: main queue only.

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVOTAGeneralModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVOTAGeneralModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
