// A big home put straight into the local cloud's store for the owner of
// BenchOwnerCloud: devices of one product spread over rooms in turn, and
// groups of one device each. Each benchmark loads it by its own road.
// Header-only.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchOwnerCloud.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace benchhome {

inline constexpr const char* kProduct = "product";

struct FilledHome {
    std::int64_t homeId { 0 };
    std::vector<std::int64_t> rooms;
};

// "device<i>" named "Device <i>" in rooms[i % rooms]; "Group <g>" holds device<g>.
inline FilledHome fill(LocalCloud& cloud, int devices, int groups, int rooms)
{
    FilledHome h;
    CloudHome record;
    record.ownerUid = benchcloud::kOwnerUid;
    record.name = "Big home";
    h.homeId = *cloud.store().createHome(record);
    CloudHomeStore homes(cloud.store());
    (void)homes.putProduct(Value::dict({ { "id", kProduct }, { "schemaInfo", Value::dict({ { "schema", "[]" } }) } }));
    for (int r = 0; r < rooms; ++r)
        h.rooms.push_back(*homes.createRoom(h.homeId, "Room " + std::to_string(r)));
    std::vector<Value> roomDevices(std::size_t(rooms), Value::array());
    for (int i = 0; i < devices; ++i) {
        CloudDevice device;
        device.devId = "device" + std::to_string(i);
        device.homeId = h.homeId;
        device.name = "Device " + std::to_string(i);
        device.productId = kProduct;
        device.localKey = "0123456789abcdef";
        (void)cloud.store().putDevice(device);
        if (rooms > 0)
            roomDevices[std::size_t(i % rooms)].append(device.devId);
    }
    for (int g = 0; g < groups; ++g)
        (void)homes.createGroup(Value::dict({ { "name", "Group " + std::to_string(g) }, { "productId", kProduct },
            { "homeId", h.homeId }, { "devIds", Value::array({ "device" + std::to_string(g) }) }, { "type", 0 } }));
    for (int r = 0; r < rooms; ++r) {
        Value room = *homes.room(h.rooms[std::size_t(r)]);
        room.set("devIds", roomDevices[std::size_t(r)]);
        (void)homes.putRoom(room);
    }
    return h;
}

} // namespace benchhome
