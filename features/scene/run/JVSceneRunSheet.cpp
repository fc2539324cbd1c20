/*
 * Follows a scene run by turning its actions into rows and moving each row through waiting,
 * running and an outcome. Four inputs drive the rows: a one-second tick, the cloud's answer,
 * device reports, and notes from the sender that a command failed or can be taken as set. They
 * share the rows, the cloud's answer and the list of assumed devices, and they tell the listener
 * through one callback. start() must come first, since it builds the rows and clears what an
 * earlier run left. A row that is done keeps that state until the next start.
 */
#include "features/scene/run/JVSceneRunSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

bool isOneOf(const std::string& text, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

// Reports and rules write numbers as integers or decimals; 1 and 1.0 agree.
bool sameValue(const Value& a, const Value& b)
{
    // Two numbers are compared as doubles, so integer 1 equals 1.0. If either side is not a
    // number, the plain comparison decides, and the text "1" is not taken for the number 1.
    bool aNumber = a.isInteger() || a.isDouble();
    bool bNumber = b.isInteger() || b.isDouble();
    if (aNumber && bNumber)
        return a.doubleValue() == b.doubleValue();
    return a == b;
}

} // namespace

bool JVSceneRunRow::watchesDevice() const
{
    return action && isOneOf(action->actionExecutor, { "dpIssue", "irIssue", "irIssueVii" });
}

bool JVSceneRunRow::watchesGroup() const { return action && action->actionExecutor == "deviceGroupDpIssue"; }

JVSceneRunSheet::DeviceLookup JVSceneRunSheet::kitDevices()
{
    // The cache is read anew on each call, so a row judged later sees the online state and points
    // of that moment, not those at the start.
    return [](const std::string& devId) -> std::optional<DeviceState> {
        auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
        auto model = device ? device->deviceModel() : nullptr;
        if (!model)
            return std::nullopt;
        DeviceState state;
        state.online = model->isOnline();
        state.cloudOnline = model->isCloudOnline();
        state.deviceType = model->deviceType();
        state.capability = model->capability();
        state.dps = model->dps();
        // These points are gathered for holds(), which does not wait for a value from them.
        for (const auto& schema : model->schemaArray())
            if (schema.mode == "wr")
                state.writeOnlyPoints.push_back(schema.dpId);
        return state;
    };
}

JVSceneRunSheet::GroupLookup JVSceneRunSheet::kitGroups()
{
    return [](const std::string& groupId) {
        std::vector<std::string> ids;
        auto group = JarvoSmartGroup::groupWithGroupId(groupId);
        auto model = group ? group->groupModel() : nullptr;
        // An unknown group gives an empty list, and offline() then treats its row as offline.
        if (!model)
            return ids;
        for (const auto& member : JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(model->groupIdValue()))
            if (member)
                ids.push_back(member->devId());
        return ids;
    };
}

JVSceneRunSheet::JVSceneRunSheet(DeviceLookup devices, GroupLookup groups)
    : m_devices(std::move(devices))
    , m_groups(std::move(groups))
{
}

// The run loop may keep a repeating timer alive after the sheet has gone, so it is invalidated
// here.
JVSceneRunSheet::~JVSceneRunSheet() { stop(); }

bool JVSceneRunSheet::isSupportedExecutor(const std::string& executor)
{
    return isOneOf(executor,
        { "dpIssue", "irIssue", "irIssueVii", "deviceGroupDpIssue", "appPushTrigger", "mobileVoiceSend", "smsSend",
            "ruleEnable", "ruleDisable", "ruleTrigger", "delay" });
}

std::int64_t JVSceneRunSheet::delaySecondsOf(const JarvoSmartSceneActionModel& action)
{
    if (action.actionExecutor != "delay")
        return 0;
    const Value& p = action.executorProperty;
    // 1 minute and 30 seconds give 1 * 60 + 30 = 90.
    return p["minutes"].intValue() * 60 + p["seconds"].intValue();
}

