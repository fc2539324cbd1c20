#pragma once
// JVGoogleFlipLink: the link the Google app opens for an app flip
// ("https://<our host>/flip?client_id=...&redirect_uri=...&state=...") and
// the answers that go back to it. The link is outside input: a flip is
// answered only for the brand's own client id (custom.json "ggClinetId",
// never empty) and only to a redirect address that is https, carries no
// user name or password and lies on an allowed host (custom.json
// "google_flip_redirect_hosts", else Google's own redirect hosts).
// Answers replace the redirect's query; every value is percent-encoded.
//
//   auto link = JVGoogleFlipLink::parse(webUrl);
//   if (!link || !JVGoogleFlipLink::check(*link, clientId, hosts)) refuse();
//   open(link->consentAnswer(code));
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <utility>
#include <vector>

class JVGoogleFlipLink {
public:
    enum class Verdict { Accepted, NoClientId, UnknownClient, BadRedirect };

    // The last "client_id", "redirect_uri" and "state" of the link's query
    // (decoded); nullopt for a text that is not a URL with a query.
    static std::optional<JVGoogleFlipLink> parse(const std::string& url);
    static Verdict check(const JVGoogleFlipLink& link, const std::string& clientId, const std::vector<std::string>& redirectHosts);
    // The brand's settings.
    static std::string configuredClientId();
    static std::vector<std::string> configuredRedirectHosts();
    // https, a host of the list (exact or a dot-bounded sub-domain), no user-info.
    static bool isAllowedRedirect(const std::string& address, const std::vector<std::string>& hosts);
    // The address with its query replaced by the pairs, each encoded.
    static std::string withQuery(const std::string& address, const std::vector<std::pair<std::string, std::string>>& items);

    std::string consentAnswer(const std::string& code) const;
    std::string refusalAnswer() const;
    std::string backAnswer() const;

    std::string clientId;
    std::string redirectUri;
    std::string state;
    bool hasState { false };
};
