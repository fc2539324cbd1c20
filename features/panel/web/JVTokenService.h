#pragma once
// JVTokenService: the cloud call that issues the signed-in user's web token
// ("jarvo.m.token.get" 1.0, no parameters; the answer's "token"). The token
// lets trusted pages act for the user, so it travels only in the headers
// of trusted requests and is never logged.
//
//   JVTokenService::sharedInstance()->getTokenSuccess([](const std::string& token) { ... },
//       [](const NSError& error) { ... });
//
// Exactly one block runs, on the main queue. An answer without a token
// text is a failure.
//
// Thread-safety: as JarvoSmartRequest.

#include <functional>
#include <memory>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVTokenService : public JarvoSmartRequest {
    JV_CLASS(JVTokenService, JarvoSmartRequest)
public:
    static constexpr const char* kTokenApi = "jarvo.m.token.get";

    static std::shared_ptr<JVTokenService> sharedInstance();
    void getTokenSuccess(std::function<void(const std::string& token)> success,
        std::function<void(const NSError& error)> failure);
};
