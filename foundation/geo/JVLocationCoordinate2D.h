#pragma once

// A point on the globe in degrees, as location services report it.
struct JVLocationCoordinate2D {
    double latitude { 0 };
    double longitude { 0 };

    bool operator==(const JVLocationCoordinate2D&) const = default;
};
