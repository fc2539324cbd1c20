/*
 * Holds the editing rules for one period, working on a copy that starts from defaults or from an
 * existing period. Days are a string of seven characters, Sunday first, where '1' means on. The
 * toggles change the copy, canSave decides whether it is complete, and the text helpers work on
 * plain strings without an editor model.
 */
#include "features/messages/dnd/JVDNDEditorModel.h"

#include <algorithm>

#include "features/messages/center/JVMessageRepeatText.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

const char* const kDayKeys[] = { "dnd_day_sun", "dnd_day_mon", "dnd_day_tue", "dnd_day_wed", "dnd_day_thu",
    "dnd_day_fri", "dnd_day_sat" };

} // namespace

const char* JVDNDEditorModel::dayKey(int day)
{
    // A day out of range gives an empty string, not null, so the result can always be read as
    // text.
    return day >= 0 && day < 7 ? kDayKeys[day] : "";
}

JVDNDEditorModel JVDNDEditorModel::editing(const JVDNDTimerModel& period)
{
    JVDNDEditorModel model;
    model.timerId = period.timerId;
    model.startTime = period.startTime;
    model.endTime = period.endTime;
    // A day string of any other length becomes every day, since toggleDay and canSave both refuse
    // one that is not seven long.
    model.loops = period.loops.size() == 7 ? period.loops : "1111111";
    model.devIds = period.devIds;
    return model;
}

bool JVDNDEditorModel::toggleDay(std::string& loops, int day)
{
    if (day < 0 || day > 6 || loops.size() != 7)
        return false;
    char& c = loops[std::size_t(day)];
    // With "0100000", day 1 is refused because it is the only '1', while day 0 gives "1100000".
    if (c == '1' && std::count(loops.begin(), loops.end(), '1') <= 1)
        return false;
    c = c == '1' ? '0' : '1';
    return true;
}

void JVDNDEditorModel::toggleDevice(const std::string& devId)
{
    // A new device goes to the end, so the list keeps the order of picking.
    auto it = std::find(devIds.begin(), devIds.end(), devId);
    if (it == devIds.end())
        devIds.push_back(devId);
    else
        devIds.erase(it);
}

bool JVDNDEditorModel::hasDevice(const std::string& devId) const
{
    return std::find(devIds.begin(), devIds.end(), devId) != devIds.end();
}

bool JVDNDEditorModel::canSave() const
{
    // The days are checked again here because loops is a public field and can be set without
    // toggleDay.
    return !devIds.empty() && JVDNDTimerModel::minutesOf(startTime) && JVDNDTimerModel::minutesOf(endTime)
        && loops.size() == 7 && loops.find('1') != std::string::npos;
}

std::string JVDNDEditorModel::repeatText(const std::string& loops)
{
    return message_getRepeatTipFromLoop(loops);
}

std::string JVDNDEditorModel::rangeText(const std::string& startTime, const std::string& endTime)
{
    // A temporary period with just the two times lets endAtNextDay decide about the mark.
    JVDNDTimerModel period;
    period.startTime = startTime;
    period.endTime = endTime;
    std::string text = startTime + " - " + endTime;
    if (period.endAtNextDay())
        text += " " + jv_localized("dnd_next_day");
    return text;
}
