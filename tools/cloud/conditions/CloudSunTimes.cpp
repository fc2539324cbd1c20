#include "tools/cloud/conditions/CloudSunTimes.h"

#include <libnova/solar.h>

#include "tools/cloud/CloudTimerSchedule.h"

namespace {

constexpr double kUnixEpochJD = 2440587.5;

double toJD(double moment) { return moment / 86400.0 + kUnixEpochJD; }
double toMoment(double jd) { return (jd - kUnixEpochJD) * 86400.0; }

} // namespace

CloudSunTimes::Day CloudSunTimes::onLocalDay(double latitude, double longitude, std::int64_t localDay,
    const NSTimeZone& zone)
{
    Day day;
    ln_lnlat_posn observer { longitude, latitude };
    const double midnight = CloudTimerSchedule::momentOf(localDay, 0, zone);
    bool sawUp = false, sawDown = false;
    // The local day can straddle two days of universal time: look at three
    // and keep the edges that fall on the local day.
    for (int offset = -1; offset <= 1; ++offset) {
        ln_rst_time rst {};
        const double jd = toJD(midnight + 43200.0 + offset * 86400.0);
        int r = ln_get_solar_rst(jd, &observer, &rst);
        if (r == 1)
            sawUp = true;
        if (r == -1)
            sawDown = true;
        if (r != 0)
            continue;
        for (auto [edge, target] : { std::pair { rst.rise, &day.rise }, std::pair { rst.set, &day.set } }) {
            const double moment = toMoment(edge);
            if (CloudTimerSchedule::localDayOf(moment, zone) == localDay && !*target)
                *target = moment;
        }
    }
    if (!day.rise && !day.set)
        day.alwaysUp = sawUp && !sawDown;
    return day;
}

bool CloudSunTimes::isDaytime(double latitude, double longitude, const NSTimeZone& zone, double moment)
{
    const auto today = CloudTimerSchedule::localDayOf(moment, zone);
    const Day day = onLocalDay(latitude, longitude, today, zone);
    if (!day.rise && !day.set)
        return day.alwaysUp;
    // A day with one edge only (the first or last of a polar day or night).
    const double rise = day.rise.value_or(CloudTimerSchedule::momentOf(today, 0, zone));
    const double set = day.set.value_or(CloudTimerSchedule::momentOf(today + 1, 0, zone));
    // Far north the sun may set shortly after midnight and rise again later.
    if (rise > set)
        return moment < set || moment >= rise;
    return moment >= rise && moment < set;
}
