#pragma once
// JVBleMeshMultiActivatorService: the Bluetooth half of a proprietary mesh
// gateway's Wi-Fi run. It hands the Wi-Fi name, password and register
// string to the mesh manager, which logs in to the gateway of the run (the
// manager's wifiMac) and sends them in chunks; the gateway then joins the
// network and activates itself with the run's token, which the pairing
// kit's poll hears (JarvoSmartActivator::startBleMeshConfigWiFiWithSsid).
//
//   auto service = JVBleMeshMultiActivatorService::start(ssid, password, registerString);
//   service->stop();   // the run ended: the manager scans as before
//
// The password and the register string are secrets: nothing here logs
// them. Thread rule: main queue.

#include <memory>
#include <optional>
#include <string>

class JVBleMeshMultiActivatorService {
public:
    static constexpr const char* kType = "wifi_config_mesh_gateway";
    static constexpr const char* kEvent = "cf96e6de830b876f3a4e4be44ed08b7b";

    // The run's token: the 8 characters from offset 2 of a 14-character
    // register string; nothing for any other length.
    static std::optional<std::string> tokenOf(const std::string& registerString);

    // Nil without a current mesh to scan for.
    static std::shared_ptr<JVBleMeshMultiActivatorService> start(const std::string& ssid, const std::string& password,
        const std::string& registerString);
    void stop();

    const std::string& ssid() const { return m_ssid; }

private:
    std::string m_ssid;
    bool m_running { false };
};
