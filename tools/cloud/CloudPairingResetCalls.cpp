/*
 * Takes back devices that were activated but are in no home. It first walks the caller's tokens to
 * learn which device each one activated, then walks the device ids and removes those that pass
 * every check, so the tokens must be resolved before a device is judged. A reset touches three
 * records: the device, its held mark and its entry in the token's outcomes.
 */
#include "tools/cloud/CloudPairingResetCalls.h"

#include <map>
#include <set>
#include <string>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// The pairing calls' record kinds (CloudPairingCalls.cpp).
constexpr const char* kResetTokenKind = "pairing-token";
constexpr const char* kResetOutcomeKind = "pairing-outcome";
constexpr const char* kResetHeldKind = "pairing-held";

Value resetListParam(const Value& raw)
{
    // Form bodies carry lists as JSON text.
    if (raw.isString())
        return Value::fromJSON(raw.stringValue()).value_or(Value());
    return raw;
}

CloudReply resetUnbound(CloudCallContext& call, CloudHomeStore&)
{
    Value tokens = resetListParam(call.params["tokens"]);
    Value devIds = resetListParam(call.params["devIds"]);
    if (!tokens.isArray() || !devIds.isArray())
        return cloudParamError("a reset needs \"tokens\" and \"devIds\" lists");
    if (tokens.count() > CloudPairingResetCalls::kListLimit || devIds.count() > CloudPairingResetCalls::kListLimit)
        return cloudParamError("a reset names at most 200 tokens and 200 devices");
    CloudStore& store = call.cloud.store();
    std::string uid = cloudUidOf(call);
    // Devices each of the caller's tokens activated, by device id -> (token, uuid).
    std::map<std::string, std::pair<std::string, std::string>> activated;
    for (const Value& token : tokens.arrayValue()) {
        auto record = store.document(kResetTokenKind, token.stringValue());
        // A token of another account is passed over without an error; its devices get no entry in
        // the map, so naming it cannot reset them.
        if (!record || (*record)["uid"].stringValue() != uid)
            continue;
        Value outcomes = store.document(kResetOutcomeKind, token.stringValue()).value_or(Value::dict());
        for (const auto& [uuid, outcome] : outcomes.dictionaryValue())
            if (outcome["status"].intValue() == 1)
                activated[outcome["devId"].stringValue()] = { token.stringValue(), uuid };
    }
    Value reset = Value::array();
    std::int64_t kept = 0;
    std::set<std::string> done;
    for (const Value& id : devIds.arrayValue()) {
        std::string devId = id.stringValue();
        // A repeated id counts once: ["a", "a"] with "a" reset answers reset ["a"] and kept 0.
        if (!done.insert(devId).second)
            continue;
        auto device = store.device(devId);
        auto held = store.document(kResetHeldKind, devId);
        auto found = activated.find(devId);
        // Home id 0 stands for no home. An id the store does not know fails here too and is
        // counted as kept.
        if (!device || device->homeId != 0 || !held || (*held)["uid"].stringValue() != uid
            || found == activated.end()) {
            ++kept;
            continue;
        }
        CloudPublisherChanges::deviceReset(call.cloud, *device);
        if (auto status = store.removeDevice(devId); !status)
            return cloudStoreFailed(status.error());
        (void)store.removeDocument(kResetHeldKind, devId);
        const auto& [token, uuid] = found->second;
        // Read again for each device: one token may have activated several, and each turn must
        // build on the outcomes the turn before it wrote, or cleared entries would come back.
        Value outcomes = store.document(kResetOutcomeKind, token).value_or(Value::dict());
        outcomes.set(uuid, Value());
        (void)store.putDocument(kResetOutcomeKind, token, outcomes);
        reset.append(devId);
    }
    return CloudReply::ok(Value::dict({ { "reset", reset }, { "kept", kept } }));
}

} // namespace

void CloudPairingResetCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, kResetApi, { "2.0" }, resetUnbound);
}
