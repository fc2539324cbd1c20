#pragma once
// CloudAccountCalls: the account calls of the local cloud, enough to sign
// in with a password as the app does it:
//
//   "jarvo.m.user.username.token.get" 2.0   -> {"pbKey", "token"}
//   "jarvo.m.user.email.password.login" 3.0  (email, passwd, token, countryCode)
//   "jarvo.m.user.mobile.passwd.login" 3.0   (mobile, passwd, token, countryCode)
//   "jarvo.m.user.info.get" 1.0              -> the account (session)
//   "jarvo.m.user.loginout" 1.0              ends the session (session)
//
// The password arrives as the hex RSA (PKCS #1 v1.5) encryption, under the
// token's public key, of the password's MD5 text. A token serves one login,
// for the account name it was asked for, within five minutes. A wrong
// password and an unknown account give the same answer.
//
// Thread-safety: handlers run on server threads; the token table locks.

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

    static void registerInto(LocalCloud& cloud);

    struct Token {
        std::string name;
        std::string countryCode;
        double expires { 0 };
    };

    // A new token for the name, with the public key text that encrypts the
    // password for it.
    std::pair<std::string, std::string> issueToken(const std::string& name, const std::string& countryCode, double now);
    // The MD5 text sent with the token, when the token is good for the name;
    // the token is used up either way.
    std::optional<std::string> redeem(const std::string& token, const std::string& name, const std::string& countryCode,
        const std::string& encryptedPassword, double now);

private:
    std::shared_ptr<JVRSAKey> privateKey();

    std::mutex m_lock;
    std::shared_ptr<JVRSAKey> m_privateKey;
    std::string m_publicKeyText;
    std::map<std::string, Token> m_tokens;
};
