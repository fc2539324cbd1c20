#include "tools/cloud/conditions/CloudSceneConditions.h"

#include <algorithm>
#include <sstream>

#include "tools/cloud/CloudSceneTriggers.h"
#include "tools/cloud/CloudTimerSchedule.h"

namespace {

constexpr std::int64_t kTimer = 6, kWeather = 3, kHeld = 13, kFence = 10, kLock = 11, kFace = 9;

std::vector<std::string> splitComma(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ','))
        if (!piece.empty())
            out.push_back(piece);
    return out;
}

std::string textOf(const Value& v)
{
    if (v.isString())
        return v.stringValue();
    if (v.isNumber() && !v.isBool())
        return std::to_string(v.intValue());
    return {};
}

} // namespace

std::optional<std::pair<std::string, Value>> CloudSceneConditions::heldTerm(const Value& expr)
{
    // [[ [ ["$dp1","==",v], "condCalculate", "$calObj" ], "==", true ]]
    if (!expr.isArray() || expr.arrayValue().size() != 1)
        return std::nullopt;
    const Value& test = expr[0];
    if (!test.isArray() || test.arrayValue().size() != 3 || test[1].stringValue() != "==" || !test[2].isBool()
        || !test[2].boolValue())
        return std::nullopt;
    const Value& wrapper = test[0];
    if (!wrapper.isArray() || wrapper.arrayValue().size() != 3 || wrapper[1].stringValue() != "condCalculate"
        || wrapper[2].stringValue() != "$calObj")
        return std::nullopt;
    const Value& comparison = wrapper[0];
    if (!comparison.isArray() || comparison.arrayValue().size() != 3 || comparison[1].stringValue() != "==")
        return std::nullopt;
    std::string operand = comparison[0].stringValue();
    if (!operand.starts_with("$dp") || operand.size() == 3
        || operand.find_first_not_of("0123456789", 3) != std::string::npos)
        return std::nullopt;
    const Value& value = comparison[2];
    if (!(value.isBool() || value.isString() || value.isNumber()))
        return std::nullopt;
    return std::pair { operand.substr(3), value };
}

void CloudSceneConditions::put(const Value& ruleValue, double now, const PointsOf& pointsOf,
    const WeatherOf& weatherOf)
{
    std::string id = ruleValue["id"].stringValue();
    remove(id);
    auto rule = std::make_shared<Rule>();
    rule->id = id;
    rule->order = m_nextOrder++;
    rule->all = ruleValue["matchType"].intValue() == 2;
    rule->enabled = ruleValue["enabled"].boolValue();
    rule->preConditions = ruleValue["preConditions"];
    rule->dataPoints = Value::array();
    for (const auto& c : ruleValue["conditions"].arrayValue()) {
        const std::int64_t kind = c["entityType"].intValue();
        const Value& term = c["expr"][0];
        if (kind == 1 || kind == 7) {
            rule->dataPoints.append(c);
        } else if (kind == kTimer && term.isDictionary()) {
            Condition t { Kind::Timer, "timer" };
            t.timer = term;
            rule->conditions.push_back(std::move(t));
        } else if (kind == kWeather && term.isArray() && term.arrayValue().size() == 3) {
            Condition w { Kind::Weather, c["entityId"].stringValue(), c["entitySubIds"].stringValue() };
            w.op = term[1].stringValue();
            w.value = term[2];
            w.held = CloudSceneTriggers::holds(w.op, weatherOf(c["entityId"].intValue(), w.dpId), w.value);
            rule->conditions.push_back(std::move(w));
        } else if (kind == kHeld) {
            auto held = heldTerm(c["expr"]);
            if (!held)
                continue;
            Condition h { Kind::Held, c["entityId"].stringValue(), held->first };
            h.op = "==";
            h.value = held->second;
            h.window = std::max<double>(0, c["extraInfo"]["timeWindow"].doubleValue());
            if (CloudSceneTriggers::holds("==", pointsOf(h.entity)[h.dpId], h.value))
                h.heldSince = now;
            rule->conditions.push_back(std::move(h));
        } else if (kind == kFence && term.isArray() && term.arrayValue().size() == 3) {
            Condition f { Kind::Fence, c["entityId"].stringValue() };
            f.value = term[2];
            rule->conditions.push_back(std::move(f));
        } else if (kind == kFace && faceTerms(c["expr"])) {
            Condition f { Kind::Face, c["entityId"].stringValue() };
            f.value = c["expr"];
            rule->conditions.push_back(std::move(f));
        } else if (kind == kLock && term.isArray() && term.arrayValue().size() == 3
            && term[1].stringValue() == "inRange") {
            Condition l { Kind::Lock, c["entityId"].stringValue(), c["entitySubIds"].stringValue() };
            l.value = term[2];
            rule->conditions.push_back(std::move(l));
        }
    }
    if (rule->conditions.empty())
        return;
    m_rules[id] = rule;
    for (std::size_t i = 0; i < rule->conditions.size(); ++i)
        if (rule->conditions[i].kind == Kind::Timer)
            schedule(rule, i, now);
}

