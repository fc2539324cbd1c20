#pragma once
// CloudQRLogins: the QR login of a second client (a pad, a TV) with the
// account of a signed-in phone. The waiting client asks for a token and
// shows it as a QR code; the phone reads what is waiting
// ("jarvo.m.user.qr.token.info") and confirms ("jarvo.m.user.qr.token.login");
// the waiting client then collects its session with the token.
//
//   std::string token = logins.issue("Kalvor Pad", now);
//   logins.confirm(token, "uid-ann", now);      // the phone's account
//   logins.collect(token, now);                 // "uid-ann", once
//
// A token lives kLifetime seconds, is confirmed once and collected once;
// an expired, unknown or used token is refused. Anyone may ask for tokens,
// so at most kMaxWaiting are kept (a new one pushes out the oldest) and an
// expired one is forgotten a further kLifetime on.
//
// Thread-safety: every method may be called from any thread.

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class CloudQRLogins {
public:
    static constexpr double kLifetime = 120;
    static constexpr std::size_t kMaxWaiting = 256;

    enum class Outcome { Confirmed, Unknown, Expired, Used };

    struct Waiting {
        std::string applicationName;
        double expires { 0 };
        std::optional<std::string> confirmedUid;
    };

    // A new token for a client that names itself `applicationName`.
    std::string issue(const std::string& applicationName, double now);
    // The waiting request, while the token is good and not yet confirmed.
    std::optional<Waiting> info(const std::string& token, double now) const;
    Outcome confirm(const std::string& token, const std::string& uid, double now);
    // The confirmed account, once; the token is gone afterwards.
    std::optional<std::string> collect(const std::string& token, double now);
    std::size_t waitingCount() const;

private:
    mutable std::mutex m_lock;
    std::map<std::string, Waiting> m_waiting;
};
