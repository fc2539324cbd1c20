#include "tools/camsim/CamSimSdCard.h"

#include <cstdlib>
#include <ctime>

namespace {
std::int64_t dayStart(int year, int month, int day)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    return std::int64_t(timegm(&tm));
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

CamSimSdCard::CamSimSdCard(std::int64_t todaySeconds, std::int64_t shiftSeconds)
{
    std::int64_t today = todaySeconds - todaySeconds % 86400;
    for (int back = 34; back >= 0; --back) {
        std::int64_t start = today - std::int64_t(back) * 86400;
        std::time_t t = std::time_t(start);
        std::tm tm {};
        gmtime_r(&t, &tm);
        // Today is always being recorded, so a page opened on today has
        // something to play whatever the date.
        if (back > 0 && tm.tm_mday % 5 == 0)
            continue;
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
        std::time_t t = std::time_t(span.start);
        std::tm tm {};
        gmtime_r(&t, &tm);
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
    for (const auto& span : m_spans)
        if (span.start >= start && span.start < start + 86400)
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
