#pragma once
// CloudVerificationCodes: the six-digit codes the local cloud "sends" by SMS
// or e-mail for sign-in, registration, password reset and binding, and its
// outbox, where tests and the run command read what was sent.
//
//   std::string code = codes.issue("86", "13800000000", now);
//   codes.check("86", "13800000000", code, now);   // Good, once
//   codes.lastSentTo("13800000000");               // the outbox
//
// A code is good for kLifetime seconds and for one successful check; a new
// code for the same account name replaces the old one. A wrong code does
// not use the code up.
//
// Thread-safety: every method may be called from any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>

class CloudVerificationCodes {
public:
    static constexpr double kLifetime = 300;

    enum class Check { Good, Wrong, Expired };

    std::string issue(const std::string& countryCode, const std::string& name, double now);
    // `consume` false: a good code stays for the call that follows.
    Check check(const std::string& countryCode, const std::string& name, const std::string& code, double now,
        bool consume = true);
    std::optional<std::string> lastSentTo(const std::string& name) const;

private:
    struct Issued {
        std::string code;
        double expires { 0 };
    };

    mutable std::mutex m_lock;
    // Key: country code, a space, the name.
    std::map<std::string, Issued> m_codes;
    std::map<std::string, std::string> m_outbox;
};
