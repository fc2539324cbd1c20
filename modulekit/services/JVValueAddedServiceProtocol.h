#pragma once
// JVValueAddedServiceProtocol: the value-added services of the brand (the
// partner services listed under "more services"). The "me" tab asks it for
// the list and keeps the last one; without the service there is no list.
//
// Thread-safety: main thread only; the answer comes on the main queue.

#include <functional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVValueAddedServiceProtocol {
public:
    static constexpr const char* kProtocolName = "JVValueAddedServiceProtocol";
    virtual ~JVValueAddedServiceProtocol() = default;

    // Exactly one of the two runs: the list (an array of service entries)
    // or the cloud's error.
    virtual void getThirdPartyInfoService(std::function<void(const Value& list)> success,
        std::function<void(const NSError&)> failure) = 0;
    // Asks the cloud whether the voice-assistant tip is due and shows it
    // (once per user); the home screen calls it after a change of home.
    virtual void checkIfNeedShowAlexaGuide() {}
    // Shows the voice-assistant guidance pop-up.
    virtual void showAlexaBindingGuidance() {}
    // The address to open for a service entry: its "url" with who opens it
    // (app, language, home) as its kind of partner expects. Without the
    // app's identity at hand, the address as listed.
    virtual std::string handleThirdPartyUrl(const Value& item) const { return item["url"].stringValue(); }
};
