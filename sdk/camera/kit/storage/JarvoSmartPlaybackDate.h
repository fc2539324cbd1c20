#pragma once
// JarvoSmartPlaybackDate: the day an SD playback query names, as calendar
// values (month 1 to 12, day 1 to 31) in the current calendar and zone.
//
//   camera->recordTimeSliceWithPlaybackDate(JarvoSmartPlaybackDate::playbackDateWithDate(date), ...);
//
// Thread-safety: a plain value.

#include <string>

#include "platform/foundation/NSDate.h"

struct JarvoSmartPlaybackDate {
    int year { 0 };
    int month { 0 };
    int day { 0 };

    // Today, by the platform clock.
    static JarvoSmartPlaybackDate today();
    static JarvoSmartPlaybackDate playbackDateWithYear_month_day(int year, int month, int day);
    static JarvoSmartPlaybackDate playbackDateWithDate(const NSDate& date);
    static bool isToday(const JarvoSmartPlaybackDate& date);
    // "2021-3-5": no leading zeros.
    std::string description() const;

    bool operator==(const JarvoSmartPlaybackDate&) const = default;
};
