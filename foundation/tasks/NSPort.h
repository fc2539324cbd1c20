#pragma once
// NSPort: a run-loop source that never receives anything. While a port sits
// in a thread's run loop, running that loop waits for performs instead of
// returning at once for want of sources.
//
// Thread-safety: a port may sit in several run loops at once.

#include <memory>

#include "platform/foundation/NSObject.h"

class NSPort : public NSObject {
    JV_CLASS(NSPort, NSObject)
public:
    static std::shared_ptr<NSPort> port() { return std::make_shared<NSPort>(); }
};
