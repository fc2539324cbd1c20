/*
 * Builds the cloud requests of the device pages and passes the results to the caller's callbacks.
 * Most methods name an API, its version and its parameters and hand them to the inherited
 * requestWithApiName. Hardware reads first choose between two APIs by device type, and the upload
 * methods go to a separate upload service that is created on first use and then kept.
 */
#include "features/devicedetail/model/JVDeviceInfoService.h"

#include "sdk/base/upload/JVUploadService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

// Only picks the request and sends nothing, so the choice can be checked by comparing Call values.
// Type 6 with current mesh "m1" asks for meshId "m1"; with no current mesh it falls back to the
// parent id. Type 12 uses its parent id even when a current mesh is given.
JVDeviceInfoService::Call JVDeviceInfoService::hardwareCall(const JarvoSmartDeviceModel& device,
    const std::string& currentMeshId)
{
    const auto type = device.deviceType();
    if (type != 6 && type != 12)
        return { "jarvo.m.device.get", "1.0", Value::dict({ { "gwId", device.devId() }, { "devId", device.devId() } }) };
    std::string meshId = type == 6 && !currentMeshId.empty() ? currentMeshId : device.parentId();
    return { "jarvo.m.device.sub.get", "1.1", Value::dict({ { "meshId", meshId }, { "devId", device.devId() } }) };
}

void JVDeviceInfoService::hardwareInfoWithDeviceModel(const JarvoSmartDeviceModel& device, Success success,
    Failure failure)
{
    auto mesh = JVCurrentMesh::meshModel();
    // An absent mesh is passed as an empty id, which hardwareCall takes as the signal to use the
    // parent id.
    Call call = hardwareCall(device, mesh ? mesh->meshId() : "");
    requestWithApiName(call.api, call.params, call.version, std::move(success), std::move(failure));
}

// Sends the same request as the plain branch of hardwareCall. With only an id at hand it cannot
// see the device type, so a mesh node is not read through its mesh here.
void JVDeviceInfoService::deviceHardwareInfoWithDevId(const std::string& devId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.device.get", Value::dict({ { "gwId", devId }, { "devId", devId } }), "1.0", std::move(success),
        std::move(failure));
}

void JVDeviceInfoService::getAlexStatusWithSuccess(Success success, Failure failure)
{
    requestWithApiName("jarvo.proxy.amazon.getAccountInfo", Value::dict(), "1.0", std::move(success), std::move(failure));
}

void JVDeviceInfoService::getGoogleFlipStatusWithSuccess(Success success, Failure failure)
{
    requestWithApiName("jarvo.proxy.bind.status.check", Value::dict({ { "skillType", "direct_action" } }), Value::dict(), "1.0",
        std::move(success), std::move(failure));
}

void JVDeviceInfoService::getOfflineSupportStatusWithProductId(const std::string& entityId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.dynamic.configuration", Value::dict({ { "entityType", 1 }, { "entityId", entityId } }),
        Value::dict(), "1.0", std::move(success), std::move(failure));
}

// Uses the same functionType as setOfflineNotification_withDevId, so the state read here belongs
// to the switch written there. Keep the two values equal.
void JVDeviceInfoService::getOfflineNotificationStatusWithDevId(const std::string& devId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.linkage.quick.function.list", Value::dict({ { "devId", devId }, { "functionType", 2 } }), "1.0",
        std::move(success), std::move(failure));
}

void JVDeviceInfoService::getOfflineAttentionText(Success success, Failure failure)
{
    // The local cloud keeps several client texts; the key picks this one.
    requestWithApiName("jarvo.m.client.conf.get", Value::dict({ { "key", "offlineSwitchRemind" } }), Value::dict(), "1.0",
        std::move(success), std::move(failure));
}

void JVDeviceInfoService::setOfflineNotification_withDevId(bool enable, const std::string& devId, Success success,
    Failure failure)
{
    requestWithApiName("jarvo.m.linkage.quick.function.switch",
        Value::dict({ { "enable", enable }, { "devId", devId }, { "dpId", 0 }, { "functionType", 2 } }), "1.0",
        std::move(success), std::move(failure));
}

void JVDeviceInfoService::getRsidThresholdWithDevId(const std::string& devId, Success success, Failure failure)
{
    requestWithApiName("jarvo.m.device.rssi.info.query", Value::dict({ { "devId", devId }, { "type", 1 } }), Value::dict(),
        "1.0", std::move(success), std::move(failure));
}

void JVDeviceInfoService::updateDeviceIcon(const std::string& icon, const std::string& devId, const std::string& name,
    std::function<void()> success, Failure failure)
{
    Value post = Value::dict({ { "devId", devId }, { "name", name } });
    // Only the part after the last slash is sent: "icons/a/lamp.png" becomes "lamp.png", and a
    // name without a slash goes out whole. For an empty string the key is left out of the request
    // altogether.
    if (!icon.empty())
        post.set("icon", icon.substr(icon.find_last_of('/') == std::string::npos ? 0 : icon.find_last_of('/') + 1));
    // The wrapper drops the response, since the caller's callback takes no argument. It also tests
    // that callback, so an empty one may be passed when nobody needs to hear of success.
    requestWithApiName("jarvo.m.device.update", post, "1.1",
        [success = std::move(success)](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

// Creates the upload service once and returns the same object afterwards, so the three upload
// methods share one instance that lives at least as long as this object. The check and the
// creation are not locked, so calls must not overlap on different threads.
std::shared_ptr<JVUploadService> JVDeviceInfoService::uploads()
{
    if (!m_uploads)
        m_uploads = std::make_shared<JVUploadService>();
    return m_uploads;
}

void JVDeviceInfoService::uploadSign(const std::string& fileName, const std::string& biz, const std::string& type,
    Success success, Failure failure)
{
    uploads()->uploadSign(fileName, biz, type, std::move(success), std::move(failure));
}

void JVDeviceInfoService::uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type,
    const Bytes& data, std::function<void(const std::string& storedPath)> success, Failure failure)
{
    uploads()->uploadToServe(fileName, biz, type, data, std::move(success), std::move(failure));
}

// Takes the target url and headers from the caller. The request goes straight to the upload
// service, not through requestWithApiName.
void JVDeviceInfoService::uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers,
    std::function<void()> success, Failure failure)
{
    uploads()->uploadHeadIcon(data, url, headers, std::move(success), std::move(failure));
}
