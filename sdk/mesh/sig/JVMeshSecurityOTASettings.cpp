#include "sdk/mesh/sig/JVMeshSecurityOTASettings.h"

#include "platform/foundation/Hex.h"

std::shared_ptr<JVMeshSecurityOTASettings> JVMeshSecurityOTASettings::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVMeshSecurityOTASettings>());
    return instance;
}

Bytes JVMeshSecurityOTASettings::iv() const
{
    std::string text;
    {
        std::lock_guard lock(m_lock);
        text = m_iv;
    }
    auto bytes = hexDecode(text);
    return bytes && bytes->size() == 16 ? *bytes : Bytes {};
}

void JVMeshSecurityOTASettings::setIV(std::string hexText)
{
    std::lock_guard lock(m_lock);
    m_iv = std::move(hexText);
}

void JVMeshSecurityOTASettings::reset() { setIV(kDefaultIV); }
