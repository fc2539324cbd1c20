#include "modulekit/JVHomekitDevice.h"

JV_REGISTER_CLASS(JVHomekitDevice);

void JVHomekitDevice::setAccessory(std::shared_ptr<HMAccessory> accessory)
{
    m_accessory = std::move(accessory);
    if (!m_accessory)
        return;
    m_reachable = m_accessory->isReachable();
    for (const auto& service : m_accessory->services()) {
        if (!service || service->serviceType() != kJarvoServiceType)
            continue;
        m_jarvoService = true;
        for (const auto& characteristic : service->characteristics()) {
            if (!characteristic)
                continue;
            const std::string& type = characteristic->characteristicType();
            if (type == kActiveCharacteristicType)
                m_active = characteristic;
            else if (type == kTokenCharacteristicType)
                m_token = characteristic;
            else if (type == kPidCharacteristicType)
                m_pid = characteristic;
        }
    }
}
