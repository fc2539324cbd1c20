/*
 * Reads a device's panel fields straight from its kept cloud JSON on each call, so no state is
 * held here. The text getters share one helper that turns a missing field into an empty string,
 * while scene lookups go to the record for scene 0 and to JVPanelInfo's key-value cache for the
 * others.
 */
#include "features/panel/bundles/JVPanelDeviceFields.h"

namespace {

// Nil and JSON null both give an empty text, so callers test empty() and cannot tell the two
// apart.
std::string textField(const JarvoSmartDeviceModel& device, const char* key)
{
    Value v = device.originJson()[key];
    return v.isNil() || v.isNull() ? std::string() : v.stringValue();
}

} // namespace

std::string JVPanelDeviceFields::uiId(const JarvoSmartDeviceModel& d) { return textField(d, "uiId"); }
std::string JVPanelDeviceFields::uiVersion(const JarvoSmartDeviceModel& d) { return textField(d, "uiVersion"); }
std::string JVPanelDeviceFields::uiPhase(const JarvoSmartDeviceModel& d) { return textField(d, "uiPhase"); }
std::string JVPanelDeviceFields::uiType(const JarvoSmartDeviceModel& d) { return textField(d, "uiType"); }
std::string JVPanelDeviceFields::uiName(const JarvoSmartDeviceModel& d) { return textField(d, "uiName"); }
std::string JVPanelDeviceFields::category(const JarvoSmartDeviceModel& d) { return textField(d, "category"); }
std::string JVPanelDeviceFields::runtimeEnv(const JarvoSmartDeviceModel& d) { return textField(d, "runtimeEnv"); }

std::int64_t JVPanelDeviceFields::i18nTime(const JarvoSmartDeviceModel& d)
{
    return d.originJson()["i18nTime"].intValue();
}

bool JVPanelDeviceFields::rnFind(const JarvoSmartDeviceModel& d)
{
    Value v = d.originJson()["rnFind"];
    return v.isNil() || v.isNull() ? true : v.boolValue();
}

double JVPanelDeviceFields::lpv(const JarvoSmartDeviceModel& d)
{
    return d.originJson()["lpv"].doubleValue();
}

std::optional<JVPanelInfo> JVPanelDeviceFields::panelInfoByScene(const JarvoSmartDeviceModel& device,
    std::int64_t scene)
{
    // The record always yields an identity here, even when its four texts are empty; nullopt can
    // come only from the cache.
    if (scene == 0)
        return JVPanelInfo { uiId(device), uiVersion(device), uiPhase(device), uiType(device) };
    return JVPanelInfo::cachedForScene(device.productId(), scene);
}

void JVPanelDeviceFields::cachePanelInfo(const JarvoSmartDeviceModel& device, const JVPanelInfo& info,
    std::int64_t scene)
{
    JVPanelInfo::cacheForScene(info, device.productId(), scene);
}
