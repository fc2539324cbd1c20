#pragma once
// CLLocation: a fix on the earth (latitude and longitude in degrees, its
// accuracy and time) and the distance between two places along the WGS-84
// ellipsoid (the geodesic, through GeographicLib), in metres.
//
//   CLLocation home(31.2304, 121.4737), office(31.2243, 121.4768);
//   double metres = home.distanceFromLocation(office);
//
// Thread-safety: a value type.

struct CLLocationCoordinate2D {
    double latitude { 0 };
    double longitude { 0 };
};

struct CLLocation {
    double latitude { 0 };
    double longitude { 0 };
    // Metres; negative means the position is not valid.
    double horizontalAccuracy { 10 };
    // Clock time of the fix; 0: when it was delivered.
    double timestamp { 0 };

    CLLocation() = default;
    CLLocation(double lat, double lon) : latitude(lat), longitude(lon) {}

    CLLocationCoordinate2D coordinate() const { return { latitude, longitude }; }
    // Metres along the ellipsoid; 0 for equal places.
    double distanceFromLocation(const CLLocation& other) const;
};
