// A proprietary mesh gateway's Wi-Fi run: the Bluetooth hand-off of the
// mesh manager and the kit's poll by the run's token.

#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

void JarvoSmartActivator::startBleMeshConfigWiFiWithSsid(const std::string& ssid, const std::string& password,
    const std::string& token, double timeout)
{
    auto refuse = openRun(true, timeout);
    // Without a token the poll could hear nothing: say so now, not at the time-out.
    if (!JVBleMeshMultiActivatorService::tokenOf(token) || !JVRegisterString::parse(token))
        return refuse(JVActivatorErrors::badArgument("the pairing token is malformed"));
    if (ssid.empty() || !JVBLEMeshManager::wifiChunks(ssid, password, token))
        return refuse(JVActivatorErrors::badArgument("the Wi-Fi name and password do not fit the gateway"));
    if (!JVCurrentMesh::meshModel())
        return refuse(JVActivatorErrors::badArgument("the home has no proprietary mesh"));
    if (!JVBLEMeshManager::sharedInstance()->wifiMac())
        return refuse(JVActivatorErrors::badArgument("no mesh gateway to configure"));
    m_meshWifi = JVBleMeshMultiActivatorService::start(ssid, password, token);
    startPolling(token, timeout);
}
