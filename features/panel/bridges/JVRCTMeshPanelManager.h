#pragma once
// JVRCTMeshPanelManager: opens the local mesh group page of the panel's
// device. "jumpToMeshLocalGroup(params, success, failure)" hands params,
// with "devId" set to the panel's device, to the group-handling service
// and answers success(); without that service it answers failure with
// error 1501 "not available" (a call always answers once).
//
// Thread rule: main queue.
#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTMeshPanelManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTMeshPanelManager, JVRCTBridgeModule)
public:
    JVRCTMeshPanelManager();
};
