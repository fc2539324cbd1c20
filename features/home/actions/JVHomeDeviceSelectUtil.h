#pragma once
// What a tap on a device or group tile opens: the device's panel; for an
// ordinary group the panel with a device model made from the group's
// product; for a mesh group the panel with a member (an online one first);
// for a group without devices a dialog that lets an administrator manage or
// dismiss it. Every tap is counted. Panels open through the service
// registered for JVPanelProtocol; without one nothing opens.
//
//   JVHomeDeviceSelectUtil::sharedInstance()->didSelectRowWithModel(device, nullptr);
//
// The empty-group dialog keeps the kind of the group it was opened for, so a
// later tap on another tile cannot send the dismissal down the wrong road.
// A mesh group is dismissed in the cloud through the mesh group object; a
// proprietary mesh's nodes are also told to forget its address (over the
// link when logged in, else through the mesh's gateway).
//
// Thread-safety: main thread.

#include <memory>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"

class JVHomeDeviceSelectUtil : public std::enable_shared_from_this<JVHomeDeviceSelectUtil> {
public:
    using DevicePtr = std::shared_ptr<JarvoSmartDeviceModel>;
    using GroupPtr = std::shared_ptr<JarvoSmartGroupModel>;

    static std::shared_ptr<JVHomeDeviceSelectUtil> sharedInstance();

    void didSelectRowWithModel(const DevicePtr& device, const GroupPtr& group);
    // The first online member, else the first member, else null.
    static DevicePtr getOnlineModel(const GroupPtr& group);
    // A device model that stands for an ordinary group on its panel.
    static DevicePtr deviceModelForGroup(const GroupPtr& group);
    static bool isMeshGroup(const GroupPtr& group);

    void emptyGroup(const GroupPtr& group);
    void manageGroup(const GroupPtr& group);
    void dismissGroup(const GroupPtr& group);
    void doDismissGroup(const GroupPtr& group);

    // Whether the last tap was on a mesh group or a proprietary mesh node.
    bool isMesh() const { return m_isMesh; }

private:
    void openPanel(const DevicePtr& device, const GroupPtr& group);
    void dismissMeshGroup(const GroupPtr& group);

    bool m_isMesh { false };
    std::shared_ptr<JarvoSmartGroup> m_smartGroup;
};
