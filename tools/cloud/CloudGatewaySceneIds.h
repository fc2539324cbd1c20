#pragma once
// CloudGatewaySceneIds: the local scene numbers (1..255) of a Zigbee
// gateway that "jarvo.m.device.scene" hands out. A number is taken while a
// rule of the gateway's home holds it (an action's "extraProperty" names
// the gateway and the number as "sid"), or while it is newly handed out and
// not saved yet (a lease of kLeaseSeconds on the cloud's clock, time
// enough for the app to write the gateway and save the rule). So removing
// a rule, or saving it without the gateway, frees its number, and an
// editor closed unsaved gives its number back once the lease ends.
//
//   auto sid = CloudGatewaySceneIds::allocate(store, gwId, homeId);
//   if (!sid) return CloudReply::error("SCENE_LIMIT_EXCEEDED", ...);
//
// Thread-safety: store calls only (the store serialises itself); two
// allocations for one gateway at once are serialised by a lock of its own.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

class CloudStore;
class Value;

class CloudGatewaySceneIds {
public:
    static constexpr const char* kLeaseKind = "gateway-scene-ids";
    static constexpr std::int64_t kMaxSceneId = 255;
    static constexpr double kLeaseSeconds = 600;

    struct Allocation {
        std::int64_t sid { 0 };
        // Set when the lease could not be stored.
        std::optional<std::string> storeError;
    };
    // The gateway's lowest free number, leased from now; sid 0 when all
    // 255 are taken.
    static Allocation allocate(CloudStore& store, const std::string& gwId, std::int64_t homeId);
    // A saved rule's numbers are its own now: their leases end.
    static void settle(CloudStore& store, const Value& rule);
    // The numbers the home's rules hold on the gateway.
    static std::set<std::int64_t> heldByRules(CloudStore& store, const std::string& gwId, std::int64_t homeId);
};
