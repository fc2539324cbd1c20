#include "sdk/activator/JVBleMeshMultiActivatorService.h"

#include <utility>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

std::optional<std::string> JVBleMeshMultiActivatorService::tokenOf(const std::string& registerString)
{
    if (registerString.size() != 14)
        return std::nullopt;
    return registerString.substr(2, 8);
}

std::shared_ptr<JVBleMeshMultiActivatorService> JVBleMeshMultiActivatorService::start(const std::string& ssid,
    const std::string& password, const std::string& registerString)
{
    auto mesh = JVCurrentMesh::meshModel();
    if (!mesh)
        return nullptr;
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEvent, Value::dict({ { "type", kType } }));
    auto service = std::make_shared<JVBleMeshMultiActivatorService>();
    service->m_ssid = ssid;
    service->m_running = true;
    auto manager = JVBLEMeshManager::sharedInstance();
    // The gateway gets the whole register string; the poll asks by its token.
    manager->setWifiData(ssid, password, registerString);
    manager->startScanWithName(mesh->code(), mesh->password(), false, manager->wifiMac(), 0);
    return service;
}

void JVBleMeshMultiActivatorService::stop()
{
    if (!std::exchange(m_running, false))
        return;
    JVBLEMeshManager::sharedInstance()->endWifiRun();
}
