#pragma once
// CloudVoiceLinkCalls: the local cloud's side of linking an account with
// voice assistants, with the assistants' own parts played here too
// (docs/protocols.md, section 39.4). Every call 1.0 and with a session:
//
//   "jarvo.proxy.amazon.getAccountInfo"          -> {"isBinding", "appAccountLink": true,
//                                                    "amazonAccountLinkDTO": {"skillName"} when linked}
//   "jarvo.proxy.amazon.obtainAmazonUrl"         -> {"alexaAppUrl", "lwaFallbackUrl"} (pages of this cloud)
//   "jarvo.proxy.amazon.bindingAlexaAccount"     {"amazonCode"} -> {"skillName"}; a code Amazon's
//                                                    page issued to this account, once (AMAZON_CODE_INVALID)
//   "jarvo.proxy.bind.status.check"              {"skillType": "direct_action"} -> {"isBinding"}
//   "jarvo.proxy.authorization.code.generate"    {"skillType": "direct_action"} -> {"authCode"}
//
// Google's side: flipLink() is the link the Google app opens in the app
// (a universal link), and exchangeGoogleCode() the exchange Google does
// with the code that came back (once, within kCodeLifetime).
// Amazon's side: amazonSignIn() is the user signing in on Amazon's page,
// which hands back a code for the app's universal link.
//
// Thread-safety: handlers run on server threads; the store locks.

#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

class LocalCloud;

class CloudVoiceLinkCalls {
public:
    static constexpr double kCodeLifetime = 600;
    static constexpr const char* kSkillName = "Kalvor Smart";

    static void registerInto(LocalCloud& cloud);

    static std::string flipLink(LocalCloud& cloud, const std::string& clientId, const std::string& redirectUri,
        const std::optional<std::string>& state);
    // The account the code was issued to; it links Google to that account.
    static Result<std::string> exchangeGoogleCode(LocalCloud& cloud, const std::string& code);
    static Result<std::string> amazonSignIn(LocalCloud& cloud, const std::string& uid);
};
