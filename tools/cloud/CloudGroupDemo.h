#pragma once
// CloudGroupDemo: what the demo account needs to show groups: two more
// lamps like the living-room one in the demo home ("Bedroom lamp", "Hall
// lamp"), a Zigbee gateway with three bulbs behind it (node ids 1a, 1b,
// 1c) in the holiday flat, and the group row on the lamps' and bulbs'
// settings pages ("supportGroup"). The run command seeds it when
// JV_CLOUD_GROUP_DEMO is set, after CloudDemo::seed(); a store that holds
// them keeps them. CloudDemo::deviceList() hands the bulbs to the
// simulator as the gateway's sub-devices.
//
//   CloudGroupDemo::seed(cloud);
//
// Thread-safety: as the store.

#include "platform/foundation/NSError.h"

class LocalCloud;

class CloudGroupDemo {
public:
    static constexpr const char* kGateway = "demo-gw-0001";
    static Status seed(LocalCloud& cloud);
};
