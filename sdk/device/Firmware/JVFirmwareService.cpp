#include "sdk/device/Firmware/JVFirmwareService.h"

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVRequestParams.h"

namespace {

JarvoSmartRequest::Success firmwareCallDone(JVFirmwareService::Done success)
{
    return [success](const Value&) {
        if (success)
            success();
    };
}

JVFirmwareService::Info infoOf(const Value& object)
{
    if (!object.isDictionary())
        return std::nullopt;
    return JarvoSmartFirmwareUpgradeModel::fromJSON(object);
}

} // namespace

Value JVFirmwareService::_getOTATraceDict()
{
    std::string identifier = JVSDKLogUtils::jvsdk_eventIdentifiter();
    std::string ctId = identifier.empty() ? std::string() : jvsdk_md5String(bytesFromString(identifier));
    return Value::dict({ { "ctId", ctId }, { "bizDM", "device_ota" } });
}

void JVFirmwareService::_otaEventBeginWithDevId(const std::string& devId, std::int64_t firmwareType,
    const std::string& apiVersion, const std::string& traceId)
{
    JVSDKLogUtils::jvsdk_eventWithType_attribute_identifier(kOtaBeginEvent,
        Value::dict({ { "devId", devId }, { "firmwareType", firmwareType }, { "apiVersion", apiVersion } }),
        Value(traceId));
}

void JVFirmwareService::confirm(const std::string& api, const std::string& version, const Value& params,
    const std::string& eventDevId, std::int64_t firmwareType, const std::string& eventVersion, Done success,
    Failure failure)
{
    Value trace = _getOTATraceDict();
    _otaEventBeginWithDevId(eventDevId, firmwareType, eventVersion, trace["ctId"].stringValue());
    requestWithApiName(api, params, trace, version, firmwareCallDone(std::move(success)), std::move(failure));
}

void JVFirmwareService::checkFirmwareUpgradeInfo(const std::string& gwId, const std::string& devId,
    std::function<void(const JarvoSmartFirmwareUpgradeModel&)> success, Failure failure)
{
    requestWithApiName("s.m.upgrade.info", Value::dict({ { "gwId", gwId }, { "devId", devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartFirmwareUpgradeModel::fromJSON(result));
        },
        std::move(failure));
}

void JVFirmwareService::checkFirmwareUpgradeInfoV2(const std::string& gwId, const std::string& devId,
    PairSuccess success, Failure failure)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    requestWithApiName("s.m.upgrade.info",
        jvParams({ { "gwId", gwId }, { "devId", devId },
            { "productKey", device ? Value(device->productId()) : Value() } }),
        "2.0",
        [success](const Value& result) {
            if (success)
                success(infoOf(result["dev"]), infoOf(result["gw"]));
        },
        std::move(failure));
}

void JVFirmwareService::firmwareUpgradeConfirm(const std::string& gwId, const std::string& devId, Done success,
    Failure failure)
{
    confirm("s.m.upgrade.confirm", "1.0", Value::dict({ { "gwId", gwId }, { "devId", devId } }), devId, -1, "v1",
        std::move(success), std::move(failure));
}

void JVFirmwareService::firmwareUpgradeConfirmV2(const std::string& gwId, const std::optional<std::string>& devId,
    Done success, Failure failure)
{
    Value params = Value::dict({ { "gwId", gwId } });
    if (devId && !devId->empty())
        params.set("devId", *devId);
    confirm("s.m.upgrade.confirm", "3.0", params, gwId, -1, "v2", std::move(success), std::move(failure));
}

void JVFirmwareService::checkNewFirmwareUpgradeInfo(const std::string& devId,
    std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success, Failure failure)
{
    requestWithApiName("jarvo.m.device.upgrade.info", Value::dict({ { "devId", devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JarvoSmartFirmwareUpgradeModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVFirmwareService::newFirmwareUpgradeConfirm(const std::string& devId, std::int64_t type, Done success,
    Failure failure)
{
    confirm("jarvo.m.device.upgrade.confirm", "3.0", Value::dict({ { "type", type }, { "devId", devId } }), devId,
        type, "v3", std::move(success), std::move(failure));
}

void JVFirmwareService::updateDeviceVersion(const std::string& version, std::int64_t type, const std::string& devId,
    Done success, Failure failure)
{
    requestWithApiName("jarvo.m.device.version.update",
        Value::dict({ { "type", type }, { "devId", devId }, { "softVer", version } }), "4.1", firmwareCallDone(std::move(success)),
        std::move(failure));
}

void JVFirmwareService::checkFirmwareUpgradeInfo(const JarvoSmartDeviceModel& device, PairSuccess success,
    Failure failure)
{
    std::string devId = device.devId();
    if (devId.empty()) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error")));
        return;
    }
    if (device.isNewFirmware()) {
        checkFirmwareUpgradeInfoV2(devId, devId, std::move(success), std::move(failure));
        return;
    }
    checkFirmwareUpgradeInfo(devId, devId,
        [success](const JarvoSmartFirmwareUpgradeModel& info) {
            if (success)
                success(info, std::nullopt);
        },
        std::move(failure));
}

void JVFirmwareService::firmwareUpgradeConfirm(const JarvoSmartDeviceModel& device, std::int64_t type, Done success,
    Failure failure)
{
    std::string devId = device.devId();
    if (device.isNewFirmware()) {
        firmwareUpgradeConfirmV2(devId, type != 0 ? std::optional<std::string>(devId) : std::nullopt,
            std::move(success), std::move(failure));
        return;
    }
    firmwareUpgradeConfirm(devId, devId, std::move(success), std::move(failure));
}
