#pragma once
// JVDNDEditorModel: a do-not-disturb period while the editor changes it:
// its times, its days (never none: the last day cannot be taken off) and
// its devices (a period without a device cannot be saved), and the texts
// the list shows for it.
//
//   JVDNDEditorModel period = JVDNDEditorModel::newPeriod();
//   period.toggleDay(0);                       // Sunday off
//   JVDNDEditorModel::repeatText("0111110");  // "Weekdays"
//
// Thread-safety: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/messages/dnd/JVDNDTimerModel.h"

struct JVDNDEditorModel {
    std::optional<std::int64_t> timerId;
    std::string startTime { "23:00" };
    std::string endTime { "07:00" };
    std::string loops { "1111111" };
    std::vector<std::string> devIds;

    static JVDNDEditorModel newPeriod() { return {}; }
    static JVDNDEditorModel editing(const JVDNDTimerModel& period);

    // Day 0 is Sunday. Taking off the last day does nothing and answers false.
    bool toggleDay(int day) { return toggleDay(loops, day); }
    static bool toggleDay(std::string& loops, int day);
    void toggleDevice(const std::string& devId);
    bool hasDevice(const std::string& devId) const;
    bool canSave() const;

    // "Every day", "Weekdays", "Weekends", else the days' names, Sunday
    // first ("Sun, Wed"): message_getRepeatTipFromLoop.
    static std::string repeatText(const std::string& loops);
    // The localisation key of a day's short name; day 0 is Sunday.
    static const char* dayKey(int day);
    // "23:00 - 07:00", with the next-day mark when the end is earlier.
    static std::string rangeText(const std::string& startTime, const std::string& endTime);
};
