#pragma once
// CloudAccountCalls: the local cloud's password roads, which carry the
// password RSA-encrypted under a key the cloud issues with a token:
//
//   "jarvo.m.user.username.token.get" 2.0   -> {"pbKey", "token"}  (PKCS #1 v1.5)
//   "jarvo.m.user.uid.token.create" 1.0     -> {"pbKey", "token"}  (raw RSA)
//   "jarvo.m.user.email.password.login" 3.0, "jarvo.m.user.mobile.passwd.login" 3.0,
//   "jarvo.m.user.uid.password.login" 1.0, "jarvo.m.user.uid.password.login.reg" 1.0,
//   "jarvo.m.user.uid.register" 1.0, "jarvo.m.user.email.register" 1.0 and 2.0,
//   "jarvo.m.user.username.register" 3.0, "jarvo.m.user.uid.password.reset" 1.0
//   "jarvo.m.user.info.get" 1.0              -> the account (session)
//   "jarvo.m.user.loginout" 1.0              ends the session (session)
//
// The password arrives as the hex RSA encryption, under the token's public
// key, of the password's MD5 text; the padding is the token call's. A token
// serves one call, for the account name it was asked for, within five
// minutes. A wrong password and an unknown account give the same answer.
// The code roads are CloudCodeCalls, the profile CloudProfileCalls
// (docs/protocols.md, section 14).
//
// Thread-safety: handlers run on server threads; the token table locks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class JVRSAKey;
class LocalCloud;

class CloudAccountCalls {
public:
    static constexpr double kTokenLifetime = 300;

    // The calls' token table, for other password checks.
    // loginKey: asked at the first token for the private RSA key whose
    // public half the tokens hand out; when empty, or when it answers no
    // key or a public key alone, one is made then.
    static std::shared_ptr<CloudAccountCalls> registerInto(LocalCloud& cloud,
        std::function<std::shared_ptr<JVRSAKey>()> loginKey = {});

    struct Token {
        std::string name;
        std::string countryCode;
        double expires { 0 };
        std::uint32_t padding { 1 };
    };

    // A new token for the name, with the public key text that encrypts the
    // password for it (JVRSAKey padding: 1 PKCS #1 v1.5, 0 raw).
    std::pair<std::string, std::string> issueToken(const std::string& name, const std::string& countryCode, double now,
        std::uint32_t padding = 1);
    // The MD5 text sent with the token, when the token is good for the name;
    // the token is used up either way.
    std::optional<std::string> redeem(const std::string& token, const std::string& name, const std::string& countryCode,
        const std::string& encryptedPassword, double now);

private:
    std::shared_ptr<JVRSAKey> privateKey();

    std::mutex m_lock;
    std::function<std::shared_ptr<JVRSAKey>()> m_loginKey;
    std::shared_ptr<JVRSAKey> m_privateKey;
    std::string m_publicKeyText;
    std::map<std::string, Token> m_tokens;
};
