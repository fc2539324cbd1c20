/*
 * Decides which rules a device's report sets off, by watching for conditions that turn from false
 * to true. put() takes a rule's data-point conditions and seeds each with whether it holds at that
 * moment; onReport() compares new values with that state, updates it and returns the ids of the
 * rules to run. Rules are shared between a map by id and a list per device, so put() and remove()
 * must keep the two in step. Periods are tested last, against the local time of their own zone.
 */
#include "tools/cloud/CloudSceneTriggers.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/conditions/CloudSunTimes.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

namespace {

// The same two kinds that CloudSceneRules checks as data-point conditions; put() skips the others.
bool isDataPointKind(std::int64_t kind)
{
    return kind == 1 || kind == 7;
}

// "HH:mm" as minutes of the day; -1 when it is not one.
int minutesOf(const std::string& text)
{
    // Length first, so the fixed positions below exist. "07:30" gives 450 and "24:00" gives -1.
    if (text.size() != 5 || text[2] != ':')
        return -1;
    for (std::size_t i : { 0u, 1u, 3u, 4u })
        if (text[i] < '0' || text[i] > '9')
            return -1;
    int hours = (text[0] - '0') * 10 + (text[1] - '0');
    int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    return hours < 24 && minutes < 60 ? hours * 60 + minutes : -1;
}

} // namespace

bool CloudSceneTriggers::holds(const std::string& op, const Value& current, const Value& wanted)
{
    // A point with no value yet satisfies nothing.
    if (current.isNil() || current.isNull())
        return false;
    if (op == "==") {
        // Booleans are settled before numbers, so true never equals 1.
        if (current.isBool() || wanted.isBool())
            return current.isBool() && wanted.isBool() && current.boolValue() == wanted.boolValue();
        // Compared as doubles, so 20 equals 20.0.
        if (current.isNumber() && wanted.isNumber())
            return current.doubleValue() == wanted.doubleValue();
        return current.isString() && wanted.isString() && current.stringValue() == wanted.stringValue();
    }
    if (!current.isNumber() || !wanted.isNumber() || current.isBool() || wanted.isBool())
        return false;
    double a = current.doubleValue(), b = wanted.doubleValue();
    if (op == "<")
        return a < b;
    if (op == ">")
        return a > b;
    if (op == "<=")
        return a <= b;
    if (op == ">=")
        return a >= b;
    return false;
}

// Every "timeCheck" has to hold, other entries are passed over, and an empty list means the rule
// may run at any time.
bool CloudSceneTriggers::inPeriod(const Value& preConditions, double now)
{
    for (const auto& pre : preConditions.arrayValue()) {
        if (pre["condType"].stringValue() != "timeCheck")
            continue;
        const Value& expr = pre["expr"];
        // An unknown zone name falls back to UTC. The offset is taken for this very moment, so
        // summer time is included.
        auto zone = NSTimeZone::timeZoneWithName(expr["timeZoneId"].stringValue()).value_or(NSTimeZone::UTC());
        double local = now + zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(now));
        // Rounds down, so a moment before 1970 still falls on the right day. Day 0 gives weekday
        // 4; the second remainder below keeps negatives in range, with day -5 giving 6, a
        // Saturday.
        auto days = std::int64_t(std::floor(local / 86400));
        int minute = int((local - double(days) * 86400) / 60);
        // 1970-01-01 was a Thursday; the loops start on Sunday.
        int weekday = int(((days + 4) % 7 + 7) % 7);
        std::string loops = expr["loops"].stringValue();
        // Loops that are missing, of another length or all zeros mean no restriction, which also
        // keeps the indexing below within seven characters.
        bool everyDay = loops.size() != 7 || loops == "0000000";
        std::string interval = expr["timeInterval"].stringValue();
        if (interval == "daytime" || interval == "night") {
            // Sunrise and sunset at the period's city; no known city, no period.
            const auto* city = CloudWeatherTable::city(expr["cityId"].intValue());
            if (!city)
                return false;
            bool day = CloudSunTimes::isDaytime(city->latitude, city->longitude, zone, now);
            // A night after midnight belongs to the day it began on.
            int dayOfLoops = interval == "night" && minute < 12 * 60 ? (weekday + 6) % 7 : weekday;
            // At 02:00 on Monday a night is looked up under Sunday, since the minute is before
            // noon.
            if (day != (interval == "daytime") || !(everyDay || loops[std::size_t(dayOfLoops)] == '1'))
                return false;
            continue;
        }
        int start = minutesOf(expr["start"].stringValue());
        int end = minutesOf(expr["end"].stringValue());
        if (start < 0 || end < 0)
            return false;
        bool inside = false;
        // Both ends count, the last for its whole minute. A period from 22:00 to 06:00 has start
        // 1320 and end 360: at 23:00 on Friday the second branch asks for Friday, at 05:00 on
        // Saturday the third asks for Friday too.
        if (start <= end)
            inside = minute >= start && minute <= end && (everyDay || loops[std::size_t(weekday)] == '1');
        else if (minute >= start)
            inside = everyDay || loops[std::size_t(weekday)] == '1';
        else if (minute <= end)
            // After midnight the period belongs to the day it began on.
            inside = everyDay || loops[std::size_t((weekday + 6) % 7)] == '1';
        if (!inside)
            return false;
    }
    return true;
}

