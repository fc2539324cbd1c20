#pragma once
// JVLogLibraryTask: starts the log library (JVLoggerImpl::startLog) at
// launch, synchronously on the main thread and ahead of the other main-thread
// tasks, so that their messages already reach the log file.

#include "modulekit/JVLaunchTaskProtocol.h"
#include "platform/foundation/NSObject.h"

class JVLogLibraryTask : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(JVLogLibraryTask, NSObject)
public:
    static constexpr unsigned long kPriority = 1001;

    static unsigned long runMode();
    static unsigned long priority();
    void start() override;
};
