#pragma once
// The search's mesh technologies (bits 4 and 8). Their search and
// activation come with the mesh kits; until then a search finds nothing
// and every chosen node ends failed "not available", so a page that
// offers them still hears one answer per configuration.
//
// Thread rule: as JVASActivatorAutoService.

#include "sdk/activator/search/JVASActivatorAutoService.h"

class JVASActivatorBleMeshService : public JVASActivatorAutoService {
    JV_CLASS(JVASActivatorBleMeshService, JVASActivatorAutoService)
public:
    JVASActivatorBleMeshService() { m_activatorType = JVASActivatorBleMesh; }
    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
};

class JVASActivatorSigMeshService : public JVASActivatorAutoService {
    JV_CLASS(JVASActivatorSigMeshService, JVASActivatorAutoService)
public:
    JVASActivatorSigMeshService() { m_activatorType = JVASActivatorSigMesh; }
    void startSearchDevice() override;
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
};
