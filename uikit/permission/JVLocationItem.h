#pragma once
// JVLocationItem: the user's last known location as the key-value store
// keeps it under "kDefaultUserLocationKey" (a dictionary of decimal texts
// written on every location update), and the distance to another one.
//
//   JVLocationItem::setLocationInfo(Value::dict({{"latitude", "31.23"}, {"longitude", "121.47"}}));
//   if (auto here = JVLocationItem::getLocationInfo()) metres = here->distanceFromLocation(home);
//
// Thread-safety: the store is safe from any thread; the record is a value.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

inline constexpr const char* kDefaultUserLocationKey = "kDefaultUserLocationKey";

struct JVLocationItem {
    std::string latitude;
    std::string longitude;
    std::string city;
    std::string zipCode;

    static JVLocationItem fromValue(const Value& dictionary);
    static std::optional<JVLocationItem> getLocationInfo();
    static bool setLocationInfo(const Value& dictionary);
    static void clearLocationInfo();

    // Metres on the earth's surface; a text that is not a number reads as 0.
    double distanceFromLocation(const JVLocationItem& other) const;
};
