/*
 * Answers sign-in calls of outside providers from a table that links a provider and credential to
 * an account. Each registered call extracts that pair from its parameters; one shared handler
 * looks it up, loads the account and opens a session. The handlers share ownership of the table
 * with the caller, who fills it through linkIdentity, and a mutex guards each access.
 */
#include "tools/cloud/CloudSocialCalls.h"

#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

void CloudSocialCalls::linkIdentity(const std::string& provider, const std::string& credential, const std::string& uid)
{
    std::lock_guard guard(m_lock);
    // Linking the same pair again replaces the account it belonged to.
    m_identities[{ provider, credential }] = uid;
}

std::optional<std::string> CloudSocialCalls::uidFor(const std::string& provider, const std::string& credential) const
{
    std::lock_guard guard(m_lock);
    auto it = m_identities.find({ provider, credential });
    // An empty credential is refused even if one was linked, so a call that lacks the parameter
    // cannot match an entry.
    if (it == m_identities.end() || credential.empty())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<CloudSocialCalls> CloudSocialCalls::registerInto(LocalCloud& cloud)
{
    auto calls = std::make_shared<CloudSocialCalls>();
    // `credentialOf` reads the provider and credential from the call.
    auto entry = [calls](std::function<std::pair<std::string, std::string>(const Value&)> credentialOf) {
        // The flag is false because a caller signing in has no session yet; the handler opens it.
        return CloudApiEntry { { "1.0" }, false, [calls, credentialOf](CloudCallContext& call) {
            auto [provider, credential] = credentialOf(call.params);
            auto uid = calls->uidFor(provider, credential);
            auto account = uid ? call.cloud.store().account(*uid) : std::nullopt;
            // An unknown credential and a link to an account that no longer exists get the same
            // answer.
            if (!account)
                return CloudReply::error("USER_AUTH_FAILED", "the provider does not know this credential");
            return cloudaccount::openSession(call, *account);
        } };
    };
    cloud.registerApi("jarvo.m.user.qq.login",
        entry([](const Value& p) { return std::pair { std::string("qq"), p["accessToken"].stringValue() }; }));
    cloud.registerApi("jarvo.m.user.wx.login",
        entry([](const Value& p) { return std::pair { std::string("wx"), p["code"].stringValue() }; }));
    cloud.registerApi("jarvo.m.user.facebook.login",
        entry([](const Value& p) { return std::pair { std::string("fb"), p["accessToken"].stringValue() }; }));
    cloud.registerApi("jarvo.m.user.twitter.login", entry([](const Value& p) {
        // Both parts form one key: token "T" and secret "S" are looked up as "T\nS", so a right
        // token with a wrong secret finds nothing.
        return std::pair { std::string("tw"), p["accessToken"].stringValue() + "\n" + p["accessTokenSecret"].stringValue() };
    }));
    // The provider name comes from the call itself, so type "fb" reads the same links as the
    // Facebook call.
    cloud.registerApi("jarvo.m.user.third.login",
        entry([](const Value& p) { return std::pair { p["type"].stringValue(), p["accessToken"].stringValue() }; }));
    return calls;
}
