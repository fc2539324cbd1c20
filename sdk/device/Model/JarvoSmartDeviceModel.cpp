#include "sdk/device/Model/JarvoSmartDeviceModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVDpStandardizeService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"

namespace {

// A dictionary or array entry, or nil when the cloud sent another type.
Value collection(const Value& v)
{
    return v.isDictionary() || v.isArray() ? v : Value();
}

double number(const std::string& s)
{
    return jvsdk_toDouble(Value(s));
}

bool bitOf(std::uint64_t set, unsigned n)
{
    return (set >> n) & 1u;
}

// The kind a capability mask gives, and what it does to the node id.
template<class F> void applyCapability(F& d)
{
    auto bit = [&](unsigned n) { return bitOf(d.capability, n); };
    bool wifi = bit(0);
    if (bit(15)) {
        d.deviceType = wifi ? 11 : 12;
        if (wifi)
            d.parentId = "";
        else if (d.nodeId.size() == 2)
            d.nodeId = "00" + d.nodeId;
    } else if (bit(14)) {
        d.deviceType = wifi ? 9 : 10;
    } else if (bit(13)) {
        d.deviceType = wifi ? 7 : 8;
    } else if (bit(12)) {
        d.deviceType = wifi ? 4 : 5;
    } else if (bit(11)) {
        d.deviceType = 6;
        if (!d.nodeId.empty()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02lu", std::strtoul(d.nodeId.c_str(), nullptr, 16));
            d.nodeId = buf;
        }
    } else if (bit(10)) {
        d.deviceType = 1;
        if (d.nodeId.empty())
            d.ability = 5;
    } else if (bit(3)) {
        d.deviceType = 3;
    } else if (bit(2)) {
        d.deviceType = 2;
    } else if (wifi) {
        d.deviceType = 0;
    }
}

// The version fields come from the first module present, in this order.
template<class F> void applyModules(F& d)
{
    const auto& m = d.moduleMap;
    if (const auto& main = m.wifi ? m.wifi : m.nbIot) {
        d.pv = number(main->pv), d.bv = number(main->bv), d.isOnline = main->isOnline, d.verSw = main->verSw;
    } else if (m.bluetooth) {
        if (d.nodeId.empty())
            d.ability = 5;
        d.isOnline = m.bluetooth->isOnline, d.verSw = m.bluetooth->verSw, d.pv = number(m.bluetooth->pv);
    } else if (m.gprs) {
        d.isOnline = m.gprs->isOnline, d.verSw = m.gprs->verSw;
        d.pv = number(m.gprs->pv), d.bv = number(m.gprs->bv);
    } else if (const auto& other = m.zigbee ? m.zigbee : m.infrared ? m.infrared : m.subpieces) {
        d.isOnline = other->isOnline, d.verSw = other->verSw;
    }
}

// The records whose online state this thread is working out. Parents and
// mesh gateways come from the cloud: a record met again on its own way up
// is a cycle, which proves nothing and reads as offline.
thread_local std::vector<const JarvoSmartDeviceModel*> t_asking;

class OnlineQuestion {
public:
    explicit OnlineQuestion(const JarvoSmartDeviceModel* record)
        : m_cycle(std::find(t_asking.begin(), t_asking.end(), record) != t_asking.end())
    {
        if (!m_cycle)
            t_asking.push_back(record);
    }
    ~OnlineQuestion()
    {
        if (!m_cycle)
            t_asking.pop_back();
    }
    OnlineQuestion(const OnlineQuestion&) = delete;
    OnlineQuestion& operator=(const OnlineQuestion&) = delete;
    bool isCycle() const { return m_cycle; }

private:
    bool m_cycle;
};

// The gateway's record is online; no record reads as offline.
bool gatewayOnline(const std::string& parentId, const JarvoSmartDeviceModel* self)
{
    auto gateway = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(parentId);
    if (!gateway)
        return false;
    return gateway.get() == self || gateway->isOnline();
}

} // namespace

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartDeviceModel::fromJSON(const Value& json, JarvoSmartSchemaModel::Memo* schemas)
{
    if (!json.isDictionary())
        return nullptr;
    auto model = std::make_shared<JarvoSmartDeviceModel>();
    Fields& d = model->m_f;
    d.devId = jv_recordScalarText(json["devId"]);
    d.name = jv_recordScalarText(json["name"]);
    d.iconUrl = jv_recordScalarText(json["iconUrl"]);
    d.ability = jvsdk_toInt(json["ability"]);
    d.isOnline = jvsdk_toBool(json["isOnline"]);
    d.isShare = jvsdk_toBool(json["isShare"]);
    d.verSw = jv_recordScalarText(json["verSw"]);
    d.productId = jv_recordScalarText(json["productId"]);
    d.supportGroup = jvsdk_toBool(json["supportGroup"]);
    d.gwType = jv_recordScalarText(json["gwType"]);
    d.pv = jvsdk_toDouble(json["pv"]);
    d.lpv = jvsdk_toDouble(json["lpv"]);
    d.bv = jvsdk_toDouble(json["bv"]);
    if (json["dpName"].isDictionary())
        d.dpName = json["dpName"];
    d.schema = jv_recordScalarText(json["schema"]);
    d.schemaExt = jv_recordScalarText(json["schemaExt"]);
    d.runtimeEnv = jv_recordScalarText(json["runtimeEnv"]);
    d.attribute = jvsdk_toUInt(json["attribute"]);
    d.localKey = jv_recordScalarText(json["localKey"]);
    d.uuid = jv_recordScalarText(json["uuid"]);
    d.capability = jvsdk_toUInt(json["capability"]);
    d.timezoneId = jv_recordScalarText(json["timezoneId"]);
    d.homeId = jvsdk_toInt(json["homeId"]);
    d.roomId = jvsdk_toInt(json["roomId"]);
    d.sharedTime = jvsdk_toInt(json["sharedTime"]);
    d.displayOrder = jvsdk_toInt(json["displayOrder"]);
    d.homeDisplayOrder = jvsdk_toInt(json["homeDisplayOrder"]);
    d.ip = jv_recordScalarText(json["ip"]);
    d.skills = json["skills"].isDictionary() ? json["skills"] : Value();
    d.cloudId = jv_recordScalarText(json["cloudId"]);
    d.rnFind = jvsdk_toBool(json["rnFind"]);
    d.i18nTime = jvsdk_toInt(json["i18nTime"]);
    d.ui = jv_recordScalarText(json["ui"]);
    d.uiPhase = jv_recordScalarText(json["uiPhase"]);
    d.uiType = jv_recordScalarText(json["uiType"]);
    d.uiName = jv_recordScalarText(json["uiName"]);
    d.uiConfig = json["uiConfig"].isDictionary() ? json["uiConfig"] : Value();
    d.panelConfig = json["panelConfig"].isDictionary() ? json["panelConfig"] : Value();
    d.category = jv_recordScalarText(json["category"]);
    d.categoryCode = jv_recordScalarText(json["categoryCode"]);
    d.activeTime = jvsdk_toDouble(json["activeTime"]);
    d.errorCode = jvsdk_toInt(json["errorCode"]);
    d.deviceType = jvsdk_toUInt(json["deviceType"]);
    d.moduleMap = JarvoSmartDeviceModuleModel::fromValue(json["moduleMap"]);
    d.nodeId = jv_recordScalarText(json["nodeId"]);
    d.parentId = jv_recordScalarText(json["parentId"]);
    d.isMeshBleOnline = jvsdk_toBool(json["isMeshBleOnline"]);
    d.devAttribute = jvsdk_toUInt(json["devAttribute"]);
    d.devKey = jv_recordScalarText(json["devKey"]);
    d.standard = jvsdk_toBool(json["standard"]);

    if (json.contains("id") && !json.contains("devId"))
        d.devId = jv_recordScalarText(json["id"]);
    if (json.contains("id") && !json.contains("productId"))
        d.productId = jv_recordScalarText(json["id"]);
    d.originJson = json;
    auto splitUi = [&d](const std::string& ui) {
        auto cut = ui.find('_');
        if (cut != std::string::npos && ui.find('_', cut + 1) == std::string::npos)
            d.uiId = ui.substr(0, cut), d.uiVersion = ui.substr(cut + 1);
    };
    const Value& uiInfo = json["uiInfo"];
    if (uiInfo.isDictionary() && !uiInfo.isEmpty()) {
        d.uiPhase = jv_recordScalarText(uiInfo["phase"]);
        splitUi(jv_recordScalarText(uiInfo["ui"]));
        d.ui = jv_recordScalarText(uiInfo["ui"]);
        d.rnFind = uiInfo.contains("rnFind") ? jvsdk_toBool(uiInfo["rnFind"]) : true;
        d.uiType = jv_recordScalarText(uiInfo["type"]);
        d.uiName = jv_recordScalarText(uiInfo["name"]);
    }
    if (json.contains("ui")) {
        splitUi(jv_recordScalarText(json["ui"]));
        if (!json.contains("rnFind"))
            d.rnFind = true;
    }
    const Value& shortcut = json["shortcut"];
    if (shortcut.isDictionary() && !shortcut.isEmpty()) {
        d.quickOpDps = collection(shortcut["quickOpDps"]);
        d.switchDp = jv_recordScalarText(shortcut["switchDp"]);
        d.faultDps = collection(shortcut["faultDps"]);
        d.displayDps = collection(shortcut["displayDps"]);
        d.displayMsgs = collection(shortcut["displayMsgs"]);
    }
    const Value& schemaInfo = json["schemaInfo"];
    if (schemaInfo.isDictionary() && !schemaInfo.isEmpty()) {
        d.schema = jv_recordScalarText(schemaInfo["schema"]);
        d.schemaExt = jv_recordScalarText(schemaInfo["schemaExt"]);
    }
    d.schemaArray = schemas ? schemas->arrayFromJSONText(d.schema) : JarvoSmartSchemaModel::arrayFromJSONText(d.schema);
    d.standSchemaModel = JarvoSmartStandSchemaModel::fromValue(json["sSchema"]);
    d.latitude = jv_recordScalarText(json["lat"]);
    d.longitude = jv_recordScalarText(json["lon"]);
    if (jvsdk_toBool(json["virtual"]))
        d.gwType = "v";
    if (json.contains("meshId"))
        d.parentId = jv_recordScalarText(json["meshId"]);
    if (json.contains("dps"))
        d.dps = JVDpFilterService::filter(json["dps"], d.devId, d.schemaArray, false, nullptr);
    if (json["moduleMap"].isDictionary()) {
        for (const auto& [name, module] : json["moduleMap"].dictionaryValue()) {
            if (jvsdk_toInt(module["upgradeStatus"]) == 2) {
                d.upgrading = true;
                break;
            }
        }
    }
    applyModules(d);
    d.isNewFirmware = d.bv >= 3.0 || d.ability == 5;
    d.vendorInfo = jv_recordScalarText(json["meshCategory"]);
    d.pcc = d.vendorInfo.substr(0, d.vendorInfo.find(','));
    applyCapability(d);
    if (d.gwType == "v" && d.pv == 0)
        d.pv = 2.0;
    return model;
}

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartDeviceModel::copy() const
{
    auto d = std::make_shared<JarvoSmartDeviceModel>();
    std::lock_guard l(m_lock);
    d->m_f = m_f;
    return d;
}

