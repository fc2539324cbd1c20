// Where a cloud piece lies on the time bar: its local start since
// midnight and its length after that, also on the days the clocks change.

#include <gtest/gtest.h>

#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"
#include "platform/foundation/NSTimeZone.h"

TEST(CloudTimePieceSource, APieceSitsAtItsLocalTimeOfDay)
{
    struct Case {
        const char* zone;
        std::int64_t start, end;
        double barStart, barStop;
    } cases[] = {
        // 08:00:00 to 08:00:30 on the day Berlin moves to summer time.
        { "Europe/Berlin", 1774764000, 1774764030, 28800, 28830 },
        // 08:00:00 on the day after New York leaves summer time.
        { "America/New_York", 1793595600 + 8 * 3600, 1793595600 + 8 * 3600 + 20, 28800, 28820 },
        { "UTC", 1774742400 + 6 * 3600, 1774742400 + 6 * 3600 + 30, 21600, 21630 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(c.zone));
        auto piece = JarvoSmartCloudTimePieceModel::initWithDict(
            Value::dict({ { "startTime", c.start }, { "endTime", c.end }, { "prefix", "cam/1" } }));
        auto sources = JVCloudTimePieceSource::sourcesOf({ piece });
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_EQ(sources[0]->startTimeIntervalSinceCurrentDay(), c.barStart);
        EXPECT_EQ(sources[0]->stopTimeIntervalSinceCurrentDay(), c.barStop);
    }
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}
