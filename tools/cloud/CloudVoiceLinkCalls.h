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
// The assistants' pages, served beside the API (docs/protocols.md 59):
//   GET /lwa/signin, /alexa/link  ?ticket=&state=  Amazon's consent page
//       (the ticket is the one obtainAmazonUrl put into both addresses)
//   GET /lwa/allow  ?ticket=&state=[&denied=1]  the consent: the ticket is
//       used up and the page returns to the app's universal link with a
//       code issued to the ticket's account (or error=access_denied)
//   GET /google/start  ?client_id=&redirect_uri=&state=  the Google app's
//       starter, whose link is the app-flip universal link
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
#include "tools/cloud/CloudHttpReply.h"
#include "tools/cloud/CloudHttpRequest.h"

class LocalCloud;

class CloudVoiceLinkCalls {
public:
    static constexpr double kCodeLifetime = 600;
    static constexpr const char* kSkillName = "Kalvor Smart";

    // Where Amazon's page sends the user back: the app's universal link.
    static constexpr const char* kUniversalLinkBase = "https://app.kalvor.test/triple/alexa";

    static void registerInto(LocalCloud& cloud);
    static bool handles(const CloudHttpRequest& request);
    static CloudHttpReply handle(const LocalCloud& cloud, const CloudHttpRequest& request);

    static std::string flipLink(LocalCloud& cloud, const std::string& clientId, const std::string& redirectUri,
        const std::optional<std::string>& state);
    // The account the code was issued to; it links Google to that account.
    static Result<std::string> exchangeGoogleCode(LocalCloud& cloud, const std::string& code);
    static Result<std::string> amazonSignIn(LocalCloud& cloud, const std::string& uid);
};
