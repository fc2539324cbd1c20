#pragma once
// JVHomeService: loads everything the app shows of one home in one batch
// call (home and rooms, devices with their products, groups, shared devices
// and groups, room placement and order, meshes), feeds it into the home
// cache, subscribes the home's topics, keeps the answer in the detail
// archive for the next start, and saves a new order of devices and groups.
//
//   auto homes = std::make_shared<JVHomeService>();
//   homes->loadHomeDataWithHomeId(homeId, [] { ... }, [](const NSError& e) { ... });
//
// A load belongs to the session it began in: when that session has ended
// by the time the answer is applied (logout, another sign-in), nothing of
// it reaches the cache, the topics or the archive, and it fails with
// kErrorSessionEnded.
//
// A failed result inside the batch ends the load with that result's error
// (the cache keeps what came before it; topics and archive are untouched).
// Each load ends in exactly one block, on the main queue, after every cache
// update of the load was queued, so a read from the success block sees the
// home.
//
// The home's first proprietary mesh then asks the cloud which gateways see
// which of its nodes ("jarvo.m.mesh.relation.list") for the mesh online
// table; the load neither waits for that answer nor fails with it.
//
// Thread-safety: start on the main queue; the merge runs on a global queue.

#include <cstdint>
#include <functional>

#include "sdk/base/api/JVApiMergeService.h"
#include "sdk/device/Service/JVSessionTag.h"

inline constexpr const char* kNotificationGatewayListRefreshedFailed = "kNotificationGatewayListRefreshedFailed";

class JVHomeService : public JVApiMergeService {
    JV_CLASS(JVHomeService, JVApiMergeService)
public:
    using Done = std::function<void()>;

    static constexpr long kErrorSessionEnded = 1509;

    void loadHomeDataWithHomeId(std::int64_t homeId, Done success, Failure failure);
    // `orderList`: [{"bizId", "bizType": "6" device or "5" group}] in order.
    void updateDeviceAndGroupOrder(const Value& orderList, std::int64_t homeId, Done success, Failure failure);

private:
    // From the batch's mesh result, when it lists a proprietary mesh.
    void askMeshRelations(const JVSessionTag& tag, std::int64_t homeId, const Value& results);
    void failForEndedSession(const Failure& failure);
};
