#pragma once
// A latitude/longitude box used by the coarse mainland-China test. Corners
// may be given in either order; the box keeps the smaller and larger of
// each axis, and its edges count as inside.

#include "foundation/geo/JVLocationCoordinate2D.h"

class JVLocationRectangle {
public:
    JVLocationRectangle() = default;
    JVLocationRectangle(JVLocationCoordinate2D topLeft, JVLocationCoordinate2D bottomRight);

    double west() const { return m_west; }
    double north() const { return m_north; }
    double east() const { return m_east; }
    double south() const { return m_south; }

    bool containLocation(JVLocationCoordinate2D location) const;

    bool operator==(const JVLocationRectangle&) const = default;

private:
    double m_west { 0 };
    double m_north { 0 };
    double m_east { 0 };
    double m_south { 0 };
};

JVLocationRectangle JVLocationRectangleMake(double latitude1, double longitude1, double latitude2, double longitude2);
