#include "features/pairing/service/JVActivatorAPMDeviceCategory.h"

#include <cinttypes>
#include <cstdio>

#include "features/pairing/model/JVPairingModels.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "modulekit/JVModule.h"

namespace {

std::shared_ptr<JVActivatorAPMDeviceCategory>& shared()
{
    static std::shared_ptr<JVActivatorAPMDeviceCategory>& instance = *new std::shared_ptr<JVActivatorAPMDeviceCategory>();
    return instance;
}

std::shared_ptr<JarvoSmartAPMTrackProtocol> trackService()
{
    return JVModule::serviceOfProtocol<JarvoSmartAPMTrackProtocol>();
}

} // namespace

std::shared_ptr<JVActivatorAPMDeviceCategory> JVActivatorAPMDeviceCategory::shareInstance()
{
    if (!shared())
        shared() = std::make_shared<JVActivatorAPMDeviceCategory>();
    return shared();
}

void JVActivatorAPMDeviceCategory::instanceDealloc() { shared().reset(); }

void JVActivatorAPMDeviceCategory::beginEvent(const std::string& event, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (auto service = trackService())
        service->beginEvent(event, attributes, infos, identifier);
}

void JVActivatorAPMDeviceCategory::trackEvent(const std::string& event, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (auto service = trackService())
        service->trackEvent(event, attributes, infos, identifier);
}

void JVActivatorAPMDeviceCategory::endEvent(const std::string& event, const Value& attributes, const Value& infos,
    const std::string& identifier)
{
    if (auto service = trackService())
        service->endEvent(event, attributes, infos, identifier);
}

void JVActivatorAPMDeviceCategory::productTapped(const JVDeviceCategoryModel& product, const std::string& parentName)
{
    Value infos = Value::dict({ { "name", product.name }, { "capability", product.capability },
        { "category", product.category }, { "parent_name", parentName } });
    if (m_isSelected)
        return trackEvent(kEvent, Value::dict(), infos, m_eventIdentifier);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%" PRId64 "%f", product.capability, jvsdk_serverTimeIntervalSince1970());
    m_eventIdentifier = jv_md5String(product.name + product.category + stamp);
    beginEvent(kEvent, Value::dict(), infos, m_eventIdentifier);
    m_isSelected = true;
}

void JVActivatorAPMDeviceCategory::closeSelection()
{
    endEvent(kEvent, Value::dict(), Value::dict(), m_eventIdentifier);
    m_isSelected = false;
}
