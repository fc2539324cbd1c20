#pragma once
// Permission states the app checks before location or cellular work.
//
//   if (!JV_AuthorizationLocationAvailable()) showLocationHint();
//
// Thread-safety: callable from any thread.

#include <cstdint>
#include <memory>

#include "platform/foundation/NSObject.h"

// Location services on and this app neither denied nor restricted; never
// having been asked counts as available.
bool JV_AuthorizationLocationAvailable();

class JVAuthorizationManager : public NSObject {
    JV_CLASS(JVAuthorizationManager, NSObject)
public:
    static std::shared_ptr<JVAuthorizationManager> shareInstance();
    static int32_t locationAuthorizationStatus();
    static uint64_t cellularDataAuthorizationStatus();
};
