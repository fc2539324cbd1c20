#pragma once
// PortInstanceForRemoteOperation: the one port of the process that keeps a
// queue thread's run loop waiting while a remote operation runs there. No
// message is ever sent to it.
//
// Thread-safety: made once; may sit in several run loops at once.

#include <memory>

#include "foundation/tasks/NSPort.h"

class PortInstanceForRemoteOperation {
public:
    static std::shared_ptr<NSPort> port();
};
