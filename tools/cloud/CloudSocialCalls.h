#pragma once
// CloudSocialCalls: the local cloud's sign-in with an outside identity
// provider. The cloud cannot ask QQ, WeChat, Facebook or Twitter, so it
// plays them: linkIdentity() says which provider credential (access token,
// WeChat code, Twitter token and secret) belongs to which account, as the
// provider would answer. A credential it does not know is refused with
// "USER_AUTH_FAILED".
//
//   "jarvo.m.user.qq.login" 1.0 ("userId", "accessToken"), "jarvo.m.user.wx.login" 1.0 ("code"),
//   "jarvo.m.user.facebook.login" 1.0 ("accessToken"),
//   "jarvo.m.user.twitter.login" 1.0 ("accessToken", "accessTokenSecret"),
//   "jarvo.m.user.third.login" 1.0 ("type", "accessToken", "extraInfo")
//
// docs/protocols.md, section 14.4.
//
// Thread-safety: every method may be called from any thread.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class LocalCloud;

class CloudSocialCalls {
public:
    // Provider names: "qq", "wx", "fb", "tw" and any OAuth2 type. The
    // credential: the access token; for "wx" the code; for "tw" the token,
    // a newline and the token secret.
    void linkIdentity(const std::string& provider, const std::string& credential, const std::string& uid);
    std::optional<std::string> uidFor(const std::string& provider, const std::string& credential) const;

    static std::shared_ptr<CloudSocialCalls> registerInto(LocalCloud& cloud);

private:
    mutable std::mutex m_lock;
    std::map<std::pair<std::string, std::string>, std::string> m_identities;
};
