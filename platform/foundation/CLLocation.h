#pragma once
// CLLocation: a place on the earth (latitude and longitude in degrees) and
// the distance between two places along the WGS-84 ellipsoid (the
// geodesic, through GeographicLib), in metres.
//
//   CLLocation home(31.2304, 121.4737), office(31.2243, 121.4768);
//   double metres = home.distanceFromLocation(office);
//
// Thread-safety: a value type.

struct CLLocationCoordinate2D {
    double latitude { 0 };
    double longitude { 0 };
};

class CLLocation {
public:
    CLLocation() = default;
    CLLocation(double latitude, double longitude) : m_coordinate { latitude, longitude } {}

    CLLocationCoordinate2D coordinate() const { return m_coordinate; }
    // Metres along the ellipsoid; 0 for equal places.
    double distanceFromLocation(const CLLocation& other) const;

private:
    CLLocationCoordinate2D m_coordinate;
};
