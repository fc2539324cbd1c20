/*
 * Corrects the device clock by a stored offset in seconds, so a clock at 1000.0 with an offset of
 * -2.5 reads 997.5, and formats the default time zone's offset.
 */
#include "foundation/sdk/NSDateJVSDK.h"

#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUserDefaults.h"

double jvsdk_serverTimeIntervalSince1970()
{
    const double offset = NSUserDefaults::standardUserDefaults()->doubleForKey(JVTimeOffsetKey);
    return NSDate::now().timeIntervalSince1970() + offset;
}

std::string jvsdk_timeZone()
{
    return jv_timeDifferenceWithGMT(NSTimeZone::defaultTimeZone());
}
