#pragma once
// JVRCTHomeDevManager: the devices of the current home (its own first,
// then those shared with the user) of one category, as the short entries
// panels use: devId, name, pcc, iconUrl, nodeId, isOnline, capability,
// meshId (the parent, when there is one), roomId, category, isShare. No
// keys, no schema, nothing else of the record. A sub-device of a "sp"
// gateway, or a device of type 8, is listed only when its parent supports
// attribute bit 25.
//
// Thread rule: methods on the main queue.
#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVRCTHomeDevManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTHomeDevManager, JVRCTBridgeModule)
public:
    JVRCTHomeDevManager();
    static Value entryOf(const JarvoSmartDeviceModel& device);
};