void CloudSceneTriggers::put(const Value& ruleValue, const PointsOf& pointsOf)
{
    std::string id = ruleValue["id"].stringValue();
    // The old version goes first, even if the new one turns out to have nothing to watch and is
    // not stored.
    remove(id);
    auto rule = std::make_shared<Rule>();
    rule->id = id;
    // A rule put again gets a new number and so moves behind the others in the firing order.
    rule->order = m_nextOrder++;
    rule->all = ruleValue["matchType"].intValue() == 2;
    rule->enabled = ruleValue["enabled"].boolValue();
    rule->preConditions = ruleValue["preConditions"];
    for (const auto& condition : ruleValue["conditions"].arrayValue()) {
        if (!isDataPointKind(condition["entityType"].intValue()))
            continue;
        const Value& term = condition["expr"][0];
        std::string operand = term[0].stringValue();
        if (!operand.starts_with("$dp"))
            continue;
        // "$dp12" is cut to "12", the key used in reports. Seeding from the current value keeps a
        // rule saved while its condition is already true from firing until it has turned false and
        // true again.
        Condition c { condition["entityId"].stringValue(), operand.substr(3), term[1].stringValue(), term[2], false };
        // A raw condition (the operand alone) never holds between reports.
        c.held = !c.op.empty() && holds(c.op, pointsOf(c.devId)[c.dpId], c.value);
        rule->conditions.push_back(std::move(c));
    }
    if (rule->conditions.empty())
        return;
    rule->allHeld = allHold(*rule);
    m_rules[id] = rule;
    for (const auto& condition : rule->conditions) {
        auto& list = m_byDevice[condition.devId];
        // A rule with two conditions on one device is listed once; otherwise one report would
        // return its id twice.
        if (std::find(list.begin(), list.end(), rule) == list.end())
            list.push_back(rule);
    }
}

void CloudSceneTriggers::remove(const std::string& ruleId)
{
    auto it = m_rules.find(ruleId);
    if (it == m_rules.end())
        return;
    // This copy keeps the rule alive after the erase, as its conditions are still needed to find
    // the device lists.
    auto rule = it->second;
    m_rules.erase(it);
    // A second condition on the same device may find the list already gone, which is why a missing
    // one is skipped.
    for (const auto& condition : rule->conditions) {
        auto found = m_byDevice.find(condition.devId);
        if (found == m_byDevice.end())
            continue;
        std::erase(found->second, rule);
        if (found->second.empty())
            m_byDevice.erase(found);
    }
}

void CloudSceneTriggers::clear()
{
    m_rules.clear();
    m_byDevice.clear();
}

// A raw condition is never held, so this is false for any rule that has one; onReport() treats
// those separately.
bool CloudSceneTriggers::allHold(const Rule& rule) const
{
    return std::all_of(rule.conditions.begin(), rule.conditions.end(), [](const Condition& c) { return c.held; });
}

std::vector<std::string> CloudSceneTriggers::onReport(const std::string& devId, const Value& reported,
    const PointsOf&, double now)
{
    std::vector<std::pair<std::uint64_t, std::string>> fired;
    auto it = m_byDevice.find(devId);
    if (it == m_byDevice.end() || !reported.isDictionary())
        return {};
    for (const auto& rule : it->second) {
        bool anyTurnedTrue = false;
        for (auto& condition : rule->conditions) {
            // A report may carry only some points; conditions on the rest keep their last known
            // state.
            if (condition.devId != devId || !reported.contains(condition.dpId))
                continue;
            // A raw point's condition is its report itself: every report counts.
            if (condition.op.empty()) {
                anyTurnedTrue = true;
                continue;
            }
            bool now = holds(condition.op, reported[condition.dpId], condition.value);
            // Only the change to true counts. For "> 25", the reports 24, 26, 27, 24, 26 set this
            // at the second and the fifth.
            anyTurnedTrue = anyTurnedTrue || (now && !condition.held);
            condition.held = now;
        }
        // Read before it is overwritten, since firing with "all" needs the state from before this
        // report.
        bool wasAll = rule->allHeld;
        rule->allHeld = allHold(*rule);
        // With "all", a raw report fires only while every other condition holds.
        bool rawReported = std::any_of(rule->conditions.begin(), rule->conditions.end(), [&](const Condition& c) {
            return c.op.empty() && c.devId == devId && reported.contains(c.dpId);
        });
        bool othersHold = std::all_of(rule->conditions.begin(), rule->conditions.end(),
            [](const Condition& c) { return c.op.empty() || c.held; });
        bool fires = rule->all ? ((rule->allHeld && !wasAll) || (rawReported && othersHold)) : anyTurnedTrue;
        // The states above are updated even when the rule is disabled or outside its period, so a
        // change seen then is used up and does not fire later when the period begins.
        if (fires && rule->enabled && inPeriod(rule->preConditions, now))
            fired.emplace_back(rule->order, rule->id);
    }
    // Pairs sort by order number first, so rules come out in the sequence in which they were put.
    std::sort(fired.begin(), fired.end());
    std::vector<std::string> ids;
    for (auto& [order, id] : fired)
        ids.push_back(std::move(id));
    return ids;
}
