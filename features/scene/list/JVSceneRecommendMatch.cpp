/*
 * Decides when a new match request is due and sends it, keeping the time of the last one in the
 * key-value store. Both limits read the same stored time, so a request sent after scrolling also
 * puts off the one tied to loading.
 */
#include "features/scene/list/JVSceneRecommendMatch.h"

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

namespace JVSceneRecommendMatch {

namespace {

bool sendWhenDue(std::int64_t homeId, double limitSeconds)
{
    // Without a home nothing is sent, and so no time is kept for it.
    if (homeId == 0)
        return false;
    Value stored = JVSLKVOperator::doubleValueForKey(kTimestampKey);
    double at = stored.doubleValue();
    if (!due(JV_TimestampSEC(), stored.isNil() ? nullptr : &at, limitSeconds))
        return false;
    refreshRecommend(homeId);
    return true;
}

} // namespace

bool due(double now, const double* stored, double limitSeconds)
{
    // The limit itself is not yet due: stored at 1000 with a limit of 10, 1010 waits and 1011
    // sends.
    return !stored || now - *stored > limitSeconds;
}

bool markShouldRefreshRecommendInQuery(std::int64_t homeId) { return sendWhenDue(homeId, kQueryLimitSeconds); }

bool markShouldRefreshRecommend(std::int64_t homeId) { return sendWhenDue(homeId, kScrollLimitSeconds); }

void refreshRecommend(std::int64_t homeId)
{
    // Checked here too, as callers can reach this without sendWhenDue.
    if (homeId == 0)
        return;
    JVSLKVOperator::setNumberValue(Value(JV_TimestampSEC()), kTimestampKey);
    JarvoSmartSceneManager::sharedInstance()->matchRecommendLibraryWithHomeId(homeId, [] {}, [](const NSError&) {});
}

} // namespace JVSceneRecommendMatch