void CloudSceneConditions::schedule(const RulePtr& rule, std::size_t index, double after)
{
    if (auto next = CloudTimerSchedule::nextRun(rule->conditions[index].timer, after))
        m_timers.emplace(*next, std::pair { std::weak_ptr<Rule>(rule), index });
}

void CloudSceneConditions::remove(const std::string& ruleId)
{
    // Timer entries of a removed rule expire with its last reference.
    m_rules.erase(ruleId);
}

void CloudSceneConditions::clear()
{
    m_rules.clear();
    m_timers.clear();
}

bool CloudSceneConditions::dataPointsHold(const Rule& rule, const PointsOf& pointsOf) const
{
    for (const auto& c : rule.dataPoints.arrayValue()) {
        const Value& term = c["expr"][0];
        std::string operand = term[0].stringValue();
        if (!operand.starts_with("$dp"))
            return false;
        if (!CloudSceneTriggers::holds(term[1].stringValue(), pointsOf(c["entityId"].stringValue())[operand.substr(3)], term[2]))
            return false;
    }
    return true;
}

bool CloudSceneConditions::othersHoldExcept(const Rule& rule, const Condition* except, const PointsOf& pointsOf) const
{
    for (const auto& c : rule.conditions) {
        if (&c == except)
            continue;
        if (c.kind == Kind::Timer || c.kind == Kind::Fence || c.kind == Kind::Lock || c.kind == Kind::Face || !c.held)
            return false;
    }
    return dataPointsHold(rule, pointsOf);
}

bool CloudSceneConditions::othersHold(const std::string& ruleId) const
{
    auto it = m_rules.find(ruleId);
    if (it == m_rules.end() || !it->second->all)
        return true;
    for (const auto& c : it->second->conditions)
        if (c.kind == Kind::Timer || c.kind == Kind::Fence || c.kind == Kind::Lock || c.kind == Kind::Face || !c.held)
            return false;
    return true;
}

bool CloudSceneConditions::fires(const Rule& rule, double now) const
{
    return rule.enabled && CloudSceneTriggers::inPeriod(rule.preConditions, now);
}

std::vector<std::string> CloudSceneConditions::ordered(std::vector<std::pair<std::uint64_t, std::string>> fired)
{
    std::sort(fired.begin(), fired.end());
    fired.erase(std::unique(fired.begin(), fired.end()), fired.end());
    std::vector<std::string> ids;
    for (auto& [order, id] : fired)
        ids.push_back(std::move(id));
    return ids;
}

std::vector<std::string> CloudSceneConditions::due(double from, double to, const PointsOf& pointsOf,
    const WeatherOf&)
{
    std::vector<std::pair<std::uint64_t, std::string>> fired;
    std::vector<std::pair<RulePtr, std::size_t>> again;
    while (!m_timers.empty() && m_timers.begin()->first <= to) {
        auto [at, entry] = *m_timers.begin();
        m_timers.erase(m_timers.begin());
        auto rule = entry.first.lock();
        auto found = rule ? m_rules.find(rule->id) : m_rules.end();
        if (found == m_rules.end() || found->second != rule)
            continue;
        // A moment before `from` was skipped by a jump of the clock.
        if (at > from) {
            const Condition& c = rule->conditions[entry.second];
            if (fires(*rule, at) && (!rule->all || othersHoldExcept(*rule, &c, pointsOf)))
                fired.emplace_back(rule->order, rule->id);
        }
        again.emplace_back(rule, entry.second);
    }
    for (const auto& [rule, index] : again)
        schedule(rule, index, to);
    for (const auto& [id, rule] : m_rules) {
        bool turned = false;
        for (auto& c : rule->conditions) {
            if (c.kind != Kind::Held || !c.heldSince || c.heldFired || *c.heldSince + c.window > to)
                continue;
            c.heldFired = true;
            c.held = true;
            turned = true;
        }
        if (turned && fires(*rule, to) && (!rule->all || othersHoldExcept(*rule, nullptr, pointsOf)))
            fired.emplace_back(rule->order, rule->id);
    }
    return ordered(std::move(fired));
}

