#pragma once
// CamSimSdCard: the recordings on a simulated camera's SD card, seeded
// over the 35 days that end on the day of `today` (UTC): today and every
// earlier day whose day of the month is not a multiple of 5 hold three spans,
// 08:00:00-08:10:00, 12:30:00-12:35:00 and 18:00:00-18:20:00 UTC, each
// moved later by `shiftSeconds` (a station's channels differ so).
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
    explicit CamSimSdCard(std::int64_t todaySeconds, std::int64_t shiftSeconds = 0);

    // "yyyyMM": bit n set when day n of that month holds recordings.
    std::uint32_t daysOfMonth(const std::string& month) const;
    // "yyyyMMdd": the spans of that day, in order; empty for a bad text.
    std::vector<Span> spansOfDay(const std::string& day) const;
    // True when `second` lies in a recorded span.
    bool isRecorded(std::int64_t second) const;

private:
    std::vector<Span> m_spans;
};
