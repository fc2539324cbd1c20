#pragma once
// JVFamilyPlaces: place names for the map screens. The phone's geocoder
// and local search are answered here by the cloud's place list
// ("jarvo.m.place.reverse" and "jarvo.m.place.search" 1.0). Coordinates in
// and out are WGS-84; the map screens convert their map's coordinates
// first.
//
//   JVFamilyPlaces::reverseGeocode({ 52.52, 13.40 }, [](const JVPlacemark& p) { ... }, [](const NSError& e) { ... });
//
// Each call ends in exactly one block, on the main queue. A coordinate off
// the globe (kInvalidCoordinate) or a blank search text (kNameEmpty) fails
// at once and sends nothing; an answer that is not a place, or a list of
// them, is kMalformedAnswer.
//
// Thread-safety: any thread; blocks run on the main queue.

#include <functional>
#include <string>
#include <vector>

#include "foundation/geo/JVLocationCoordinate2D.h"
#include "platform/foundation/NSError.h"

struct JVPlacemark {
    std::string name;
    // The town a landmark lies in; empty for a town.
    std::string locality;
    std::string address;
    JVLocationCoordinate2D coordinate;
};

namespace JVFamilyPlaces {

inline constexpr const char* kReverseApi = "jarvo.m.place.reverse";
inline constexpr const char* kSearchApi = "jarvo.m.place.search";

using Failure = std::function<void(const NSError&)>;

bool isValid(JVLocationCoordinate2D coordinate);

void reverseGeocode(JVLocationCoordinate2D coordinate, std::function<void(const JVPlacemark&)> success, Failure failure);
// Nearest to `near` first.
void search(const std::string& text, JVLocationCoordinate2D near, std::function<void(const std::vector<JVPlacemark>&)> success,
    Failure failure);

// What the map screens call a place: the town, a blank and the name; only
// the one of them there is when the other is empty.
std::string placeText(const JVPlacemark& placemark);

} // namespace JVFamilyPlaces