std::vector<std::string> CloudSceneConditions::onWeather(std::int64_t cityId, const WeatherOf& weatherOf, double now,
    const PointsOf& pointsOf)
{
    std::vector<std::pair<std::uint64_t, std::string>> fired;
    const std::string city = std::to_string(cityId);
    for (const auto& [id, rule] : m_rules) {
        bool turned = false;
        for (auto& c : rule->conditions) {
            if (c.kind != Kind::Weather || c.entity != city)
                continue;
            bool holds = CloudSceneTriggers::holds(c.op, weatherOf(cityId, c.dpId), c.value);
            turned = turned || (holds && !c.held);
            c.held = holds;
        }
        if (turned && fires(*rule, now) && (!rule->all || othersHoldExcept(*rule, nullptr, pointsOf)))
            fired.emplace_back(rule->order, rule->id);
    }
    return ordered(std::move(fired));
}

std::vector<std::string> CloudSceneConditions::onReport(const std::string& devId, const Value& reported, double now,
    const PointsOf& pointsOf, const WeatherOf&)
{
    std::vector<std::pair<std::uint64_t, std::string>> fired;
    if (!reported.isDictionary())
        return {};
    for (const auto& [id, rule] : m_rules) {
        for (auto& c : rule->conditions) {
            if (c.entity != devId)
                continue;
            if (c.kind == Kind::Held && reported.contains(c.dpId)) {
                bool holds = CloudSceneTriggers::holds("==", reported[c.dpId], c.value);
                if (!holds) {
                    c.heldSince.reset();
                    c.heldFired = false;
                    c.held = false;
                } else if (!c.heldSince) {
                    // The time runs from the report that made it true.
                    c.heldSince = now;
                    c.heldFired = false;
                }
            } else if (c.kind == Kind::Face) {
                for (const auto& [dp, value] : reported.dictionaryValue())
                    if (faceRecognised(c.value, value) && fires(*rule, now)
                        && (!rule->all || othersHoldExcept(*rule, &c, pointsOf))) {
                        fired.emplace_back(rule->order, rule->id);
                        break;
                    }
            } else if (c.kind == Kind::Lock) {
                const auto ids = splitComma(textOf(c.value));
                for (const auto& dp : splitComma(c.dpId)) {
                    if (!reported.contains(dp))
                        continue;
                    std::string member = textOf(reported[dp]);
                    if (!member.empty() && std::find(ids.begin(), ids.end(), member) != ids.end() && fires(*rule, now)
                        && (!rule->all || othersHoldExcept(*rule, &c, pointsOf)))
                        fired.emplace_back(rule->order, rule->id);
                }
            }
        }
    }
    return ordered(std::move(fired));
}

std::vector<std::string> CloudSceneConditions::onFence(const std::string& fenceId, const std::string& action,
    double now, const PointsOf& pointsOf, const WeatherOf&)
{
    std::vector<std::pair<std::uint64_t, std::string>> fired;
    for (const auto& [id, rule] : m_rules)
        for (const auto& c : rule->conditions)
            if (c.kind == Kind::Fence && c.entity == fenceId && c.value.stringValue() == action && fires(*rule, now)
                && (!rule->all || othersHoldExcept(*rule, &c, pointsOf)))
                fired.emplace_back(rule->order, rule->id);
    return ordered(std::move(fired));
}

std::vector<std::string> CloudSceneConditions::rulesOfFence(const std::string& fenceId) const
{
    std::vector<std::string> out;
    for (const auto& [id, rule] : m_rules)
        for (const auto& c : rule->conditions)
            if (c.kind == Kind::Fence && c.entity == fenceId) {
                out.push_back(id);
                break;
            }
    return out;
}

bool CloudSceneConditions::faceTerms(const Value& expr)
{
    const auto& terms = expr.arrayValue();
    if (!expr.isArray() || terms.empty() || terms.size() > 2)
        return false;
    const Value& known = terms[0];
    if (!known.isArray() || known.arrayValue().size() != 3 || known[0].stringValue() != "$bknow"
        || known[1].stringValue() != "==" || !known[2].isBool())
        return false;
    if (terms.size() == 1)
        return true;
    const Value& ids = terms[1];
    std::string variable = ids.isArray() && ids.arrayValue().size() == 3 ? ids[0].stringValue() : "";
    return known[2].boolValue() && (variable == "$faceId" || variable == "$groupId") && ids[1].stringValue() == "inRange"
        && ids[2].isString() && !ids[2].stringValue().empty();
}

bool CloudSceneConditions::faceRecognised(const Value& expr, const Value& reported)
{
    if (!reported.isString())
        return false;
    auto event = Value::fromJSON(reported.stringValue());
    if (!event || !event->isDictionary() || !(*event)["bknow"].isBool())
        return false;
    const auto& terms = expr.arrayValue();
    if ((*event)["bknow"].boolValue() != terms[0][2].boolValue())
        return false;
    if (terms.size() == 1)
        return true;
    std::string key = terms[1][0].stringValue().substr(1);
    const auto ids = splitComma(terms[1][2].stringValue());
    std::string who = textOf((*event)[key]);
    return !who.empty() && std::find(ids.begin(), ids.end(), who) != ids.end();
}
