#pragma once
// CloudSceneNotices: what the local cloud does for a rule's notice actions
// (docs/protocols.md, section 46): a push to every account of the home on
// its user topic (MQTT 52), and the paid phone calls and SMS, which spend
// the home owner's quota and land in an outbox that tests and the run
// command read instead of a telephone network.
//
//   CloudSceneNotices::setQuota(cloud.store(), "owner-uid", CloudSceneNotices::kSms, 1);
//   Value outcome = CloudSceneNotices::send(cloud, rule, "smsSend");   // {"execStatus", "errorCode", "errorMsg"}
//   auto sent = CloudSceneNotices::outbox(cloud.store());
//
// A notice without quota left is not sent and is logged as failed
// ("NOTICE_QUOTA_EXHAUSTED"); the quota never goes below 0. Only a rule the
// owner saved last ("savedBy") spends the owner's quota: an administrator's
// is refused at save and, saved before, fails with "NOTICE_NOT_OWNERS_RULE".
//
// Thread-safety: every function may be called from any thread; a spend is
// one read and write of the quota under one lock.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class CloudStore;
class LocalCloud;

namespace CloudSceneNotices {

inline constexpr const char* kQuotaKind = "notice-quota";
inline constexpr const char* kOutboxKind = "notice-outbox";
inline constexpr const char* kCall = "call";
inline constexpr const char* kSms = "sms";

// {"remainingTimes", "expireDate", "packageStatus"}; a missing package has 0 left.
Value quota(const CloudStore& store, const std::string& uid, const std::string& way);
void setQuota(CloudStore& store, const std::string& uid, const std::string& way, std::int64_t remaining,
    std::int64_t expireDate = 0, std::int64_t packageStatus = 1);

// The account that pays for, and receives, a home's paid notices: its owner.
std::string payerOfHome(const CloudStore& store, std::int64_t homeId);
// Whether the rule has a paid notice (a call or an SMS) among its actions.
bool hasPaidNotice(const Value& rule);

// Sends one notice of the rule; the action's outcome for the run's log.
Value send(LocalCloud& cloud, const Value& rule, const std::string& executor);

// Every call and SMS sent, oldest first: {"id", "way", "uid", "to", "ruleId", "ruleName", "text", "time"}.
std::vector<Value> outbox(const CloudStore& store);

} // namespace CloudSceneNotices
