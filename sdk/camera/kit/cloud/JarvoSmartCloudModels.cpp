/*
 * Decodes cloud replies into day, period and event records, and does the time zone arithmetic they
 * need. Day bounds are computed from the date text, while periods keep the cloud's own seconds and
 * gain shifted dates for display.
 */
#include "sdk/camera/kit/cloud/JarvoSmartCloudModels.h"

#include <cstdio>

#include "platform/foundation/NSTimeZone.h"

namespace {

// Local midnight of "yyyy-MM-dd" in the default zone, in seconds since 1970.
std::int64_t localMidnight(const std::string& day)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c catches surplus text: "2024-03-10" converts three fields, "2024-03-10T" four
    // and is refused. A refused date gives 0.
    if (std::sscanf(day.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    // Days since 1970 of the civil date (Howard Hinnant's algorithm).
    int yy = y - (m <= 2);
    int era = (yy >= 0 ? yy : yy - 399) / 400;
    int yoe = yy - era * 400;
    // Years are counted from March, which puts the leap day last. For 1970-01-01, yy is 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives day 0.
    int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    std::int64_t utc = (std::int64_t(era) * 146097 + doe - 719468) * 86400;
    NSTimeZone zone = NSTimeZone::defaultTimeZone();
    // The offset at local midnight: try the offset of the instant it names.
    int offset = zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(utc)));
    // The second look matters when the clock changes between the two instants. If a zone goes from
    // +10 to +11 hours at 02:00 that day, the first offset is 39600, the second 36000, and only
    // the second gives the true midnight.
    int again = zone.secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(utc - offset)));
    return utc - again;
}

} // namespace

NSDate jarvoCloudLocalDate(std::int64_t seconds)
{
    // The offset is the one valid at that instant: at +3600, 1700000000 becomes 1700003600. The
    // result is for display and must not be used as a real instant.
    int offset = NSTimeZone::defaultTimeZone().secondsFromGMTForDate(NSDate::dateWithTimeIntervalSince1970(double(seconds)));
    return NSDate::dateWithTimeIntervalSince1970(double(seconds + offset));
}

JarvoSmartCloudDayModel JarvoSmartCloudDayModel::initWithDict(const Value& dict)
{
    JarvoSmartCloudDayModel day;
    day.uploadDay = dict["uploadDay"].stringValue();
    day.sumDuration = dict["sumDuration"].intValue();
    day.startTime = localMidnight(day.uploadDay);
    // The last second of the day, inclusive. A date that could not be read yields 0 to 86399.
    day.endTime = day.startTime + 86399;
    return day;
}

std::vector<JarvoSmartCloudDayModel> JarvoSmartCloudDayModel::modelsWithDictArray(const Value& list)
{
    std::vector<JarvoSmartCloudDayModel> days;
    for (const auto& item : list.arrayValue())
        days.push_back(initWithDict(item));
    return days;
}

JarvoSmartCloudTimePieceModel JarvoSmartCloudTimePieceModel::initWithDict(const Value& dict)
{
    JarvoSmartCloudTimePieceModel piece;
    piece.startTime = dict["startTime"].intValue();
    piece.endTime = dict["endTime"].intValue();
    // Kept as the raw value, without conversion.
    piece.prefix = dict["prefix"];
    piece.startDate = jarvoCloudLocalDate(piece.startTime);
    piece.endDate = jarvoCloudLocalDate(piece.endTime);
    return piece;
}

JarvoSmartCloudTimeEventModel JarvoSmartCloudTimeEventModel::initWithDict(const Value& dict)
{
    JarvoSmartCloudTimeEventModel event;
    event.describe = dict["describe"].stringValue();
    event.startTime = dict["startTime"].intValue();
    event.endTime = dict["endTime"].intValue();
    event.snapshotUrl = dict["snapshotUrl"].stringValue();
    // A missing "v", or one that is not an integer, leaves the event marked as unsealed.
    event.isEncypt = dict["v"].isInteger() && dict["v"].intValue() == 2;
    return event;
}

std::vector<JarvoSmartCloudTimeEventModel> JarvoSmartCloudTimeEventModel::modelsWithDictArray(const Value& list)
{
    std::vector<JarvoSmartCloudTimeEventModel> events;
    for (const auto& item : list.arrayValue())
        events.push_back(initWithDict(item));
    return events;
}
