#pragma once
// JVAlexaLinkService: the cloud calls of linking the account with voice
// assistants, all version 1.0: Alexa's link status
// ("jarvo.proxy.amazon.getAccountInfo"), its sign-in addresses
// ("jarvo.proxy.amazon.obtainAmazonUrl"), the exchange of Amazon's code
// ("jarvo.proxy.amazon.bindingAlexaAccount", {"amazonCode"}), and for the
// Google app flip the link status ("jarvo.proxy.bind.status.check") and an
// authorisation code ("jarvo.proxy.authorization.code.generate"), both
// with {"skillType": "direct_action"}. Answers pass on unchanged.
//
// Thread-safety: main thread; at most one block of each call runs, on the
// main queue, and only a block that was given.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVAlexaLinkService {
public:
    using Success = std::function<void(const Value& result)>;
    using Failure = std::function<void(const NSError& error)>;

    void getAlexStatus(Success success, Failure failure);
    void getAlexUrl(Success success, Failure failure);
    void commitWithAmazonCode(const std::string& code, Success success, Failure failure);
    void getGoogleFlipStatus(Success success, Failure failure);
    void getGoogleFlipCode(Success success, Failure failure);

private:
    void call(const char* api, Value postData, Success success, Failure failure);
};
