#pragma once
// JVRCTPanelPlaces: place names for panels. The phone's geocoder is
// answered here by the cloud's place list ("jarvo.m.place.reverse" 1.0,
// through the panel's device kit), which takes WGS-84.
//
//   JVRCTPanelPlaces::placesOf(kit, { { 31.24, 121.49 } }, [](const Value::Array& places) { ... });
//
// A place is {"latitude", "longitude" (GCJ-02), "address" (its lines: the
// place's name, then its postal address), "subAddress" (the address's first
// part, its street or district)}. A point the cloud knows no place near
// (its answer has no address), a point off the globe and a failed call all
// count as no place.
//
// Each call ends in exactly one callback, on the main queue; points are
// asked one after the other, in order, each after the previous answer.
//
// Thread rule: main queue.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/geo/JVLocationCoordinate2D.h"
#include "platform/foundation/Value.h"

class JVRCTPanelDeviceKit;

namespace JVRCTPanelPlaces {

inline constexpr const char* kReverseApi = "jarvo.m.place.reverse";

// The place at one WGS-84 point; nullopt for none.
void placeAt(const std::shared_ptr<JVRCTPanelDeviceKit>& kit, JVLocationCoordinate2D wgs84,
    std::function<void(const std::optional<Value>& place)> done);
// The places of the points that have one, in the points' order.
void placesOf(const std::shared_ptr<JVRCTPanelDeviceKit>& kit, std::vector<JVLocationCoordinate2D> wgs84,
    std::function<void(const Value::Array& places)> done);

} // namespace JVRCTPanelPlaces
