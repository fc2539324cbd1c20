/*
 * Solves the geodesic between two positions given in degrees, latitude first, answering in metres.
 */
#include "platform/foundation/CLLocation.h"

#include <GeographicLib/Geodesic.hpp>

double CLLocation::distanceFromLocation(const CLLocation& other) const
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude, longitude, other.latitude, other.longitude, metres);
    return metres;
}
