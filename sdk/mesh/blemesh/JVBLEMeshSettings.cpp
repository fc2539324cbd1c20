#include "sdk/mesh/blemesh/JVBLEMeshSettings.h"

#include "platform/foundation/Hex.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace JVBLEMeshSettings {

std::string factoryPassword()
{
    std::string value = JarvoSmartSDK::sharedInstance()->valueForKey("bleMeshFactoryPassword").stringValue();
    return value.empty() ? "839170" : value;
}

std::array<std::uint8_t, 2> longTermKeyBases()
{
    std::string text = JarvoSmartSDK::sharedInstance()->valueForKey("bleMeshLongTermKeyBases").stringValue();
    if (auto bytes = hexDecode(text); bytes && bytes->size() == 2)
        return { (*bytes)[0], (*bytes)[1] };
    return { 0xC0, 0xD0 };
}

JVMeshBlock longTermKey()
{
    auto bases = longTermKeyBases();
    JVMeshBlock key;
    for (int i = 0; i < 16; ++i)
        key[i] = std::uint8_t((i < 8 ? bases[0] : bases[1]) + i);
    return key;
}

} // namespace JVBLEMeshSettings
