#include "features/devicedetail/model/JVDeviceInfoService.h"

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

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
    Call call = hardwareCall(device, mesh ? mesh->meshId() : "");
    requestWithApiName(call.api, call.params, call.version, std::move(success), std::move(failure));
}

void JVDeviceInfoService::getAlexStatusWithSuccess(Success success, Failure failure)
{
    requestWithApiName("jarvo.proxy.amazon.getAccountInfo", Value::dict(), "1.0", std::move(success), std::move(failure));
}
