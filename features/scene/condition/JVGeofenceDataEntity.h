#pragma once
// JVGeofenceDataEntity: a fence as the map shows it: its title, radius
// and centre, where the phone is, whether the phone is inside it now, and
// its direction (JVGeofenceCondition::Enter or Exit). The map gathers one
// at its confirmation and writes the condition from it.
//
//   auto fence = map->currentFence();
//   if (fence.fenceInside) ...
//
// Thread-safety: a plain value.

#include <optional>
#include <string>

#include "platform/foundation/CLLocation.h"

struct JVGeofenceDataEntity {
    std::string fenceTitle;
    double fenceRadius { 0 };
    CLLocationCoordinate2D fenceLocation;
    // Unknown until the phone was located.
    std::optional<CLLocationCoordinate2D> selfLocation;
    bool fenceInside { false };
    unsigned fenceType { 0 };
};
