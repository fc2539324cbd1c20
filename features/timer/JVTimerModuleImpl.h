#pragma once
// JVTimerModuleImpl: the timer module. It serves JVTimerProtocol
// (JVTimerProtocolImpl), through which device panels open their timers.
//
// Thread-safety: main queue only.

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVTimerModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVTimerModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};
