#include "tools/camsim/CamSimSdCard.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {
// Local midnight of a calendar day (mktime takes days past a month's end).
std::int64_t dayStart(int year, int month, int day)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::int64_t(mktime(&tm));
}

std::tm localOf(std::int64_t seconds)
{
    std::time_t t = std::time_t(seconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

bool digits(const std::string& text, std::size_t count)
{
    if (text.size() != count)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

std::int64_t CamSimSdCard::localDayStart(std::int64_t seconds)
{
    std::tm tm = localOf(seconds);
    return dayStart(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

CamSimSdCard::CamSimSdCard(std::int64_t todaySeconds, std::int64_t shiftSeconds, bool recordsUntilNow)
{
    std::tm today = localOf(todaySeconds);
    for (int back = 34; back >= 0; --back) {
        std::int64_t start = dayStart(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday - back);
        std::tm tm = localOf(start);
        // Today is always being recorded, so a page opened on today has
        // something to play whatever the date.
        if (back > 0 && tm.tm_mday % 5 == 0)
            continue;
        if (back == 0 && recordsUntilNow) {
            // What the camera has recorded so far today, none of it ahead;
            // early in the day the three spans come closer together, so
            // today holds all three whatever the hour.
            double room = double(todaySeconds - shiftSeconds - start);
            double scale = std::clamp(room / (3 * 3600 + 60), 0.0, 1.0);
            for (auto [before, length] : { std::pair { 3 * 3600, 600 }, { 5400, 300 }, { 1200, 1200 } }) {
                // A later channel recorded the same spans as far before now.
                std::int64_t from = std::max(start, todaySeconds - std::int64_t(before * scale) - shiftSeconds);
                std::int64_t to = std::min(todaySeconds, from + std::max<std::int64_t>(1, std::int64_t(length * scale)));
                if (to > from && (m_spans.empty() || from >= m_spans.back().end))
                    m_spans.push_back({ from, to });
            }
            continue;
        }
        for (auto [from, length] : { std::pair { 8 * 3600, 600 }, { 12 * 3600 + 1800, 300 }, { 18 * 3600, 1200 } })
            m_spans.push_back({ start + from + shiftSeconds, start + from + shiftSeconds + length });
    }
}

std::uint32_t CamSimSdCard::daysOfMonth(const std::string& month) const
{
    if (!digits(month, 6))
        return 0;
    int year = std::atoi(month.substr(0, 4).c_str());
    int mon = std::atoi(month.substr(4, 2).c_str());
    if (mon < 1 || mon > 12)
        return 0;
    std::uint32_t mask = 0;
    for (const auto& span : m_spans) {
        std::tm tm = localOf(span.start);
        if (tm.tm_year + 1900 == year && tm.tm_mon + 1 == mon)
            mask |= std::uint32_t(1) << tm.tm_mday;
    }
    return mask;
}

std::vector<CamSimSdCard::Span> CamSimSdCard::spansOfDay(const std::string& day) const
{
    std::vector<Span> out;
    if (!digits(day, 8))
        return out;
    std::int64_t start = dayStart(std::atoi(day.substr(0, 4).c_str()), std::atoi(day.substr(4, 2).c_str()),
        std::atoi(day.substr(6, 2).c_str()));
    std::int64_t next = dayStart(std::atoi(day.substr(0, 4).c_str()), std::atoi(day.substr(4, 2).c_str()),
        std::atoi(day.substr(6, 2).c_str()) + 1);
    for (const auto& span : m_spans)
        if (span.start >= start && span.start < next)
            out.push_back(span);
    return out;
}

bool CamSimSdCard::isRecorded(std::int64_t second) const
{
    for (const auto& span : m_spans)
        if (second >= span.start && second < span.end)
            return true;
    return false;
}
