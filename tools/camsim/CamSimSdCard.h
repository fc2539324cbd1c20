#pragma once
// CamSimSdCard: the recordings on a simulated camera's SD card, seeded
// over the 35 days that end on the day of `today`, days as the camera's
// clock reads them (the process's local zone, TZ: the home's where the
// world runs): every earlier day whose day of the month is not a multiple
// of 5 holds three spans, 08:00:00-08:10:00, 12:30:00-12:35:00 and
// 18:00:00-18:20:00, each moved later by `shiftSeconds` (a station's
// channels differ so). Today holds the same three, or, for a card that
// records as it goes (`recordsUntilNow`), three that end before `today`'s
// moment: 10 minutes from 3 h before, 5 minutes from 1 h 30 min before and
// the last 20 minutes (a later channel's as much earlier as its shift),
// each only as far as it lies in today (just after midnight, the minutes
// since).
// Playback of a span shows the recorded time in its clock and time code.

#include <cstdint>
#include <string>
#include <vector>

class CamSimSdCard {
public:
    struct Span {
        std::int64_t start { 0 }; // seconds since 1970
        std::int64_t end { 0 };
    };
    explicit CamSimSdCard(std::int64_t todaySeconds, std::int64_t shiftSeconds = 0, bool recordsUntilNow = false);
    // The start of the local day holding `seconds`.
    static std::int64_t localDayStart(std::int64_t seconds);

    // "yyyyMM": bit n set when day n of that month holds recordings.
    std::uint32_t daysOfMonth(const std::string& month) const;
    // "yyyyMMdd": the spans of that day, in order; empty for a bad text.
    std::vector<Span> spansOfDay(const std::string& day) const;
    // True when `second` lies in a recorded span.
    bool isRecorded(std::int64_t second) const;

private:
    std::vector<Span> m_spans;
};
