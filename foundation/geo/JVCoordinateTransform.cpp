/*
 * Converts between the two systems by computing an offset in metres, scaling it to degrees on the
 * ellipsoid and adding it. The offset is a function of the WGS-84 position, so the reverse
 * direction has to search for the point whose forward conversion gives the input.
 */
#include "foundation/geo/JVCoordinateTransform.h"

#include <cmath>

#include "foundation/geo/JVChineseTerritory.h"

namespace {

// Krasovsky 1940 ellipsoid, which GCJ-02 is defined on.
constexpr double kA = 6378245.0;
// The ellipsoid's first eccentricity squared. The next constant is kA * (1 - kEE) worked out in
// advance, so the three must change together.
constexpr double kEE = 0.006693421622965943;
constexpr double kAOneMinusEE = 6335552.717000426;
constexpr double kPi = 3.141592653589793;

} // namespace

bool jv_outOfChina(double latitude, double longitude)
{
    return !JVChineseTerritory::shareInstance().isInChina({ latitude, longitude });
}

// Gives the northward offset in metres, as a polynomial plus sine waves. At x = 0, y = 0 only -100
// remains. The fabs keeps the square root defined west of 105 degrees, where x is negative.
double jv_transformLat(double x, double y)
{
    double ret = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return ret;
}

// The eastward counterpart, also in metres; at x = 0, y = 0 it gives 300.
double jv_transformLon(double x, double y)
{
    double ret = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return ret;
}

JVLocationCoordinate2D JV_CoordinateWGS84ToGCJ02(JVLocationCoordinate2D coordinate)
{
    const double lat = coordinate.latitude;
    const double lon = coordinate.longitude;
    if (jv_outOfChina(lat, lon))
        return coordinate;
    double dLat = jv_transformLat(lon - 105.0, lat - 35.0);
    double dLon = jv_transformLon(lon - 105.0, lat - 35.0);
    const double radLat = lat / 180.0 * kPi;
    const double sinLat = std::sin(radLat);
    const double magic = 1 - kEE * sinLat * sinLat;
    const double sqrtMagic = std::sqrt(magic);
    // Metres become degrees by dividing by the radius of curvature: along the meridian for
    // latitude, and along the parallel, which shrinks with cos(radLat), for longitude. At 35, 105
    // the offsets -100 and 300 become about -0.0009 and 0.0033 degrees.
    dLat = (dLat * 180.0) / ((kAOneMinusEE / (magic * sqrtMagic)) * kPi);
    dLon = (dLon * 180.0) / (kA / sqrtMagic * std::cos(radLat) * kPi);
    return { lat + dLat, lon + dLon };
}

JVLocationCoordinate2D JV_CoordinateGCJ02ToWGS84(JVLocationCoordinate2D coordinate)
{
    if (jv_outOfChina(coordinate.latitude, coordinate.longitude))
        return coordinate;
    // The forward offset is smooth and small, so stepping back by the error
    // of each guess converges fast; one step alone leaves metres behind.
    constexpr double kTolerance = 1e-10;
    // Bounds the loop if the tolerance is not reached; the last guess is then returned.
    constexpr int kMaxSteps = 30;
    JVLocationCoordinate2D guess = coordinate;
    for (int step = 0; step < kMaxSteps; ++step) {
        const JVLocationCoordinate2D shifted = JV_CoordinateWGS84ToGCJ02(guess);
        const double dLat = shifted.latitude - coordinate.latitude;
        const double dLon = shifted.longitude - coordinate.longitude;
        // The correction is applied before the error is tested, so the final small step also
        // counts. A guess whose shifted point lies 0.0009 too far north moves 0.0009 south.
        guess = { guess.latitude - dLat, guess.longitude - dLon };
        if (std::fabs(dLat) < kTolerance && std::fabs(dLon) < kTolerance)
            break;
    }
    return guess;
}
