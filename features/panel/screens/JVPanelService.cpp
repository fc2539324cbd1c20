/*
 * Resolves one device's panel against the local store and wraps the panel's cloud calls. The
 * device fields give a UI id and version for the current scene, and the UI type, "RN" or "H5",
 * decides which store lookup applies. Each cloud method only assembles parameters and an API
 * version, then hands both blocks to the inherited requestWithApiName. The scene feeds the
 * lookups, so set it before asking for a path.
 */
#include "features/panel/screens/JVPanelService.h"

#include "features/panel/bundles/JVPanelDeviceFields.h"

JV_REGISTER_ABSTRACT_CLASS(JVPanelService);

// A null store selects the shared one, so m_store can be used without a check wherever that
// instance exists.
JVPanelService::JVPanelService(std::shared_ptr<JarvoSmartDeviceModel> device, std::shared_ptr<JVPanelPersistentStore> store)
    : m_device(std::move(device))
    , m_store(store ? std::move(store) : JVPanelPersistentStore::sharedInstance())
{
}

std::optional<std::string> JVPanelService::panelPath()
{
    // A found path is returned from here on without looking at the scene again. A miss is not
    // remembered, so asking again after a download searches the store anew.
    if (m_panelPath)
        return m_panelPath;
    if (!m_device)
        return std::nullopt;
    auto info = JVPanelDeviceFields::panelInfoByScene(*m_device, m_scene);
    if (!info)
        return std::nullopt;
    const std::string uiType = JVPanelDeviceFields::uiType(*m_device);
    if (uiType == "RN") {
        // The last argument selects the business pack; the plain pack is tried only when that one
        // is absent.
        m_panelPath = m_store->getRNPanelWithUiId(info->uiId, info->uiVersion, true);
        if (!m_panelPath)
            m_panelPath = m_store->getRNPanelWithUiId(info->uiId, info->uiVersion, false);
    } else if (uiType == "H5") {
        m_panelPath = m_store->getH5PanelWithUiId(info->uiId, info->uiVersion);
    }
    return m_panelPath;
}

std::optional<std::string> JVPanelService::rnPanelPathWithBizPack(bool* bizPack)
{
    // On this and the next early return `bizPack` is left untouched, so callers should initialise
    // it.
    if (!m_device || JVPanelDeviceFields::uiType(*m_device) != "RN")
        return std::nullopt;
    auto info = JVPanelDeviceFields::panelInfoByScene(*m_device, m_scene);
    if (!info)
        return std::nullopt;
    if (auto path = m_store->getRNPanelWithUiId(info->uiId, info->uiVersion, true)) {
        if (bizPack)
            *bizPack = true;
        return path;
    }
    // False is written before the plain lookup, so it does not say that a plain pack was found;
    // only the returned path does.
    if (bizPack)
        *bizPack = false;
    return m_store->getRNPanelWithUiId(info->uiId, info->uiVersion, false);
}

bool JVPanelService::needDownloadPanel() const
{
    if (!m_device)
        return false;
    auto info = JVPanelDeviceFields::panelInfoByScene(*m_device, m_scene);
    const std::string uiType = JVPanelDeviceFields::uiType(*m_device);
    // A panel without info for this scene counts as not stored. For "RN" either pack is enough to
    // avoid a download, and UI types other than the two handled here never ask for one.
    if (uiType == "RN")
        return !info
            || !(m_store->rnPanelExistWithUiId(info->uiId, info->uiVersion, true)
                || m_store->rnPanelExistWithUiId(info->uiId, info->uiVersion, false));
    if (uiType == "H5")
        return !info || !m_store->h5PanelExistWithUiId(info->uiId, info->uiVersion);
    return false;
}

bool JVPanelService::needDownloadLanguage() const
{
    // Without a device this answers true, whereas needDownloadPanel answers false.
    return !m_device
        || !m_store->productLangExistWithProductId(m_device->productId(), JVPanelDeviceFields::i18nTime(*m_device));
}

