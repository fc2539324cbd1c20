#pragma once
// JVPanelStatusQuery: as a mesh panel opens, its device is asked for a
// fresh status so the panel starts with current values. The choice is a
// pure plan of the device and group records; running it speaks to the
// mesh kits.
//
//   JVPanelStatusQuery::run(JVPanelStatusQuery::plan(device, group, members));
//
// Proprietary mesh (a node of type 6, or a mesh group of type 1 whose
// online member is one): "get status all" to the node's address (its node
// number << 8), over the phone's mesh link when it is logged in, else as a
// raw frame through the mesh's gateway; a countdown product ("xx02")
// is asked for its countdown 0.5 s later (through the gateway only after
// the status frame went). SIG mesh (a node of type 12, or a group of type 1
// or 3 whose online member is one): the SIG manager's status query.
//
// Thread rule: main queue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

struct JVPanelStatusPlan {
    enum class Road { None, Mesh, SigMesh };
    Road road { Road::None };
    // The record asked: the device, or the group's online member.
    std::shared_ptr<JarvoSmartDeviceModel> source;
    std::uint32_t address { 0 };
    std::string pcc;
    bool countdown { false };
};

namespace JVPanelStatusQuery {

inline constexpr double kCountdownDelay = 0.5;

// The group's first online member, else its first; nullptr without members.
std::shared_ptr<JarvoSmartDeviceModel> onlineMember(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& members);

JVPanelStatusPlan plan(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group, const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& members);

// The plan for a device or group as the home cache knows the group's members.
JVPanelStatusPlan planFromCache(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    const std::shared_ptr<JarvoSmartGroupModel>& group);

void run(const JVPanelStatusPlan& plan);

} // namespace JVPanelStatusQuery
