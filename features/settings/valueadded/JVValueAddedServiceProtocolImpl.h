#pragma once
// JVValueAddedServiceProtocolImpl: the value-added service. The cloud's
// list of partner services ("jarvo.m.app.third.party.info" 4.0 with the
// app's version and key), each service's final address (JVThirdPartyURL,
// with the app key, the numeric app id, the language and the current
// home), and the once-per-user tip to link a voice assistant
// ("jarvo.m.app.skill.tip" 1.0, {"gid": current home}; due for
// {"type": "Alexa", "support": true}; remembered per user in the key-value
// store under "kHasShowAlexAlert-<uid>").
//
// Thread-safety: main thread; each call ends in exactly one of its blocks.

#include <functional>
#include <string>

#include "features/settings/valueadded/JVThirdPartyURL.h"
#include "modulekit/services/JVValueAddedServiceProtocol.h"
#include "platform/foundation/NSObject.h"

class JVValueAddedServiceProtocolImpl : public NSObject, public JVValueAddedServiceProtocol {
    JV_CLASS(JVValueAddedServiceProtocolImpl, NSObject)
public:
    void getThirdPartyInfoService(std::function<void(const Value& list)> success,
        std::function<void(const NSError&)> failure) override;
    // Asks the cloud when the tip is due and shows it; `shown` (may be
    // empty) hears whether it showed.
    void checkIfNeedShowAlexaGuide(std::function<void(bool shown)> shown);
    void checkIfNeedShowAlexaGuide() override { checkIfNeedShowAlexaGuide(nullptr); }
    // The pop-up (JVAlexaGuidanceView).
    void showAlexaBindingGuidance() override;
    std::string handleThirdPartyUrl(const Value& item) const override;

    static JVThirdPartyURL::Identity currentIdentity();
    static std::string tipKey(const std::string& uid) { return "kHasShowAlexAlert-" + uid; }
    bool hasShowAlexAlert() const;

private:
    bool m_hasRequestAPI { false };
};
