/*
 * Registers the cloud's password account calls and keeps the RSA key and tokens they depend on. A
 * client first asks for a token and public key through issue(), then sends its password's MD5 text
 * encrypted with that key; redeem() spends the token and recovers the text. Login, registration
 * and reset handlers go through passwordOf() for this, then work on the store, and logins and
 * registrations end by opening a session. The handlers that redeem tokens share one
 * CloudAccountCalls object, whose m_lock guards the token map and the key.
 */
#include "tools/cloud/CloudAccountCalls.h"

#include "foundation/crypto/JVRSAKey.h"
#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudAccountSupport.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

using namespace cloudaccount;

namespace {

// The key text the app reads: bare Base64 of the SubjectPublicKeyInfo.
std::string bareKeyText(const std::string& pem)
{
    // Lines starting with "-----" are dropped and the rest are joined without their newlines,
    // leaving one unbroken Base64 string. A last line without a newline is still taken.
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

// An unusable token, an unknown account and a wrong password share this answer, so the caller
// cannot tell which it was.
CloudReply loginFailed()
{
    return CloudReply::error(kPasswordWrong, "the account or password is wrong");
}

// The MD5 text of the password the call carries under `passwordKey`,
// redeemed with its token for the account `name`.
std::optional<std::string> passwordOf(const std::shared_ptr<CloudAccountCalls>& calls, CloudCallContext& call,
    const std::string& name, const char* passwordKey = "passwd")
{
    // The name given here must be the exact text the token was issued for. Once redeem() has been
    // called the token is spent, even if a later step of the call fails, so a retry needs a new
    // one.
    const Value& p = call.params;
    // The app always says "ifencrypt" 1; older clients leave it out.
    if (p.contains("ifencrypt") && p["ifencrypt"].intValue() != 1)
        return std::nullopt;
    return calls->redeem(p["token"].stringValue(), name, p["countryCode"].stringValue(), p[passwordKey].stringValue(),
        call.now);
}

CloudReply passwordLogin(const std::shared_ptr<CloudAccountCalls>& calls, CloudCallContext& call, const char* nameKey)
{
    std::string name = call.params[nameKey].stringValue();
    std::string countryCode = call.params["countryCode"].stringValue();
    auto md5 = passwordOf(calls, call, name);
    if (!md5)
        return loginFailed();
    CloudStore& store = call.cloud.store();
    // nameKey is compared as text, not as a pointer. A uid is looked up by itself, while an email
    // or mobile is looked up together with the country code.
    auto account = std::string(nameKey) == "uid" ? store.account(name) : store.accountByName(countryCode, name);
    if (!account || !store.checkPassword(account->uid, *md5))
        return loginFailed();
    return openSession(call, *account);
}

// Registration with an encrypted password; `fill` names the account.
CloudReply passwordRegistration(const std::shared_ptr<CloudAccountCalls>& calls, CloudCallContext& call,
    const std::string& name, const std::function<void(CloudAccount&)>& fill)
{
    if (name.empty())
        return CloudReply::error(kParamError, "no account name");
    // The token is redeemed before the account is created, so a client told that the account
    // exists must fetch another token before trying a different name.
    auto md5 = passwordOf(calls, call, name);
    if (!md5)
        return loginFailed();
    CloudAccount account;
    account.countryCode = call.params["countryCode"].stringValue();
    // fill runs during this call and is not kept, which is why the handlers' lambdas may capture
    // their local name by reference.
    fill(account);
    auto created = createAccount(call.cloud, account, *md5);
    if (!created)
        return CloudReply::error(kIsExists, "the account exists");
    return openSession(call, *created);
}

// The padding is stored with the token and decides how redeem() decrypts: 0 for none, any other
// value for PKCS#1. An empty key text means that no key pair could be made.
CloudReply issue(const std::shared_ptr<CloudAccountCalls>& calls, CloudCallContext& call, const std::string& name,
    std::uint32_t padding)
{
    auto [token, key] = calls->issueToken(name, call.params["countryCode"].stringValue(), call.now, padding);
    if (key.empty())
        return CloudReply::error("SYSTEM_ERROR", "no key pair");
    return CloudReply::ok(Value::dict({ { "pbKey", key }, { "token", token } }));
}

} // namespace

// Call with m_lock held, as issueToken() does. The first key obtained is kept for the life of the
// object, since passwords encrypted for outstanding tokens can only be opened with it. If
// generation fails nothing is cached, and the next call tries again.
std::shared_ptr<JVRSAKey> CloudAccountCalls::privateKey()
{
    if (m_privateKey)
        return m_privateKey;
    // A supplied key is used only if it holds the private half, which decryption needs; with a
    // public key alone, or none, a fresh pair is generated.
    if (auto given = m_loginKey ? m_loginKey() : nullptr; given && given->kind() == JVRSAKey::Kind::Private) {
        m_privateKey = given;
        m_publicKeyText = bareKeyText(given->publicKeyPEM());
        return m_privateKey;
    }
    auto [publicKey, privateKey] = JVRSAKey::generateKeyPair(2048);
    if (publicKey && privateKey) {
        // The key and its public text are set together, so the text handed to clients matches the
        // key that redeem() uses.
        m_privateKey = privateKey;
        m_publicKeyText = bareKeyText(publicKey->publicKeyPEM());
    }
    return m_privateKey;
}

std::pair<std::string, std::string> CloudAccountCalls::issueToken(const std::string& name, const std::string& countryCode,
    double now, std::uint32_t padding)
{
    std::lock_guard guard(m_lock);
    privateKey();
    // Expired tokens are swept each time one is issued, so tokens that are never redeemed do not
    // pile up. erase() returns the next iterator, so the loop advances itself only when it keeps
    // an entry.
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it->second.expires < now ? m_tokens.erase(it) : std::next(it);
    // 16 random bytes make a token of 32 hex characters.
    std::string token = hexEncode(CloudCrypto::randomBytes(16));
    m_tokens[token] = Token { name, countryCode, now + kTokenLifetime, padding };
    return { token, m_publicKeyText };
}

std::optional<std::string> CloudAccountCalls::redeem(const std::string& token, const std::string& name,
    const std::string& countryCode, const std::string& encryptedPassword, double now)
{
    std::shared_ptr<JVRSAKey> key;
    Token issued;
    {
        std::lock_guard guard(m_lock);
        auto it = m_tokens.find(token);
        if (it == m_tokens.end())
            return std::nullopt;
        issued = it->second;
        // The token is erased before its checks, so one attempt uses it up even when the name or
        // country code is wrong.
        m_tokens.erase(it);
        // Expiry is strict, as in the sweep: a token with expires 160 still works when now is 160
        // and is refused at 160.5.
        if (issued.expires < now || issued.name != name || issued.countryCode != countryCode)
            return std::nullopt;
        key = m_privateKey;
    }
    // The RSA work runs outside the lock so that other calls need not wait for it; the copied
    // token and the shared pointer to the key stay valid without it.
    auto cipher = hexDecode(encryptedPassword);
    if (!key || !cipher)
        return std::nullopt;
    auto plain = key->decrypt(*cipher, issued.padding == 0 ? JVRSAKey::kPaddingNone : JVRSAKey::kPaddingPKCS1);
    // An MD5 written in hex has 32 characters, so a result of any other length is treated as a
    // failed decryption.
    if (!plain || plain->size() != 32)
        return std::nullopt;
    return stringFromBytes(*plain);
}

// The handlers that redeem or issue tokens capture the shared pointer, so the object lives as long
// as any of them, even if the caller drops the returned one.
std::shared_ptr<CloudAccountCalls> CloudAccountCalls::registerInto(LocalCloud& cloud,
    std::function<std::shared_ptr<JVRSAKey>()> loginKey)
{
    auto calls = std::make_shared<CloudAccountCalls>();
    calls->m_loginKey = std::move(loginKey);

    // Tokens issued for a username expect PKCS#1 padding; those issued for a uid, below, expect
    // none. The client has to encrypt to match the call that gave it the token.
    cloud.registerApi("jarvo.m.user.username.token.get", CloudApiEntry { { "2.0" }, false, [calls](CloudCallContext& call) {
        return issue(calls, call, call.params["username"].stringValue(), 1);
    } });
    cloud.registerApi("jarvo.m.user.uid.token.create", CloudApiEntry { { "1.0" }, false, [calls](CloudCallContext& call) {
        return issue(calls, call, call.params["uid"].stringValue(), 0);
    } });

    // The three logins differ only in the parameter that names the account, which must equal the
    // name the token was requested for.
    cloud.registerApi("jarvo.m.user.email.password.login", CloudApiEntry { { "3.0" }, false,
        [calls](CloudCallContext& call) { return passwordLogin(calls, call, "email"); } });
    cloud.registerApi("jarvo.m.user.mobile.passwd.login", CloudApiEntry { { "3.0" }, false,
        [calls](CloudCallContext& call) { return passwordLogin(calls, call, "mobile"); } });
    cloud.registerApi("jarvo.m.user.uid.password.login", CloudApiEntry { { "1.0" }, false,
        [calls](CloudCallContext& call) { return passwordLogin(calls, call, "uid"); } });

    // Logs in when the uid exists and registers it when it does not. A wrong password for an
    // existing uid is refused and never replaces the stored one.
    cloud.registerApi("jarvo.m.user.uid.password.login.reg", CloudApiEntry { { "1.0" }, false, [calls](CloudCallContext& call) {
        std::string uid = call.params["uid"].stringValue();
        auto md5 = passwordOf(calls, call, uid);
        if (!md5)
            return loginFailed();
        CloudStore& store = call.cloud.store();
        if (auto account = store.account(uid)) {
            if (!store.checkPassword(uid, *md5))
                return loginFailed();
            return openSession(call, *account);
        }
        CloudAccount account;
        account.uid = uid;
        account.countryCode = call.params["countryCode"].stringValue();
        auto created = createAccount(call.cloud, account, *md5);
        if (!created)
            return CloudReply::error(kIsExists, "the account exists");
        // Only a newly created account gets a home. The result is dropped on purpose: the session
        // is opened even if the home could not be made.
        if (call.params["createGroup"].boolValue())
            (void)store.createHome(CloudHome { 0, created->uid, "My Home", "", 0, 0 });
        return openSession(call, *created);
    } });

    cloud.registerApi("jarvo.m.user.uid.register", CloudApiEntry { { "1.0" }, false, [calls](CloudCallContext& call) {
        std::string uid = call.params["uid"].stringValue();
        return passwordRegistration(calls, call, uid, [&](CloudAccount& a) { a.uid = uid; });
    } });
    cloud.registerApi("jarvo.m.user.email.register", CloudApiEntry { { "1.0", "2.0" }, false, [calls](CloudCallContext& call) {
        std::string email = call.params["email"].stringValue();
        // The code is checked before the password token is redeemed, so a wrong code leaves the
        // token usable for another try. Version 1.0 skips this step.
        if (call.version == "2.0") {
            // 2.0 proves the address with the code sent to it first.
            auto check = call.cloud.verificationCodes().check(call.params["countryCode"].stringValue(), email,
                call.params["authCode"].stringValue(), call.now);
            if (auto failure = codeFailure(check, email))
                return *failure;
        }
        return passwordRegistration(calls, call, email, [&](CloudAccount& a) { a.email = email; });
    } });
    cloud.registerApi("jarvo.m.user.username.register", CloudApiEntry { { "3.0" }, false, [calls](CloudCallContext& call) {
        std::string name = call.params["username"].stringValue();
        auto check = call.cloud.verificationCodes().check(call.params["countryCode"].stringValue(), name,
            call.params["authCode"].stringValue(), call.now, CloudVerificationCodes::kRegister);
        if (auto failure = codeFailure(check, name))
            return *failure;
        // The name is stored as the username and also as a contact: one containing "@" becomes the
        // email, while one such as "5550100" becomes the mobile number.
        return passwordRegistration(calls, call, name, [&](CloudAccount& a) {
            a.username = name;
            if (name.find('@') != std::string::npos)
                a.email = name;
            else
                a.mobile = name;
        });
    } });

    cloud.registerApi("jarvo.m.user.uid.password.reset", CloudApiEntry { { "1.0" }, false, [calls](CloudCallContext& call) {
        std::string uid = call.params["uid"].stringValue();
        auto md5 = passwordOf(calls, call, uid, "newPasswd");
        if (!md5 || !call.cloud.store().account(uid))
            return loginFailed();
        if (!call.cloud.store().setPassword(uid, *md5))
            return CloudReply::error("SYSTEM_ERROR", "the password could not be kept");
        // Sessions end only after the new password has been stored, so a failed write leaves the
        // existing ones running.
        endSessionsOf(call.cloud, uid, "modifyPwd");
        return CloudReply::ok(true);
    } });

    // This call and the logout below are the entries flagged true, and the ones that read
    // call.session. The account is looked up again because it may have gone while the session was
    // open.
    cloud.registerApi("jarvo.m.user.info.get", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        auto account = call.cloud.store().account(call.session->uid);
        if (!account)
            return CloudReply::error("USER_SESSION_INVALID", "the account is gone");
        // The answer reuses the login result, minus "sid" and "ecode", which belong to the session
        // and not to the account's details.
        Value info = call.cloud.loginResult(*account, *call.session);
        info.remove("sid");
        info.remove("ecode");
        return CloudReply::ok(info);
    } });

    // Ends just the session that made the call, by its sid; the account's other sessions go on,
    // unlike after a password reset.
    cloud.registerApi("jarvo.m.user.loginout", CloudApiEntry { { "1.0" }, true, [](CloudCallContext& call) {
        if (!call.cloud.endSession(call.session->sid))
            return CloudReply::error("SYSTEM_ERROR", "the session could not be ended");
        return CloudReply::ok(true);
    } });
    return calls;
}
