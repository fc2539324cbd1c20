/*
 * Sorts two opposite corners into west, north, east and south limits, which the containment test
 * then relies on. Sorting means a box cannot cross the 180th meridian: longitudes 170 and -170
 * give the wide box from -170 to 170.
 */
#include "foundation/geo/JVLocationRectangle.h"

#include <algorithm>

JVLocationRectangle::JVLocationRectangle(JVLocationCoordinate2D topLeft, JVLocationCoordinate2D bottomRight)
    : m_west(std::min(topLeft.longitude, bottomRight.longitude))
    , m_north(std::max(topLeft.latitude, bottomRight.latitude))
    , m_east(std::max(topLeft.longitude, bottomRight.longitude))
    , m_south(std::min(topLeft.latitude, bottomRight.latitude))
{
}

bool JVLocationRectangle::containLocation(JVLocationCoordinate2D location) const
{
    // A NaN coordinate fails these comparisons and so lies in no box.
    return m_west <= location.longitude && location.longitude <= m_east
        && m_south <= location.latitude && location.latitude <= m_north;
}

JVLocationRectangle JVLocationRectangleMake(double latitude1, double longitude1, double latitude2, double longitude2)
{
    return JVLocationRectangle({ latitude1, longitude1 }, { latitude2, longitude2 });
}
