#include "tools/cloud/CloudAccountCalls.h"

#include "foundation/crypto/JVRSAKey.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

constexpr const char* kLoginFailed = "USER_PASSWD_WRONG";

// The key text the app reads: bare Base64 of the SubjectPublicKeyInfo.
std::string bareKeyText(const std::string& pem)
{
    std::string out;
    std::size_t start = 0;
    while (start < pem.size()) {
        std::size_t end = pem.find('\n', start);
        if (end == std::string::npos)
            end = pem.size();
        std::string line = pem.substr(start, end - start);
        if (!line.starts_with("-----"))
            out += line;
        start = end + 1;
    }
    return out;
}

CloudReply passwordLogin(const std::shared_ptr<CloudAccountCalls>& calls, CloudCallContext& call, const char* nameKey)
{
    const Value& p = call.params;
    std::string name = p[nameKey].stringValue();
    std::string countryCode = p["countryCode"].stringValue();
    auto md5 = calls->redeem(p["token"].stringValue(), name, countryCode, p["passwd"].stringValue(), call.now);
    if (!md5)
        return CloudReply::error(kLoginFailed, "the account or password is wrong");
    CloudStore& store = call.cloud.store();
    auto account = store.accountByName(countryCode, name);
    if (!account || !store.checkPassword(account->uid, *md5))
        return CloudReply::error(kLoginFailed, "the account or password is wrong");
    auto session = store.createSession(account->uid, call.app.appKey, call.now);
    if (!session)
        return CloudReply::error("SYSTEM_ERROR", "no session could be made");
    return CloudReply::ok(call.cloud.loginResult(*account, *session));
}

} // namespace

std::shared_ptr<JVRSAKey> CloudAccountCalls::privateKey()
{
    if (!m_privateKey) {
        auto [publicKey, privateKey] = JVRSAKey::generateKeyPair(2048);
        if (publicKey && privateKey) {
            m_privateKey = privateKey;
            m_publicKeyText = bareKeyText(publicKey->publicKeyPEM());
        }
    }
    return m_privateKey;
}

std::pair<std::string, std::string> CloudAccountCalls::issueToken(const std::string& name, const std::string& countryCode,
    double now)
{
    std::lock_guard guard(m_lock);
    privateKey();
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it->second.expires < now ? m_tokens.erase(it) : std::next(it);
    std::string token = hexEncode(CloudCrypto::randomBytes(16));
    m_tokens[token] = Token { name, countryCode, now + kTokenLifetime };
    return { token, m_publicKeyText };
}

std::optional<std::string> CloudAccountCalls::redeem(const std::string& token, const std::string& name,
    const std::string& countryCode, const std::string& encryptedPassword, double now)
{
    std::shared_ptr<JVRSAKey> key;
    {
        std::lock_guard guard(m_lock);
        auto it = m_tokens.find(token);
        if (it == m_tokens.end())
            return std::nullopt;
        Token issued = it->second;
        m_tokens.erase(it);
        if (issued.expires < now || issued.name != name || issued.countryCode != countryCode)
            return std::nullopt;
        key = m_privateKey;
    }
    auto cipher = hexDecode(encryptedPassword);
    if (!key || !cipher)
        return std::nullopt;
    auto plain = key->decrypt(*cipher, JVRSAKey::kPaddingPKCS1);
    if (!plain || plain->size() != 32)
        return std::nullopt;
    return stringFromBytes(*plain);
}

void CloudAccountCalls::registerInto(LocalCloud& cloud)
{
    auto calls = std::make_shared<CloudAccountCalls>();

    cloud.registerApi("jarvo.m.user.username.token.get", CloudApiEntry { { "2.0" }, false, [calls](CloudCallContext& call) {
        auto [token, key] = calls->issueToken(call.params["username"].stringValue(),
            call.params["countryCode"].stringValue(), call.now);
        if (key.empty())
            return CloudReply::error("SYSTEM_ERROR", "no key pair");
        return CloudReply::ok(Value::dict({ { "pbKey", key }, { "token", token } }));
    } });

    cloud.registerApi("jarvo.m.user.email.password.login", CloudApiEntry { { "3.0" }, false,
        [calls](CloudCallContext& call) { return passwordLogin(calls, call, "email"); } });
    cloud.registerApi("jarvo.m.user.mobile.passwd.login", CloudApiEntry { { "3.0" }, false,
        [calls](CloudCallContext& call) { return passwordLogin(calls, call, "mobile"); } });

    cloud.registerApi("jarvo.m.user.info.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        auto account = call.cloud.store().account(call.session->uid);
        if (!account)
            return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
        Value info = call.cloud.loginResult(*account, *call.session);
        info.remove("sid");
        info.remove("ecode");
        return CloudReply::ok(info);
    } });

    cloud.registerApi("jarvo.m.user.loginout", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (!call.cloud.endSession(call.session->sid))
            return CloudReply::error("SYSTEM_ERROR", "the session could not be ended");
        return CloudReply::ok(true);
    } });
}
