#include "tools/cloud/CloudGatewaySceneIds.h"

#include <mutex>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudSceneRules.h"
#include "tools/cloud/CloudStore.h"

namespace {

std::int64_t numberOf(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    const std::string& text = value.stringValue();
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(text);
}

std::mutex& allocationLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

std::set<std::int64_t> CloudGatewaySceneIds::heldByRules(CloudStore& store, const std::string& gwId, std::int64_t homeId)
{
    std::set<std::int64_t> held;
    for (const auto& rule : CloudSceneRules::rulesOf(store, homeId))
        for (const auto& action : rule["actions"].arrayValue()) {
            const Value& extra = action["extraProperty"];
            if (extra["gwId"].stringValue() != gwId)
                continue;
            if (std::int64_t sid = numberOf(extra["sid"]); sid >= 1 && sid <= kMaxSceneId)
                held.insert(sid);
        }
    return held;
}

void CloudGatewaySceneIds::settle(CloudStore& store, const Value& rule)
{
    std::lock_guard lock(allocationLock());
    std::set<std::pair<std::string, std::int64_t>> held;
    for (const auto& action : rule["actions"].arrayValue()) {
        const Value& extra = action["extraProperty"];
        if (std::int64_t sid = numberOf(extra["sid"]); sid != 0 && !extra["gwId"].stringValue().empty())
            held.insert({ extra["gwId"].stringValue(), sid });
    }
    std::set<std::string> gateways;
    for (const auto& [gwId, sid] : held)
        gateways.insert(gwId);
    for (const auto& gwId : gateways) {
        auto leases = store.document(kLeaseKind, gwId);
        if (!leases)
            continue;
        Value kept = Value::array();
        for (const auto& lease : leases->arrayValue())
            if (!held.contains({ gwId, lease["sid"].intValue() }))
                kept.append(lease);
        // A lease left behind only delays the number's return.
        (void)store.putDocument(kLeaseKind, gwId, kept);
    }
}

CloudGatewaySceneIds::Allocation CloudGatewaySceneIds::allocate(CloudStore& store, const std::string& gwId,
    std::int64_t homeId)
{
    std::lock_guard lock(allocationLock());
    double now = Clock::current().wallNow();
    std::set<std::int64_t> taken = heldByRules(store, gwId, homeId);
    // Leases still running; ended ones and those a rule now holds go.
    Value leases = Value::array();
    Value stored = store.document(kLeaseKind, gwId).value_or(Value::array());
    for (const auto& lease : stored.arrayValue()) {
        std::int64_t sid = lease["sid"].intValue();
        if (!lease.isDictionary() || lease["until"].doubleValue() <= now || taken.contains(sid))
            continue;
        taken.insert(sid);
        leases.append(lease);
    }
    Allocation allocation;
    for (std::int64_t n = 1; n <= kMaxSceneId && allocation.sid == 0; ++n)
        if (!taken.contains(n))
            allocation.sid = n;
    if (allocation.sid != 0)
        leases.append(Value::dict({ { "sid", allocation.sid }, { "until", now + kLeaseSeconds } }));
    if (auto status = store.putDocument(kLeaseKind, gwId, leases); !status)
        allocation.storeError = status.error().message();
    return allocation;
}
