#pragma once
// What the mesh search services ask of the mesh activation card: the
// card lives above the SDK (features/pairing), so the services see it
// through this interface and make it through the search environment's
// factory (none installed: the services run without a card).
//
//   JVASBleMeshActivateViewDelegate  the service: the user ended the run
//                                    (finishAction) or retries one node
//                                    (configDeivce)
//   JVMeshActivateViewing            the card: the run's nodes, one row per
//                                    result, a reload of every row, shown
//                                    over the key window
//
// Thread rule: main queue, both ways.

#include "sdk/activator/search/JVSearchActivatorModels.h"

class JVASBleMeshActivateViewDelegate {
public:
    virtual ~JVASBleMeshActivateViewDelegate() = default;
    virtual void finishAction() = 0;
    virtual void configDeivce(const JVActivatorDeviceModelPtr& entry) = 0;
};

class JVMeshActivateViewing {
public:
    virtual ~JVMeshActivateViewing() = default;
    virtual void setOriginalDevices(const JVActivatorDeviceModels& entries) = 0;
    virtual void showActivatoredDevice(const JVActivatorDeviceModelPtr& entry) = 0;
    virtual void reloadView(const JVActivatorDeviceModels& entries) = 0;
    // Puts the card over the key window (again).
    virtual void show() = 0;
};
