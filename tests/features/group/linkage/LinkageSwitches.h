#pragma once
// The demo home's wall switches the linkage tests use.

#include "tools/cloud/CloudDemo.h"

namespace linkageapp {

inline constexpr const char* kHall = CloudDemo::kHallSwitch;
inline constexpr const char* kStairs = CloudDemo::kStairsSwitch;
inline constexpr const char* kBedroom = CloudDemo::kBedroomSwitch;

} // namespace linkageapp
