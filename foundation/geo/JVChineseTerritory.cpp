/*
 * Tests a coordinate against two lists of boxes: it must lie in at least one region box and in no
 * exclude box. Box edges count as inside for both lists, so a point on the edge of an exclude box
 * is out.
 */
#include "foundation/geo/JVChineseTerritory.h"

#include <algorithm>

JVChineseTerritory::JVChineseTerritory(std::vector<JVLocationRectangle> regionRectangle,
    std::vector<JVLocationRectangle> excludeRectangle)
    : m_regionRectangle(std::move(regionRectangle))
    , m_excludeRectangle(std::move(excludeRectangle))
{
}

const JVChineseTerritory& JVChineseTerritory::shareInstance()
{
    // Each box is given as latitude, longitude, latitude, longitude, with the north-west corner
    // first. Region boxes that meet repeat the same latitude, such as 29.5297, so no strip is left
    // between them.
    static const JVChineseTerritory territory(
        {
            JVLocationRectangleMake(49.2204, 79.4462, 42.8899, 96.33),
            JVLocationRectangleMake(54.1415, 109.6872, 39.3742, 135.0002),
            JVLocationRectangleMake(42.8899, 73.1246, 29.5297, 124.143255),
            JVLocationRectangleMake(29.5297, 82.9684, 26.7186, 97.0352),
            JVLocationRectangleMake(29.5297, 97.0253, 20.414096, 124.367395),
            JVLocationRectangleMake(20.414096, 107.975793, 17.871542, 111.744104),
        },
        {
            JVLocationRectangleMake(25.398623, 119.921265, 21.785006, 122.497559),
            JVLocationRectangleMake(22.284, 101.8652, 20.0988, 106.665),
            JVLocationRectangleMake(21.5422, 106.4525, 20.4878, 108.051),
            JVLocationRectangleMake(55.8175, 109.0323, 50.3257, 119.127),
            JVLocationRectangleMake(55.8175, 127.4568, 49.5574, 137.0227),
            JVLocationRectangleMake(44.8922, 131.2662, 42.5692, 137.0227),
        });
    return territory;
}

bool JVChineseTerritory::isInChina(JVLocationCoordinate2D location) const
{
    auto contains = [&](const JVLocationRectangle& r) { return r.containLocation(location); };
    // The point 39.9, 116.4 lies in the second and third region boxes and in no exclude box,
    // giving true. The point 25.03, 121.56 lies in the fifth region box but also in the first
    // exclude box, giving false.
    if (!std::any_of(m_regionRectangle.begin(), m_regionRectangle.end(), contains))
        return false;
    return std::none_of(m_excludeRectangle.begin(), m_excludeRectangle.end(), contains);
}
