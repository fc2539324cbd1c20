#pragma once
// CloudVerificationCodes: the six-digit codes the local cloud "sends" by SMS
// or e-mail for sign-in, registration, password reset and binding, and its
// outbox, where tests and the run command read what was sent.
//
//   auto code = codes.issue("86", "13800000000", now, CloudVerificationCodes::kLogin);
//   codes.check("86", "13800000000", *code, now, CloudVerificationCodes::kLogin);   // Good, once
//   codes.lastSentTo("13800000000");                                                 // the outbox
//
// A code is good for kLifetime seconds, for one successful check and for
// checks of the kind it was sent for (a code sent without a kind, kAny,
// serves every kind). A new code for the same account name replaces the
// old. A wrong code does not use the code up until kMaxWrongChecks wrong
// checks, which throw it away. A name gets a new code at most once in
// kResendInterval seconds and kMaxSendsPerHour times an hour, so codes
// cannot be guessed by asking again and again.
//
// Thread-safety: every method may be called from any thread.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class CloudVerificationCodes {
public:
    static constexpr double kLifetime = 300;
    static constexpr double kResendInterval = 60;
    static constexpr int kMaxSendsPerHour = 10;
    static constexpr int kMaxWrongChecks = 5;

    // What a code is for: the `codeType` numbers of the account calls.
    static constexpr int kAny = 0;
    static constexpr int kRegister = 1;
    static constexpr int kLogin = 2;
    static constexpr int kReset = 3;

    enum class Check { Good, Wrong, Expired };

    // The new code, or nullopt when the name asked too often (nothing is
    // sent then and the old code stays).
    std::optional<std::string> issue(const std::string& countryCode, const std::string& name, double now,
        int kind = kAny);
    // `consume` false: a good code stays for the call that follows.
    Check check(const std::string& countryCode, const std::string& name, const std::string& code, double now,
        int kind = kAny, bool consume = true);
    std::optional<std::string> lastSentTo(const std::string& name) const;

private:
    struct Issued {
        std::string code;
        double expires { 0 };
        int kind { kAny };
        int wrongChecks { 0 };
    };

    mutable std::mutex m_lock;
    // Key: country code, a space, the name.
    std::map<std::string, Issued> m_codes;
    std::map<std::string, std::deque<double>> m_sendTimes;
    std::map<std::string, std::string> m_outbox;
};
