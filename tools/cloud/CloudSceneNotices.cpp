/*
 * Turns one notice action of a rule into messages or a charged outbox record, and keeps the
 * prepaid counts behind it. A push goes straight to the accounts of the home. A call or SMS first
 * finds the home's owner, checks who saved the rule, takes one unit from the owner's quota
 * document and then files the notice in the outbox. Quotas and sent notices both live as documents
 * in the CloudStore, and one mutex keeps a spend and a quota change from interleaving.
 */
#include "tools/cloud/CloudSceneNotices.h"

#include <algorithm>
#include <mutex>

#include "tools/cloud/CloudAlarms.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"
#include "tools/cloud/CloudNumberForms.h"

namespace {

// One mutex for the whole process, created on first use, so spends of different owners also wait
// for each other.
std::mutex& spendLock()
{
    static std::mutex lock;
    return lock;
}

// Status 1 reports a notice that went out and 2 one that failed; a success leaves the code and the
// message empty.
Value noticeOutcome(std::int64_t status, const std::string& code = {}, const std::string& message = {})
{
    return Value::dict({ { "execStatus", status }, { "errorCode", code }, { "errorMsg", message } });
}

// One document per account and way, such as "u1/sms" and "u1/call", so calls and SMS are counted
// apart.
std::string quotaKey(const std::string& uid, const std::string& way) { return uid + "/" + way; }

} // namespace

namespace CloudSceneNotices {

// Takes no lock itself: send() calls it while holding spendLock(), and a std::mutex must not be
// locked twice by one thread.
Value quota(const CloudStore& store, const std::string& uid, const std::string& way)
{
    if (auto kept = store.document(kQuotaKind, quotaKey(uid, way)))
        return *kept;
    return Value::dict({ { "remainingTimes", 0 }, { "expireDate", 0 }, { "packageStatus", 0 } });
}

void setQuota(CloudStore& store, const std::string& uid, const std::string& way, std::int64_t remaining,
    std::int64_t expireDate, std::int64_t packageStatus)
{
    // Without the lock a new quota could be lost: send() reads 3, this writes 10, then send()
    // writes 2 over it.
    std::lock_guard guard(spendLock());
    (void)store.putDocument(kQuotaKind, quotaKey(uid, way),
        Value::dict({ { "remainingTimes", std::max<std::int64_t>(0, remaining) }, { "expireDate", expireDate },
            { "packageStatus", packageStatus } }));
}

// Gives an empty text for an unknown home, which send() treats like a missing account.
std::string payerOfHome(const CloudStore& store, std::int64_t homeId)
{
    auto home = store.home(homeId);
    return home ? home->ownerUid : std::string();
}

bool hasPaidNotice(const Value& rule)
{
    const auto& actions = rule["actions"].arrayValue();
    return std::any_of(actions.begin(), actions.end(), [](const Value& a) {
        return a["actionExecutor"].stringValue() == "smsSend" || a["actionExecutor"].stringValue() == "mobileVoiceSend";
    });
}

Value send(LocalCloud& cloud, const Value& rule, const std::string& executor)
{
    CloudStore& store = cloud.store();
    std::int64_t homeId = rule["homeId"].intValue();
    std::string ruleName = rule["name"].stringValue();
    std::string text = "\"" + ruleName + "\" ran";
    if (executor == "appPushTrigger") {
        // A home message for everyone in the home, pushed as any message
        // is; its link opens the rule that sent it.
        auto accounts = CloudHomeStore(store).accountsIn(homeId);
        if (accounts.empty())
            return noticeOutcome(2, "NOT_EXISTS", "the home has nobody to notify");
        const std::string link = "kalvorsmart://editScene?sceneId=" + rule["id"].stringValue();
        for (const auto& uid : accounts)
            CloudAlarms::notice(cloud, uid, 2, ruleName, text, link, CloudPictures::url(cloud, "message_automation.png"));
        return noticeOutcome(1);
    }
    // Every executor other than "mobileVoiceSend" that gets this far is handled as an SMS.
    std::string way = executor == "mobileVoiceSend" ? kCall : kSms;
    std::string payer = payerOfHome(store, homeId);
    auto account = payer.empty() ? std::nullopt : store.account(payer);
    if (!account)
        return noticeOutcome(2, "NOT_EXISTS", "the home has no owner to notify");
    // The owner's package pays only for the owner's own rules.
    std::string savedBy = rule["savedBy"].stringValue();
    // A rule that carries no "savedBy" passes this test and is charged to the owner.
    if (!savedBy.empty() && savedBy != payer)
        return noticeOutcome(2, "NOTICE_NOT_OWNERS_RULE", "only a rule the home's owner saved spends the owner's calls and SMS");
    std::string to = !account->mobile.empty() ? account->mobile : account->username;
    {
        // Held until the outbox record is written, since both the remaining count and "seq" are
        // read first and written back later.
        std::lock_guard guard(spendLock());
        Value left = quota(store, payer, way);
        std::int64_t remaining = left["remainingTimes"].intValue();
        if (remaining <= 0)
            return noticeOutcome(2, "NOTICE_QUOTA_EXHAUSTED",
                std::string(way == kCall ? "no phone calls" : "no SMS") + " left in the package");
        // Only the count changes; "expireDate" and "packageStatus" are written back as read. With
        // 1 left this stores 0, and the next notice is refused above.
        left.set("remainingTimes", remaining - 1);
        // The charge is stored before the notice, so a failed quota write returns with nothing
        // added to the outbox.
        if (auto status = store.putDocument(kQuotaKind, quotaKey(payer, way), left); !status)
            return noticeOutcome(2, "JARVO_COMMON_ERROR", status.error().message());
        std::string id = CloudSceneRules::newId("notice-");
        // "seq" is the number of records already there: 0 for the first notice, 1 for the second.
        // It orders notices that share the same "time".
        Value sent = Value::dict({ { "id", id }, { "way", way }, { "uid", payer }, { "to", to }, { "ruleId", rule["id"] },
            { "ruleName", ruleName }, { "text", text }, { "time", CloudNumberForms::integerTime(cloud.now()) },
            { "seq", std::int64_t(store.documents(kOutboxKind).size()) } });
        if (auto status = store.putDocument(kOutboxKind, id, sent); !status)
            return noticeOutcome(2, "JARVO_COMMON_ERROR", status.error().message());
    }
    return noticeOutcome(1);
}

std::vector<Value> outbox(const CloudStore& store)
{
    std::vector<Value> sent;
    for (const auto& [id, notice] : store.documents(kOutboxKind))
        sent.push_back(notice);
    // Ids are random and say nothing about age, so the order comes from "seq".
    std::stable_sort(sent.begin(), sent.end(), [](const Value& a, const Value& b) { return a["seq"].intValue() < b["seq"].intValue(); });
    return sent;
}

} // namespace CloudSceneNotices