std::vector<JVSceneRunRow> JVSceneRunSheet::rowsOf(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions)
{
    std::vector<JVSceneRunRow> rows;
    // Delays add up along the list and apply to each row after them. For delay 10, A, delay 5, B,
    // row A gets 10 and row B gets 15; an action before the first delay gets 0 and starts as
    // running.
    std::int64_t delay = 0;
    for (const auto& action : actions) {
        if (!action || isOneOf(action->actionExecutor, { "appPushTrigger", "mobileVoiceSend" }))
            continue;
        if (action->actionExecutor == "delay") {
            delay += delaySecondsOf(*action);
            continue;
        }
        if (!isSupportedExecutor(action->actionExecutor))
            continue;
        JVSceneRunRow row;
        // The card marks its own copy, never the scene's cached record.
        row.action = std::make_shared<JarvoSmartSceneActionModel>(*action);
        row.delaySeconds = delay;
        row.status = delay > 0 ? JVSceneRunRow::Waiting : JVSceneRunRow::Running;
        rows.push_back(std::move(row));
    }
    return rows;
}

JVSceneRunSheet::Size JVSceneRunSheet::cardSize(double screenWidth, std::size_t rowCount)
{
    Size size;
    // A 320-point screen gives a card 300 wide; 375 gives 315.
    size.width = screenWidth == 320 ? 300 : screenWidth - 60;
    // Each row up to the third adds 72: 278, 350, 422. Longer lists stay at 422 and scroll, and an
    // empty list also gets 422.
    size.height = rowCount == 1 ? 278 : rowCount == 2 ? 350 : 422;
    return size;
}

