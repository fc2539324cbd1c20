#pragma once
// CloudFamilyCalls: what the home and room screens ask the local cloud
// besides the home and room records themselves: whether homes may give
// the custom role, the default rooms a new home starts with, the room
// names the add-room page offers, and place search and reverse geocoding
// over a small list of places (there is no map service here; every
// coordinate is WGS-84). docs/protocols.md, section 24, lists each.
//
// Thread-safety: handlers run on server threads; they read constant tables.

#include <string>
#include <vector>

class LocalCloud;

struct CloudPlace {
    std::string name;
    std::string address;
    double lat { 0 };
    double lon { 0 };
    // The town a landmark lies in; empty for a town itself.
    std::string locality;
};

class CloudFamilyCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // The places search and reverse geocoding answer from.
    static const std::vector<CloudPlace>& places();
    // How far from a place a point still counts as that place.
    static constexpr double kReverseRadiusMetres = 25'000;
};
