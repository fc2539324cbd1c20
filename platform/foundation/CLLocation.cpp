#include "platform/foundation/CLLocation.h"

#include <GeographicLib/Geodesic.hpp>

double CLLocation::distanceFromLocation(const CLLocation& other) const
{
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(m_coordinate.latitude, m_coordinate.longitude, other.m_coordinate.latitude,
        other.m_coordinate.longitude, metres);
    return metres;
}
