#pragma once
// JVHomekitDevice: a home-automation accessory seen while pairing, as the
// pairing modules hand it to each other. Setting the accessory reads its
// reachability and, from the maker's own service, the three characteristics
// pairing needs: active, token and the product id.
//
//   auto device = JVHomekitDevice::homeKitDeviceWithAccessory(accessory);
//   if (device->jarvoService() && device->pid()) ... device->pid()->value() ...
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/NSObject.h"
#include "platform/homekit/HMAccessory.h"

class JVHomekitDevice : public NSObject {
    JV_CLASS(JVHomekitDevice, NSObject)
public:
    // The maker's service and its characteristics, by type.
    static constexpr const char* kJarvoServiceType = "2E36328D-9B54-4884-B873-6AC8CD8D9241";
    static constexpr const char* kActiveCharacteristicType = "87F14350-E02D-4D77-9A96-0B4658C805F5";
    static constexpr const char* kTokenCharacteristicType = "8AAD42A0-CEC9-4542-B49F-1DBF4BD6AA04";
    static constexpr const char* kPidCharacteristicType = "7645A55F-9CD9-492F-BFFE-C28D9963BDDE";

    JVHomekitDevice() = default;
    explicit JVHomekitDevice(std::shared_ptr<HMAccessory> accessory) { setAccessory(std::move(accessory)); }
    static std::shared_ptr<JVHomekitDevice> homeKitDeviceWithAccessory(std::shared_ptr<HMAccessory> accessory)
    {
        return std::make_shared<JVHomekitDevice>(std::move(accessory));
    }

    // Characteristics the accessory does not have keep what they held.
    void setAccessory(std::shared_ptr<HMAccessory> accessory);
    std::shared_ptr<HMAccessory> accessory() const { return m_accessory; }
    bool reachable() const { return m_reachable; }
    bool jarvoService() const { return m_jarvoService; }
    std::shared_ptr<HMCharacteristic> active() const { return m_active; }
    std::shared_ptr<HMCharacteristic> token() const { return m_token; }
    std::shared_ptr<HMCharacteristic> pid() const { return m_pid; }

    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t homeId) { m_homeId = homeId; }
    const std::string& icon() const { return m_icon; }
    void setIcon(std::string icon) { m_icon = std::move(icon); }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    std::shared_ptr<HMAccessory> m_accessory;
    bool m_reachable { false };
    bool m_jarvoService { false };
    std::shared_ptr<HMCharacteristic> m_active, m_token, m_pid;
    std::int64_t m_homeId { 0 };
    std::string m_icon, m_name;
};