std::string JVPanelService::getPanelNetworkType(const JarvoSmartDeviceModel& device, bool localReachable, bool internet)
{
    const Value ability = device.originJson()["ability"];
    // The Bluetooth test comes first, so such a device reports "BLE" even when it is reachable
    // locally or the phone has internet.
    if (ability.intValue() == 5 || device.deviceType() == 6 || device.deviceType() == 12)
        return "BLE";
    if (localReachable || internet)
        return "WIFI";
    return "NONE";
}

std::string JVPanelService::getPanelNetType(bool localReachable, bool internet, bool mqttConnected)
{
    // The order matters: the cloud link counts only with both internet and MQTT. Local and
    // internet without MQTT fails the first two tests and gives "local"; internet alone gives
    // "none".
    if (localReachable && internet && mqttConnected)
        return "all";
    if (internet && mqttConnected)
        return "mqtt";
    if (!localReachable)
        return "none";
    return "local";
}

void JVPanelService::deviceDpHisTimeIndex(const std::string& gwId, const std::string& devId, const std::string& dpId,
    Success success, Failure failure)
{
    requestWithApiName("s.m.dev.dp.his.time.index", Value::dict({ { "gwId", gwId }, { "devId", devId }, { "dpId", dpId } }),
        "1.0", std::move(success), std::move(failure));
}

void JVPanelService::deviceDpHisGet(const std::string& gwId, const std::string& devId, const std::string& dpId,
    const std::string& start, const std::string& end, Success success, Failure failure)
{
    requestWithApiName("s.m.dev.dp.his.get",
        Value::dict({ { "gwId", gwId }, { "devId", devId }, { "dpId", dpId }, { "start", start }, { "end", end } }),
        "1.0", std::move(success), std::move(failure));
}

void JVPanelService::devicePropertySave(bool bizType, const std::string& devId, const std::string& code,
    const Value& value, Success success, Failure failure)
{
    // The success block is wrapped so that the reply can be replaced by an empty Value, and it may
    // be null. The flag is sent as the number 1 or 0.
    requestWithApiName("s.m.dev.property.save",
        Value::dict({ { "bizType", bizType ? 1 : 0 }, { "devId", devId }, { "code", code }, { "value", value } }), "2.0",
        [success](const Value&) {
            if (success)
                success(Value());
        },
        std::move(failure));
}

void JVPanelService::devicePropertyGet(bool bizType, const std::string& devId, Success success, Failure failure)
{
    requestWithApiName("s.m.dev.property.get", Value::dict({ { "devId", devId }, { "bizType", bizType ? 1 : 0 } }),
        "2.0", std::move(success), std::move(failure));
}

void JVPanelService::deviceHardwareInfo(Success success, Failure failure)
{
    // One id fills both fields; with no device both are empty strings and the request is still
    // made.
    const std::string devId = m_device ? m_device->devId() : std::string();
    requestWithApiName("jarvo.m.device.get", Value::dict({ { "gwId", devId }, { "devId", devId } }), "1.0",
        std::move(success), std::move(failure));
}

void JVPanelService::meshSubDeviceHardwareInfo(const std::string& meshId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.device.sub.get",
        Value::dict({ { "meshId", meshId }, { "devId", m_device ? m_device->devId() : std::string() } }), "1.0",
        std::move(success), std::move(failure));
}

void JVPanelService::getDataFromCloudViaApp(const std::optional<std::string>& gwId,
    const std::optional<std::string>& devId, const std::string& apiName, const std::string& version,
    const Value& postData, std::optional<std::int64_t> homeId, Success success, Failure failure)
{
    // Post data that is not a dictionary is replaced by an empty one. The ids are set afterwards,
    // so a given gwId or devId wins over the same key in the post data.
    Value params = postData.isDictionary() ? postData : Value::dict();
    params.set("n4h5", "1");
    if (gwId)
        params.set("gwId", *gwId);
    if (devId)
        params.set("devId", *devId);
    // The home id goes into the separate query dictionary, not among the parameters, and is left
    // out when unknown.
    Value query = Value::dict();
    if (homeId)
        query.set("gid", *homeId);
    requestWithApiName(apiName, params, query, version.empty() ? "1.0" : version, std::move(success), std::move(failure));
}
