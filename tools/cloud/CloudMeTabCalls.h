#pragma once
// CloudMeTabCalls: what the local cloud answers the "me" tab and the
// account pages (docs/protocols.md, section 17):
//
//   "jarvo.m.msg.new" 1.0                      -> {"<kind>": 0 or 1, ...}   (session)
//   "jarvo.council.feedback.unread.count" 1.0  -> unread answers, integer  (session)
//   "jarvo.m.user.msg.new" 1.0                 -> 1 or 0                    (session)
//   "jarvo.m.timezone.list" 1.0                -> [{"display", "timezoneId"}, ...]
//   "jarvo.m.location.dashboard.unit.list.get" 1.0 {"fieldName": "temp"} -> {"map": {"°C": 1, "°F": 2}}
//   "jarvo.m.user.password.check" 1.0          the login password, token form (session)
//   "s.m.user.mobile.check.code" 1.0           a code sent to the account's own mobile (session)
//
// It also remembers who signed each upload address, so a head picture can
// only be an object the same account uploaded (uploaderOf): for
// kUploadOwnerLifetime seconds of the cloud's clock, at most
// kMaxUploadOwners addresses (the oldest go first). And it holds
// the red-dot answers per account, which tests and the run command set.
//
// Thread-safety: handlers run on server threads; the tables lock.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudAccountCalls;
class LocalCloud;

class CloudMeTabCalls {
public:
    struct RedDots {
        // (The message dot comes from the message centre's unread messages:
        // messages().addMessage.)
        int feedbackUnread { 0 };
        int userMessageNew { 0 };
    };
    struct TimeZone {
        std::string display;
        std::string timezoneId;
    };

    static std::shared_ptr<CloudMeTabCalls> registerInto(LocalCloud& cloud,
        std::shared_ptr<CloudAccountCalls> accountCalls);

    void setRedDots(const std::string& uid, RedDots dots);
    RedDots redDots(const std::string& uid) const;

    static constexpr double kUploadOwnerLifetime = 24 * 3600;
    static constexpr std::size_t kMaxUploadOwners = 4096;
    void recordUpload(const std::string& cloudKey, const std::string& uid, double now);
    std::optional<std::string> uploaderOf(const std::string& cloudKey, double now) const;
    std::size_t uploadOwnerCount() const;

    // Every canonical zone of the system's time-zone data, by standard
    // offset then id; "(UTC+01:00) Berlin, Europe".
    static const std::vector<TimeZone>& timeZones();
    // A listed id, or another name of a listed zone.
    static bool isKnownTimeZone(const std::string& timezoneId);

private:
    mutable std::mutex m_lock;
    std::map<std::string, RedDots> m_redDots;
    struct Upload {
        std::string uid;
        double signedAt { 0 };
    };
    std::map<std::string, Upload> m_uploaders;
};
