#pragma once
// JVLoginProtocol: what other features ask of the login feature: signing
// out, showing the login screens again, binding a mobile number, switching
// the account's region, and the current region's display name.
//
// Thread-safety: main thread only.

#include <functional>
#include <string>

#include "platform/foundation/NSError.h"

class JVLoginProtocol {
public:
    static constexpr const char* kProtocolName = "JVLoginProtocol";
    virtual ~JVLoginProtocol() = default;

    virtual void signOut() = 0;
    virtual void resetLoginViewController() = 0;
    virtual void gotoMobileBindingViewController(std::function<void()> bindingSuccess, const std::string& title) = 0;
    virtual void gotoSwitchRegionViewController() = 0;
    // Answers exactly once: the name ("" when signed out or unknown), or the error.
    virtual void localizedRegionOfCurrentUser(std::function<void(const std::string&)> success,
        std::function<void(const NSError&)> failure) = 0;
};
