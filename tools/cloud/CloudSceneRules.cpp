/*
 * Checks a rule expression against the store and builds the rule to be kept from it, without
 * writing anything itself. accept() goes from the cheap tests of shape and size to each condition,
 * period and action, and the first refusal ends the work. The check functions answer nullopt for a
 * pass and a reply for a refusal. Only an expression that passed them all gets its place in the
 * home's order and its missing ids. The other methods look up, list and trim rules already stored.
 */
#include "tools/cloud/CloudSceneRules.h"

#include <algorithm>
#include <set>

#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/conditions/CloudSceneConditions.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

namespace {

// A new executor has to be listed here to be accepted at all, and needs a branch in checkAction()
// if its entity or properties are to be checked.
const std::set<std::string> kExecutors { "dpIssue", "deviceGroupDpIssue", "irIssue", "irIssueVii", "ruleTrigger",
    "ruleEnable", "ruleDisable", "delay", "appPushTrigger", "mobileVoiceSend", "smsSend" };
// CloudSceneTriggers::holds() evaluates these same five; an operator added here alone would be
// accepted but never hold.
const std::set<std::string> kOperators { "<", "==", ">", "<=", ">=" };
// Kinds the cloud keeps and evaluates (the phone raises geofences).
const std::set<std::int64_t> kConditionKinds { 1, 3, 6, 7, 9, 10, 11, 13 };

CloudReply refuse(const std::string& code, const std::string& message)
{
    return CloudReply::error(code, message);
}

// Takes digits only, so a sign, a space or a decimal point fails, while leading zeros pass. The
// limit of nine digits keeps the largest text, 999999999, within a 32-bit int, which the std::stoi
// and std::stoll calls on checked texts rely on.
bool isDecimal(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Eight random bytes become 16 hex digits after the prefix, the high half of each byte first: 0x3f
// adds "3f". Nothing is looked up in the store, so uniqueness rests on the 64 random bits.
std::string CloudSceneRules::newId(const char* prefix)
{
    static const char* digits = "0123456789abcdef";
    std::string id = prefix;
    for (auto byte : CloudCrypto::randomBytes(8)) {
        id += digits[byte >> 4];
        id += digits[byte & 15];
    }
    return id;
}

namespace {

// An unknown device and one of another home give the same answer, so the refusal does not tell
// them apart.
bool deviceInHome(CloudStore& store, const std::string& devId, std::int64_t homeId)
{
    auto device = store.device(devId);
    return device && device->homeId == homeId;
}

// A data-point condition: [["$dp<id>", op, value]] on a device of the home.
std::optional<CloudReply> checkDataPointCondition(const Value& c, std::int64_t homeId, CloudStore& store)
{
    if (!deviceInHome(store, c["entityId"].stringValue(), homeId))
        return refuse("SCENE_DEVICE_NOT_IN_HOME", "a condition watches a device outside the home");
    const Value& expr = c["expr"];
    // A raw point's condition (condType 2) is its variable alone: any report counts.
    bool raw = c["condType"].intValue() == 2;
    std::size_t terms = raw ? 1 : 3;
    // The shape is settled before any element is read: one term in the outer array, holding one
    // element for a raw point and three otherwise.
    if (!expr.isArray() || expr.arrayValue().size() != 1 || !expr[0].isArray() || expr[0].arrayValue().size() != terms)
        return refuse("SCENE_EXPR_INVALID", raw ? "a raw point's condition holds its variable alone"
                                                : "a data-point condition holds one term of three elements");
    std::string operand = expr[0][0].stringValue();
    std::string dpId = c["entitySubIds"].stringValue();
    // The data point is named twice and both must agree: with "entitySubIds" of "4" the variable
    // has to be "$dp4".
    if (!isDecimal(dpId) || operand != "$dp" + dpId)
        return refuse("SCENE_EXPR_INVALID", "the term's variable must be \"$dp\" and the condition's data point");
    // A raw term ends here because it has no operator or value to check.
    if (raw)
        return std::nullopt;
    if (!kOperators.contains(expr[0][1].stringValue()))
        return refuse("SCENE_EXPR_INVALID", "unknown operator");
    const Value& value = expr[0][2];
    if (!(value.isNumber() || value.isString()))
        return refuse("SCENE_EXPR_INVALID", "the value must be a boolean, a number or an enumeration text");
    // With an ordering operator a boolean or a text is refused: ["$dp1", ">", "high"] fails, while
    // ["$dp1", "==", "high"] passes.
    if (expr[0][1].stringValue() != "==" && (value.isBool() || !value.isNumber()))
        return refuse("SCENE_EXPR_INVALID", "only numbers are ordered");
    return std::nullopt;
}

// Sorts the conditions by kind. Kinds 1, 7, 9 and 13 are settled in their own branch and return
// there; 3 and 11 have an extra test and then share the last one with 6 and 10, for which a
// non-empty expression array is enough.
std::optional<CloudReply> checkCondition(const Value& c, std::int64_t homeId, CloudStore& store)
{
    if (!c.isDictionary())
        return refuse("SCENE_EXPR_INVALID", "a condition must be an object");
    std::int64_t kind = c["entityType"].intValue();
    if (!kConditionKinds.contains(kind))
        return refuse("SCENE_CONDITION_UNSUPPORTED", "unknown condition kind " + std::to_string(kind));
    if (kind == 1 || kind == 7)
        return checkDataPointCondition(c, homeId, store);
    if (kind == 13) {
        if (!deviceInHome(store, c["entityId"].stringValue(), homeId))
            return refuse("SCENE_DEVICE_NOT_IN_HOME", "a condition watches a device outside the home");
        // The term itself is judged by CloudSceneConditions::heldTerm; here "timeWindow" has only
        // to be a number, with no range applied.
        if (!CloudSceneConditions::heldTerm(c["expr"]) || !c["extraInfo"]["timeWindow"].isNumber())
            return refuse("SCENE_EXPR_INVALID", "a held point needs its expression and \"timeWindow\"");
        return std::nullopt;
    }
    if (kind == 9) {
        if (!deviceInHome(store, c["entityId"].stringValue(), homeId))
            return refuse("SCENE_DEVICE_NOT_IN_HOME", "a condition watches a camera outside the home");
        if (!CloudSceneConditions::faceTerms(c["expr"]))
            return refuse("SCENE_EXPR_INVALID", "a face condition is \"$bknow\" and maybe the ids of \"$faceId\" or \"$groupId\"");
        return std::nullopt;
    }
    if (kind == 11 && !deviceInHome(store, c["entityId"].stringValue(), homeId))
        return refuse("SCENE_DEVICE_NOT_IN_HOME", "a condition watches a lock outside the home");
    // Here "entityId" is a city's number and not a device. The first term needs three elements and
    // must start with "$" and the text of "entitySubIds", so a kind "temp" requires "$temp".
    if (kind == 3 && (!CloudWeatherTable::city(c["entityId"].intValue()) || c["expr"][0].arrayValue().size() != 3
                         || c["expr"][0][0].stringValue() != "$" + c["entitySubIds"].stringValue()))
        return refuse("SCENE_EXPR_INVALID", "a weather condition names a known city and its kind");
    if (!c["expr"].isArray() || c["expr"].arrayValue().empty())
        return refuse("SCENE_EXPR_INVALID", "a condition needs an expression");
    return std::nullopt;
}

// Start and end are required whatever the period's "timeInterval" says. Their order is not
// compared: "22:00" to "06:00" passes, and CloudSceneTriggers::inPeriod() reads it as running over
// midnight.
std::optional<CloudReply> checkPreCondition(const Value& p)
{
    if (!p.isDictionary() || p["condType"].stringValue() != "timeCheck" || !p["expr"].isDictionary())
        return refuse("SCENE_EXPR_INVALID", "an effective period is a \"timeCheck\" with an expression object");
    for (const char* key : { "start", "end" }) {
        std::string t = p["expr"][key].stringValue();
        // The length and colon tests come first, so both substr calls are in range and std::stoi
        // sees exactly two digits: "23:59" passes, "24:00" and "7:30" do not.
        if (t.size() != 5 || t[2] != ':' || !isDecimal(t.substr(0, 2)) || !isDecimal(t.substr(3))
            || std::stoi(t.substr(0, 2)) > 23 || std::stoi(t.substr(3)) > 59)
            return refuse("SCENE_EXPR_INVALID", "a period's start and end are \"HH:mm\"");
    }
    std::string loops = p["expr"]["loops"].stringValue();
    // Missing loops are allowed. The characters run from Sunday to Saturday, so "0111110" means
    // Monday to Friday.
    if (!loops.empty() && (loops.size() != 7 || loops.find_first_not_of("01") != std::string::npos))
        return refuse("SCENE_EXPR_INVALID", "loops are seven characters 0 or 1");
    return std::nullopt;
}

// Checks what the executor acts on: a device, a group, another rule or a length of time. The
// notice executors use none of these and pass once their name is known.
std::optional<CloudReply> checkAction(const Value& a, std::int64_t homeId, const std::string& ruleId,
    CloudStore& store)
{
    if (!a.isDictionary())
        return refuse("SCENE_EXPR_INVALID", "an action must be an object");
    std::string executor = a["actionExecutor"].stringValue();
    std::string entity = a["entityId"].stringValue();
    if (!CloudSceneRules::isKnownExecutor(executor))
        return refuse("SCENE_EXECUTOR_UNKNOWN", "unknown executor \"" + executor + "\"");
    const Value& property = a["executorProperty"];
    if (executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii" || executor == "deviceGroupDpIssue") {
        // An action without points would have nothing to send. Only the ids are checked below; the
        // values are taken as they are.
        if (!property.isDictionary() || property.isEmpty())
            return refuse("SCENE_EXPR_INVALID", "a data-point action needs its points");
        for (const auto& [dp, value] : property.dictionaryValue())
            if (!isDecimal(dp))
                return refuse("SCENE_EXPR_INVALID", "data-point ids are decimal texts");
        // A group's id is in the same "entityId" field as a device's, so the executor decides
        // which of the two is looked up.
        if (executor == "deviceGroupDpIssue") {
            auto group = CloudHomeStore(store).group(entity);
            if (!group || (*group)["homeId"].intValue() != homeId)
                return refuse("SCENE_GROUP_NOT_IN_HOME", "the action names a group outside the home");
        } else if (!deviceInHome(store, entity, homeId)) {
            return refuse("SCENE_DEVICE_NOT_IN_HOME", "the action names a device outside the home");
        }
    } else if (executor == "ruleTrigger" || executor == "ruleEnable" || executor == "ruleDisable") {
        // Tested before the lookup, so an empty id is refused with this code too and not as a rule
        // outside the home.
        if (entity.empty() || entity == ruleId)
            return refuse("SCENE_RULE_SELF_REFERENCE", "a rule does not run or switch itself");
        auto target = CloudSceneRules::rule(store, entity);
        if (!target || (*target)["homeId"].intValue() != homeId)
            return refuse("SCENE_RULE_NOT_IN_HOME", "the action names a rule outside the home");
        // The target's type must fit the verb. Running needs a rule without conditions; switching
        // needs one with conditions, since accept() stores a tap-to-run rule as enabled whatever
        // the expression says.
        bool wantsTapToRun = executor == "ruleTrigger";
        if (CloudSceneRules::isTapToRun(*target) != wantsTapToRun)
            return refuse("SCENE_EXPR_INVALID", wantsTapToRun ? "only tap-to-run scenes are run by a rule"
                                                              : "only automations are switched by a rule");
    } else if (executor == "delay") {
        auto seconds = CloudSceneRules::delaySeconds(property);
        // One minute and 30 seconds give 90 and pass; zero of both is refused. 300 minutes give
        // 18000, exactly the limit tested next, and one second more is too long.
        if (!seconds || *seconds <= 0)
            return refuse("SCENE_EXPR_INVALID", "a delay is whole minutes and seconds, more than none");
        if (*seconds > CloudSceneRules::kMaxDelaySeconds)
            return refuse("SCENE_LIMIT_EXCEEDED", "a delay is at most five hours");
    }
    return std::nullopt;
}

// A geofence condition's entity is its fence: the cloud names it, with no
// "_" in it, since the phone's region names are "<home>_<fence>".
Value withFenceIds(const Value& conditions)
{
    Value out = Value::array();
    for (Value c : conditions.arrayValue()) {
        std::string fence = c["entityId"].stringValue();
        // An id in the expected form is kept, so saving a rule again leaves its fence under the
        // same name. Something like "fence-a_b" is replaced, because the underscore would blur
        // where the home ends and the fence begins.
        if (c["entityType"].intValue() == 10 && (!fence.starts_with("fence-") || fence.find('_') != std::string::npos))
            c.set("entityId", CloudSceneRules::newId("fence-"));
        out.append(c);
    }
    return out;
}

// Gives every element without one an id.
Value withIds(const Value& list, const char* prefix)
{
    // Starts as an array, so a list left out of the expression is stored as an empty array.
    Value out = Value::array();
    for (Value element : list.arrayValue()) {
        // Ids already present survive a save, so an element can still be recognised by its id
        // afterwards.
        if (element["id"].stringValue().empty())
            element.set("id", CloudSceneRules::newId(prefix));
        out.append(element);
    }
    return out;
}

} // namespace

bool CloudSceneRules::isKnownExecutor(const std::string& executor)
{
    return kExecutors.contains(executor);
}

std::optional<std::int64_t> CloudSceneRules::delaySeconds(const Value& property)
{
    // Both parts may come as a number or as a text. Numbers are turned into text so one test
    // covers both: -5 becomes "-5" and fails on its sign.
    std::string minutes = property["minutes"].isNumber() ? std::to_string(property["minutes"].intValue())
                                                          : property["minutes"].stringValue();
    std::string seconds = property["seconds"].isNumber() ? std::to_string(property["seconds"].intValue())
                                                          : property["seconds"].stringValue();
    // A missing part counts as zero, so a delay may name only minutes or only seconds.
    if (minutes.empty())
        minutes = "0";
    if (seconds.empty())
        seconds = "0";
    if (!isDecimal(minutes) || !isDecimal(seconds))
        return std::nullopt;
    // Seconds are not held below 60: 1 minute and 90 seconds make 150. Nine digits in each part
    // stay far inside 64 bits.
    return std::stoll(minutes) * 60 + std::stoll(seconds);
}

// An empty id is answered without asking the store.
std::optional<Value> CloudSceneRules::rule(CloudStore& store, const std::string& ruleId)
{
    if (ruleId.empty())
        return std::nullopt;
    return store.document(kRuleKind, ruleId);
}

// Copies the rule and puts filtered lists in place of the old ones. Either list can come back
// empty, and a rule left without conditions then counts as tap-to-run in isTapToRun().
std::optional<Value> CloudSceneRules::withoutDevice(const Value& rule, const std::string& devId)
{
    bool named = false;
    // Besides filtering, this sets the shared flag "named" on a match, so it must have run over
    // both lists before the flag is tested.
    auto keep = [&](const Value& list, auto names) {
        Value kept = Value::array();
        for (const auto& entry : list.arrayValue()) {
            if (names(entry))
                named = true;
            else
                kept.append(entry);
        }
        return kept;
    };
    Value conditions = keep(rule["conditions"], [&](const Value& c) { return c["entityId"].stringValue() == devId; });
    // An action's "entityId" can also be a group or a rule, so it is matched only for the
    // executors that act on a device. Conditions are matched whatever their kind.
    Value actions = keep(rule["actions"], [&](const Value& a) {
        std::string executor = a["actionExecutor"].stringValue();
        return a["entityId"].stringValue() == devId
            && (executor == "dpIssue" || executor == "irIssue" || executor == "irIssueVii");
    });
    if (!named)
        return std::nullopt;
    Value kept = rule;
    // The key is replaced only where it existed, so a rule kept without "conditions" does not gain
    // an empty list.
    if (rule.contains("conditions"))
        kept.set("conditions", conditions);
    kept.set("actions", actions);
    return kept;
}

std::vector<Value> CloudSceneRules::rulesOf(CloudStore& store, std::int64_t homeId)
{
    std::vector<Value> rules;
    for (auto& [id, rule] : store.documents(kRuleKind))
        if (rule["homeId"].intValue() == homeId)
            rules.push_back(rule);
    // Rules with an equal "order" stay in the sequence in which the store listed them.
    std::stable_sort(rules.begin(), rules.end(),
        [](const Value& a, const Value& b) { return a["order"].intValue() < b["order"].intValue(); });
    return rules;
}

// Returns the finished rule for the caller to store. The refusal is written only on the way out
// with nullopt and is untouched on success.
std::optional<Value> CloudSceneRules::accept(const Value& expr, std::int64_t homeId, const std::string& ruleId,
    CloudStore& store, CloudReply& refusal)
{
    auto refused = [&](CloudReply reply) {
        refusal = std::move(reply);
        return std::nullopt;
    };
    if (!expr.isDictionary())
        return refused(refuse("SCENE_EXPR_INVALID", "\"ruleExpr\" must be an object"));
    std::string name = expr["name"].stringValue();
    if (name.empty())
        return refused(refuse("SCENE_EXPR_INVALID", "a rule needs a name"));
    // Counts UTF-16 units straight from the UTF-8 bytes. A continuation byte adds 0, the lead byte
    // of a four-byte character adds 2 because it needs a surrogate pair, and any other byte adds
    // 1. "é" (C3 A9) is 1 and an emoji starting with F0 is 2, so 45 such emoji just fill the
    // limit.
    std::size_t units = 0;
    for (unsigned char c : name)
        units += (c & 0xC0) != 0x80 ? ((c >> 3) == 0x1E ? 2 : 1) : 0;
    if (units > kMaxNameUnits)
        return refused(refuse("SCENE_LIMIT_EXCEEDED", "a name is at most 90 characters"));
    const Value& conditions = expr["conditions"];
    const Value& preConditions = expr["preConditions"];
    const Value& actions = expr["actions"];
    // Conditions and periods may be missing or null, which later reads as an empty list; actions
    // must be there as an array.
    if ((!conditions.isNil() && !conditions.isNull() && !conditions.isArray())
        || (!preConditions.isNil() && !preConditions.isNull() && !preConditions.isArray()) || !actions.isArray())
        return refused(refuse("SCENE_EXPR_INVALID", "conditions, periods and actions are arrays"));
    if (actions.arrayValue().empty())
        return refused(refuse("SCENE_EXPR_INVALID", "a rule needs an action"));
    // Sizes are tested before the elements, so an oversized list costs no store lookups.
    if (conditions.arrayValue().size() > kMaxConditions || preConditions.arrayValue().size() > kMaxPreConditions
        || actions.arrayValue().size() > kMaxActions)
        return refused(refuse("SCENE_LIMIT_EXCEEDED", "at most 10 conditions, 1 period and 30 actions"));
    // Unset (0, as a tap-to-run scene's record has it) means "any".
    std::int64_t matchType = expr["matchType"].intValue() == 0 ? 1 : expr["matchType"].intValue();
    if (matchType != 1 && matchType != 2)
        return refused(refuse("SCENE_EXPR_INVALID", "matchType is 1 (any) or 2 (all)"));
    for (const auto& c : conditions.arrayValue())
        if (auto r = checkCondition(c, homeId, store))
            return refused(*r);
    for (const auto& p : preConditions.arrayValue())
        if (auto r = checkPreCondition(p))
            return refused(*r);
    for (const auto& a : actions.arrayValue())
        if (auto r = checkAction(a, homeId, ruleId, store))
            return refused(*r);

    // A rule being replaced keeps its place and skips the limit below, so a full home can still
    // edit its rules.
    auto existing = rule(store, ruleId);
    std::int64_t order = 0;
    if (existing) {
        order = (*existing)["order"].intValue();
    } else {
        auto rules = rulesOf(store, homeId);
        // The new rule is not in the list yet: with 199 stored it is accepted as the 200th, with
        // 200 it is refused.
        if (rules.size() >= kMaxRulesPerHome)
            return refused(refuse("SCENE_LIMIT_EXCEEDED", "a home holds at most 200 rules"));
        // A new rule goes behind the highest order in use: after 0, 1 and 4 it gets 5, and in an
        // empty home 0. Gaps are not filled.
        for (const auto& r : rules)
            order = std::max(order, r["order"].intValue() + 1);
    }
    bool tapToRun = conditions.arrayValue().empty();
    // Built key by key, so anything else in the expression is dropped. That includes "savedBy",
    // which CloudSceneNotices::send() reads and which therefore has to be set outside this
    // function.
    Value stored = Value::dict({ { "id", ruleId }, { "homeId", homeId }, { "name", name },
        { "enabled", tapToRun ? true : expr["enabled"].boolValue() }, { "stickyOnTop", expr["stickyOnTop"].boolValue() },
        { "matchType", matchType }, { "displayColor", expr["displayColor"].stringValue() },
        { "coverIcon", expr["coverIcon"].stringValue() }, { "background", expr["background"].stringValue() },
        { "preConditions", withIds(preConditions, "pre-") }, { "conditions", withIds(withFenceIds(conditions), "cond-") },
        { "actions", withIds(actions, "act-") }, { "order", order } });
    // Only the cloud marks a rule as its own; a save keeps the mark.
    if (existing && (*existing)["predefined"].boolValue())
        stored.set("predefined", true);
    for (const char* flag : kKeptFlags) {
        // The fallback lets a save that leaves a flag out keep it: a stored true stays true until
        // the expression sends a false.
        bool value = expr[flag].isBool() ? expr[flag].boolValue() : existing && (*existing)[flag].boolValue();
        stored.set(flag, value);
    }
    return stored;
}
