#pragma once
// CloudLinkageStore: the links between devices that the local cloud keeps
// and carries out (docs/protocols.md, "Multi-control and data-point sync"): multi-control groups,
// which tie switch keys of devices of one home together, and data-point
// sync links, which tie up to kSyncLimit linked devices to one main device
// with pairs of their data points.
//
//   CloudLinkageStore links(cloud.store());
//   auto saved = links.saveGroup(homeId, expr);          // refusals as CloudReply
//   for (const Value& group : links.groupsWithKey(devId, "1")) ...
//
// Limits hold here, whoever asks: a group holds 2 to kGroupKeyLimit keys,
// each a switch key (isSwitchKey) of a device of the group's home, and a
// key serves one group only.
//
// Thread-safety: as the store (its own lock); a read-change-write of one
// record is not atomic across callers, the calls serialise themselves.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudRecords.h"

class CloudStore;

class CloudLinkageStore {
public:
    static constexpr std::size_t kGroupKeyLimit = 4;
    static constexpr std::size_t kSyncLimit = 3;
    static constexpr const char* kGroupKind = "mc-group";
    static constexpr const char* kSyncKind = "dp-sync";

    explicit CloudLinkageStore(CloudStore& store) : m_store(store) { }

    // A data point multi-control may link: on a node of the proprietary
    // mesh a code holding "sub_switch_", elsewhere one holding "switch_"
    // but not "switch_all".
    static bool isSwitchKey(const std::string& code, bool meshNode);
    // The product's data points of a device ({"id", "code", "mode", "type"}).
    std::vector<Value> dataPointsOf(const CloudDevice& device) const;
    bool isMeshNode(const CloudDevice& device) const;
    // The device's switch keys by data-point id, ascending.
    std::vector<Value> switchKeysOf(const CloudDevice& device) const;
    // Points a sync may pair: readable and writable ones.
    std::vector<std::string> syncPointsOf(const CloudDevice& device) const;

    // Multi-control groups: {"id", "homeId", "groupName", "groupType",
    // "enabled", "groupDetail": [{"id", "devId", "dpId", "dpName", "multiControlId"}]}.
    std::vector<Value> groupsOf(std::int64_t homeId) const;
    std::vector<Value> allGroups() const;
    std::optional<Value> group(std::int64_t id) const;
    // The group holding the key, if any.
    std::optional<Value> groupWithKey(const std::string& devId, const std::string& dpId) const;
    // Groups holding any key of the device.
    std::vector<Value> groupsWithDevice(const std::string& devId) const;
    // Checks and keeps a group expression of the save call ({"id" (0 or ""
    // makes one), "groupName", "groupDetail": [{"devId", "dpId", "id"}]});
    // an empty "groupDetail" dissolves the group. The kept group, or
    // {"id": "", "groupName", "groupDetail": []} for a dissolved one.
    std::expected<Value, CloudReply> saveGroup(std::int64_t homeId, const Value& expr, const std::string& uid);
    Status putGroup(const Value& group);
    Status removeGroup(std::int64_t id);

    // Sync links, one per linked device: {"devId", "parentId", "dpIdMap": {linked dp: main dp}}.
    std::vector<Value> linksOfMain(const std::string& mainId) const;
    std::optional<Value> linkOf(const std::string& linkedId) const;
    Status putLink(const Value& link);
    Status removeLink(const std::string& linkedId);

private:
    std::int64_t nextGroupId() const;

    CloudStore& m_store;
};
