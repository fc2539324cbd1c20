#pragma once
// JVSocialLoginProtocol: the social login service the login screens ask
// (looked up by name through JVModule; the "me" half of the account feature
// registers it when the brand has social providers). Types: 0 WeChat,
// 2 QQ, 5 Facebook, 6 Twitter.
//
// Thread-safety: main thread only.

#include <functional>

#include "modulekit/JXSocialLoginModel.h"
#include "platform/foundation/NSError.h"

class JVSocialLoginProtocol {
public:
    static constexpr const char* kProtocolName = "JVSocialLoginProtocol";
    virtual ~JVSocialLoginProtocol() = default;

    // NO when no provider of that type is registered.
    virtual bool avaliableForType(unsigned type) = 0;
    // Runs the provider's login; one of the blocks runs on the main queue,
    // none when no provider of that type is present or the user cancels.
    virtual void loginAction(unsigned type, std::function<void(const JXSocialLoginModel&)> success,
        std::function<void(const NSError&)> failure) = 0;
};