bool JarvoSmartDeviceModel::storedOnline() const
{
    std::lock_guard l(m_lock);
    return m_f.isOnline;
}

void JarvoSmartDeviceModel::setIsOnline(bool value)
{
    std::lock_guard l(m_lock);
    m_f.isOnline = value;
}

bool JarvoSmartDeviceModel::wifiModuleOnline() const
{
    std::lock_guard l(m_lock);
    return m_f.moduleMap.wifi && m_f.moduleMap.wifi->isOnline;
}

void JarvoSmartDeviceModel::setWifiModuleOnline(bool value)
{
    std::lock_guard l(m_lock);
    if (!m_f.moduleMap.wifi)
        m_f.moduleMap.wifi.emplace();
    m_f.moduleMap.wifi->isOnline = value;
}

bool JarvoSmartDeviceModel::isLocalOnline() const
{
    {
        std::lock_guard l(m_lock);
        if (m_f.isLocalOnline)
            return true;
    }
    // A link the LAN road holds counts even before the service has marked
    // the record (and for a link installed by another road).
    return JVLanDeviceLink::current()->isLinked(devId());
}

void JarvoSmartDeviceModel::setIsLocalOnline(bool value)
{
    std::lock_guard l(m_lock);
    m_f.isLocalOnline = value;
}

