#pragma once
// CloudPublisherChanges: what a change made by a call owes the signed-in
// apps, one line in the call's handler after the change is kept
// (docs/protocols.md, 13.7). Each does nothing when the cloud has no
// broker.
//
//   CloudPublisherChanges::homeRenamed(call.cloud, *home);
//
// Thread-safety: as CloudPublisher.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tools/cloud/CloudRecords.h"

class LocalCloud;

class CloudPublisherChanges {
public:
    // 40 "update" {"id", "name"} on the home topic.
    static void homeRenamed(LocalCloud& cloud, const CloudHome& home);
    // 39 "add" {"id"} on the account's user topics: a home it made or joined.
    static void homeJoined(LocalCloud& cloud, std::int64_t homeId, const std::string& uid);
    // 39 "del" {"id"} on each account's user topics: the home is gone for
    // them (their rights to its topic end with it).
    static void homeLeft(LocalCloud& cloud, std::int64_t homeId, const std::vector<std::string>& uids);
    // 39 "add" {"id"} on the user topics of every account of the home but
    // `exceptUid` (who made the change): its rooms or roles changed, and
    // their apps load the home again.
    static void homeChanged(LocalCloud& cloud, std::int64_t homeId, const std::string& exceptUid);
    // The accounts homeLeft() must reach when the whole home goes: ask
    // before removing it.
    static std::vector<std::string> accountsOfHome(LocalCloud& cloud, std::int64_t homeId);
    // 37 "add" / "update" / "del" on the group's home topic; "update"
    // carries the group's name, points (JSON text), product and icon.
    static void groupChanged(LocalCloud& cloud, const std::string& type, const Value& group);
    // 0 {} on the receiver's user topics: its shared devices and groups
    // changed.
    static void sharesChanged(LocalCloud& cloud, const std::string& receiverUid);
    // 0 "add" on the home topic, meta "devId" the device: a device paired
    // into the home (activated, bound after discovery, a cellular code bound).
    static void deviceAdded(LocalCloud& cloud, std::int64_t homeId, const std::string& devId);
    // 0 "del" on the home topic, meta "devId" the device: gone from the home.
    static void deviceRemoved(LocalCloud& cloud, std::int64_t homeId, const std::string& devId);
    // 11 {"devId"} on the device's own topic, before its record goes: the
    // device leaves the cloud and waits to be paired again (30.15).
    static void deviceReset(LocalCloud& cloud, const CloudDevice& device);
};