void JVSceneRunSheet::start(const std::string& title, const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions)
{
    // Without this, starting again would leave the old timer running beside the new one, with two
    // ticks a second.
    stop();
    m_title = title;
    m_rows = rowsOf(actions);
    m_devIds.clear();
    for (auto& row : m_rows) {
        if (isOneOf(row.action->actionExecutor, { "dpIssue", "irIssue", "deviceGroupDpIssue" }))
            m_devIds.push_back(row.action->entityId);
        // The members are taken once, at the start; a device that joins the group during the run
        // is not followed.
        if (row.watchesGroup() && m_groups)
            row.members = m_groups(row.action->entityId);
    }
    // An empty begin time makes the tick below set it, so elapsed time counts from this start and
    // not from an earlier run.
    m_begin.reset();
    m_cloudStarted.reset();
    m_cloudError.reset();
    m_assumedSet.clear();
    // Judges the rows at once, so a row without delay does not have to wait a second for its first
    // state.
    tick();
    // The sheet must be owned by a shared_ptr here; otherwise the weak pointer is empty and the
    // timer's ticks do nothing.
    std::weak_ptr<JVSceneRunSheet> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void JVSceneRunSheet::stop()
{
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

bool JVSceneRunSheet::deviceOffline(const std::string& devId) const
{
    // A device that left the home cannot run its action either.
    auto state = m_devices ? m_devices(devId) : std::nullopt;
    return !state || !state->online;
}

bool JVSceneRunSheet::offline(const JVSceneRunRow& row) const
{
    // One member online is enough to keep the group from being offline. For an empty member list
    // all_of gives true, so such a group is offline.
    if (row.watchesGroup())
        return std::all_of(row.members.begin(), row.members.end(), [this](const std::string& id) { return deviceOffline(id); });
    return row.watchesDevice() && deviceOffline(row.action->entityId);
}

bool JVSceneRunSheet::alreadyDone(const JVSceneRunRow& row) const
{
    const Value& target = row.action->executorProperty;
    // A device row is checked against its own confirmed points; a group row needs each member to
    // hold the target, with the points confirmed for that member alone.
    if (!row.watchesGroup())
        return holds(row.action->entityId, target, row.confirmed);
    // Without this test the loop would find nothing missing and an empty group would count as
    // done.
    if (row.members.empty())
        return false;
    for (const auto& member : row.members) {
        auto it = row.memberConfirmed.find(member);
        if (!holds(member, target, it == row.memberConfirmed.end() ? Value::dict() : it->second))
            return false;
    }
    return true;
}

bool JVSceneRunSheet::holds(const std::string& devId, const Value& target, const Value& confirmed) const
{
    auto state = m_devices ? m_devices(devId) : std::nullopt;
    if (!state)
        return false;
    // A device of this kind is taken as done without comparing points, because waiting for its
    // report would end in no response.
    if (state->capability == kNoReportCapability)
        return true;
    if (std::find(m_assumedSet.begin(), m_assumedSet.end(), devId) != m_assumedSet.end())
        return true;
    if (!target.isDictionary() || target.count() == 0)
        return false;
    // Each target point must be write-only, confirmed by a report, or equal in the cache. With
    // target 1 = true and 2 = 50, a confirmed 1 and a cached 2 of 40 give false.
    for (const auto& [dp, value] : target.dictionaryValue()) {
        // A point that is only written never reports back.
        bool writeOnly = std::find(state->writeOnlyPoints.begin(), state->writeOnlyPoints.end(), dp)
            != state->writeOnlyPoints.end();
        if (writeOnly || confirmed.contains(dp))
            continue;
        if (!state->dps.contains(dp) || !sameValue(state->dps[dp], value))
            return false;
    }
    return true;
}

void JVSceneRunSheet::settleWithoutDevice(JVSceneRunRow& row)
{
    // Until the cloud has answered there is nothing to go by, so the row keeps its state.
    if (!m_cloudStarted)
        return;
    row.status = *m_cloudStarted ? JVSceneRunRow::Done : JVSceneRunRow::NoResponse;
}

void JVSceneRunSheet::tick()
{
    double now = Clock::current().monotonicNow();
    if (!m_begin)
        m_begin = now;
    // Whole seconds, cut off: 2.9 seconds after the start counts as 2. The monotonic clock keeps a
    // change of the wall time from moving the delays.
    m_elapsed = std::int64_t(std::trunc(now - *m_begin));
    std::int64_t e = m_elapsed;
    for (auto& row : m_rows) {
        row.passedSeconds = e;
        if (row.status == JVSceneRunRow::Done)
            continue;
        // True just when the cloud has refused. While no answer has come the optional is empty and
        // does not equal false, so the rows go on.
        if (m_cloudStarted == false) {
            row.status = JVSceneRunRow::NoResponse;
            continue;
        }
        if (row.remainDelaySeconds() >= 1) {
            row.status = JVSceneRunRow::Waiting;
            continue;
        }
        if (!watches(row)) {
            // The delay is over, so the row runs, and the next call may settle it in the same tick
            // if the cloud has already answered.
            if (row.status == JVSceneRunRow::Waiting)
                row.status = JVSceneRunRow::Running;
            settleWithoutDevice(row);
            continue;
        }
        std::int64_t since = e - row.delaySeconds;
        // The first look at a row whose turn has come. With a delay of 10, the tick at 10 gives
        // since == 0; if a late timer jumps from 9 to 11, the waiting state still brings the row
        // here.
        if (since == 0 || row.status == JVSceneRunRow::Waiting) {
            row.status = JVSceneRunRow::Running;
            if (offline(row))
                row.status = JVSceneRunRow::Offline;
            else if (alreadyDone(row))
                row.status = JVSceneRunRow::Done;
        } else if (since >= kJudgeAfterSeconds && row.status == JVSceneRunRow::Running) {
            // The final check after the grace time. It takes running rows alone, so a row found
            // offline at its first look is not judged again by later ticks.
            if (offline(row))
                row.status = JVSceneRunRow::Offline;
            else if (alreadyDone(row))
                row.status = JVSceneRunRow::Done;
            else
                row.status = JVSceneRunRow::NoResponse;
        }
    }
    // Sent on each tick even if no state moved, because the passed seconds in the rows have
    // changed.
    changed();
}

void JVSceneRunSheet::cloudAnswered(const std::optional<NSError>& error)
{
    // The first answer counts; a later one cannot turn a success into a failure or back.
    if (m_cloudStarted)
        return;
    m_cloudStarted = !error;
    m_cloudError = error;
    for (auto& row : m_rows) {
        if (row.status == JVSceneRunRow::Done)
            continue;
        if (error) {
            // A failed start marks waiting rows too, since their actions will not come. Finished
            // rows keep their mark.
            row.status = JVSceneRunRow::NoResponse;
        } else if (!watches(row) && row.remainDelaySeconds() < 1) {
            // Rows still in their delay are left for tick() to settle when their time comes, and
            // rows that watch a device wait for its report.
            settleWithoutDevice(row);
        }
    }
    changed();
}

void JVSceneRunSheet::report(const std::string& devId, const Value& dps)
{
    // Points and ids only: a report carries no secret.
    JVLOG(0, "JVSmartSceneModule", "dps : %s, actions : %s", dps.toJSON().c_str(), devId.c_str());
    if (!dps.isDictionary() || dps.count() == 0)
        return;
    bool any = false;
    for (auto& row : m_rows) {
        bool member = row.watchesGroup() && std::find(row.members.begin(), row.members.end(), devId) != row.members.end();
        // A row already marked as not responding is let in as well, so a late report can still
        // turn it to done.
        if (member && row.action->executorProperty.isDictionary()
            && (row.status == JVSceneRunRow::Running || row.status == JVSceneRunRow::NoResponse)) {
            // Keeps what earlier reports of this member confirmed; a fresh dictionary each time
            // would lose points that arrive in separate reports.
            Value& confirmed = row.memberConfirmed.try_emplace(devId, Value::dict()).first->second;
            for (const auto& [dp, value] : row.action->executorProperty.dictionaryValue())
                if (dps.contains(dp) && sameValue(dps[dp], value))
                    confirmed.set(dp, value);
            // Checks the whole group, so the report of one member finishes the row just when the
            // others hold the target too.
            if (alreadyDone(row)) {
                row.status = JVSceneRunRow::Done;
                any = true;
            }
            continue;
        }
        if (!row.watchesDevice() || row.action->entityId != devId)
            continue;
        // Still waiting for its delay: the report is not an answer to it.
        if (row.status != JVSceneRunRow::Running && row.status != JVSceneRunRow::NoResponse)
            continue;
        const Value& target = row.action->executorProperty;
        if (!target.isDictionary() || target.count() == 0)
            continue;
        // Points gather over several reports. For target 1 = true and 2 = 50, a report of 1 = true
        // leaves one of two confirmed, and a later 2 = 50 completes the row. A different value is
        // passed over and does not undo an earlier match.
        for (const auto& [dp, value] : target.dictionaryValue())
            if (dps.contains(dp) && sameValue(dps[dp], value))
                row.confirmed.set(dp, value);
        if (row.confirmed.count() == target.count()) {
            row.status = JVSceneRunRow::Done;
            any = true;
        }
    }
    if (any)
        changed();
}

void JVSceneRunSheet::sendFailed(const std::string& entityId)
{
    bool any = false;
    // Compares the id the action names, so for a group row this must be the group's id and not a
    // member's.
    for (auto& row : m_rows)
        if (watches(row) && row.action->entityId == entityId && row.status != JVSceneRunRow::Done) {
            row.status = JVSceneRunRow::NoResponse;
            any = true;
        }
    if (any)
        changed();
}

void JVSceneRunSheet::assumeSet(const std::string& devId)
{
    // Remembered for the rest of the run, so a row still in its delay finds the device here when
    // tick() judges it. The search keeps an id from being stored twice.
    if (std::find(m_assumedSet.begin(), m_assumedSet.end(), devId) == m_assumedSet.end())
        m_assumedSet.push_back(devId);
    bool any = false;
    for (auto& row : m_rows) {
        bool mine = row.watchesDevice() ? row.action->entityId == devId
                                        : row.watchesGroup() && std::find(row.members.begin(), row.members.end(), devId) != row.members.end();
        // A row still waiting for its delay is judged when its turn comes.
        if (!mine || (row.status != JVSceneRunRow::Running && row.status != JVSceneRunRow::NoResponse))
            continue;
        // For a group row this one device may not be enough; the row stays as it is until the
        // other members hold the target as well.
        if (alreadyDone(row)) {
            row.status = JVSceneRunRow::Done;
            any = true;
        }
    }
    if (any)
        changed();
}

void JVSceneRunSheet::changed()
{
    // The callback runs inside the caller, after the loops over the rows have ended, so a listener
    // may read the rows at once.
    if (m_onChange)
        m_onChange();
}
