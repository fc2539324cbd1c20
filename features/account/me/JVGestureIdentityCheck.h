#pragma once
// JVGestureIdentityCheck: how a user who forgot the unlock pattern proves
// who they are to the cloud: the login password (token form, encrypted
// under the token's RSA key; the plain password never leaves the device
// and is never logged) or an SMS code sent to the account's own number.
//
//   JVGestureIdentityCheck check;
//   check.checkEmailPasswd(typed, [] { /* set a new pattern */ }, [](const NSError& e) { ... });
//
// Exactly one block runs per check, on the main queue.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVGestureIdentityCheck {
public:
    using Done = std::function<void()>;
    using Failure = std::function<void(const NSError&)>;

    void checkEmailPasswd(const std::string& password, Done success, Failure failure);
    void checkMobileCode(const std::string& countryCode, const std::string& mobile, const std::string& code,
        Done success, Failure failure);

private:
    std::shared_ptr<JarvoSmartRequest> m_request { std::make_shared<JarvoSmartRequest>() };
};