double JarvoSmartDeviceModel::lpv() const
{
    std::lock_guard l(m_lock);
    return m_f.lpv;
}

void JarvoSmartDeviceModel::setLpv(double value)
{
    std::lock_guard l(m_lock);
    m_f.lpv = value;
}

Value JarvoSmartDeviceModel::dpCodes() const
{
    std::optional<NSError> error;
    Value codes = JVDpStandardizeService::standardizeReportWithDps(dps(), *this, &error);
    return error ? Value() : codes;
}

bool JarvoSmartDeviceModel::isOnline() const
{
    OnlineQuestion question(this);
    if (question.isCycle())
        return false;
    std::uint64_t kind = deviceType();
    if (kind == 6) {
        if (capabilityIsSupport(0))
            return wifiModuleOnline();
        if (isMeshBleOnline())
            return true;
        return JVMeshOnlineStatus::sharedInstance()->isOnline(nodeId());
    }
    if (kind == 1) {
        if (JVBLEOnlineStatus::sharedInstance()->isOnline(devId()))
            return true;
        if (!capabilityIsSupport(0) && !capabilityIsSupport(1) && parentId().empty())
            return false;
    }
    std::string parent = parentId();
    if (kind == 12) {
        if (attributeIsSupport(12))
            return true;
        auto gateway = parent.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(parent);
        std::string category = pcc();
        if (category.size() >= 4 && category[0] == '4' && !gateway)
            return false;
        // No gateway record (the parent is the mesh itself) is no gateway
        // online: the phone's own link over the mesh decides.
        if ((!gateway || !gateway->isOnline()) && isMeshBleOnline())
            return true;
    }
    if (!parent.empty() && !gatewayOnline(parent, this))
        return false;
    return isWifiOnline();
}

bool JarvoSmartDeviceModel::isCloudOnline() const
{
    OnlineQuestion question(this);
    if (question.isCycle())
        return false;
    if (deviceType() == 6 && pcc().size() == 4)
        return capabilityIsSupport(0) ? wifiModuleOnline() : JVMeshOnlineStatus::sharedInstance()->isOnline(nodeId());
    std::string parent = parentId();
    if (!parent.empty() && !gatewayOnline(parent, this))
        return false;
    return storedOnline();
}
