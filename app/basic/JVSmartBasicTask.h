#pragma once
// JVSmartBasicTask: the basic module's launch task. It opens the key-value
// store and starts the device SDK with the brand's app key, secret and
// security image, in the serial group on the main thread (run mode 666,
// the default priority 750: after logging and monitoring, before the first
// screen and before any asynchronous task).

#include "modulekit/JVLaunchTaskProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartBasicTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVSmartBasicTask, NSObject)
public:
    static constexpr unsigned long kRunMode = 666;

    static unsigned long runMode() { return kRunMode; }
    void start() override;
};
