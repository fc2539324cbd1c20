#include "sdk/mesh/sig/JVSIGMeshQuickSettings.h"

#include <algorithm>

#include "platform/foundation/Hex.h"

namespace {

Bytes keyFrom(std::string text)
{
    std::erase(text, ' ');
    auto key = hexDecode(text);
    return key && key->size() == 16 ? *key : Bytes {};
}

}

std::shared_ptr<JVSIGMeshQuickSettings> JVSIGMeshQuickSettings::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSIGMeshQuickSettings>());
    return instance;
}

Bytes JVSIGMeshQuickSettings::defaultNetKey() const
{
    std::lock_guard lock(m_lock);
    return keyFrom(m_netKey);
}

Bytes JVSIGMeshQuickSettings::defaultAppKey() const
{
    std::lock_guard lock(m_lock);
    return keyFrom(m_appKey);
}

void JVSIGMeshQuickSettings::setDefaultNetKey(std::string hexText)
{
    std::lock_guard lock(m_lock);
    m_netKey = std::move(hexText);
}

void JVSIGMeshQuickSettings::setDefaultAppKey(std::string hexText)
{
    std::lock_guard lock(m_lock);
    m_appKey = std::move(hexText);
}

void JVSIGMeshQuickSettings::reset()
{
    std::lock_guard lock(m_lock);
    m_netKey = kDefaultNetKey;
    m_appKey = kDefaultAppKey;
}
