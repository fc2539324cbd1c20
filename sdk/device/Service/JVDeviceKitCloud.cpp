/*
 * Turns the dispatcher's refresh requests into calls on the device, group and plain request
 * services. Device records are converted back to their JSON before they are handed on; group
 * replies pass through undecoded. Most calls give a null failure block, so the dispatcher hears
 * nothing when they fail.
 */
#include "sdk/device/Service/JVDeviceKitCloud.h"

#include "sdk/device/Service/JVDeviceGroupService.h"
#include "sdk/device/Service/JVDeviceService.h"

namespace {

Value jsonsOf(const std::vector<JVDeviceService::DevicePtr>& devices)
{
    Value list = Value::array();
    for (const auto& device : devices)
        list.append(device->originJson());
    return list;
}

} // namespace

JVDeviceKitCloud::JVDeviceKitCloud()
    : m_devices(std::make_shared<JVDeviceService>())
    , m_groups(std::make_shared<JVDeviceGroupService>())
    , m_request(std::make_shared<JarvoSmartRequest>())
{
    // Both services share one device service, so product fetches made by the group service go
    // through the same instance.
    m_groups->setDeviceService(m_devices);
}

void JVDeviceKitCloud::updateGatewayDataFromCloud(const std::string& devId, JSONBlock success)
{
    m_devices->updateGatewayDataFromCloud(devId,
        [success](const JVDeviceService::DevicePtr& device) { if (success) success(device->originJson()); }, nullptr);
}

void JVDeviceKitCloud::getGatewaySubDeviceListWithGwId(const std::string& gwId, JSONBlock success)
{
    m_devices->getGatewaySubDeviceListWithGwId(gwId,
        [success](const std::vector<JVDeviceService::DevicePtr>& devices) { if (success) success(jsonsOf(devices)); },
        nullptr);
}

void JVDeviceKitCloud::getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId,
    JSONBlock success)
{
    m_devices->getGatewaySubDeviceInfoWithGwId(gwId, devId,
        [success, gwId](const JVDeviceService::DevicePtr& device) {
            Value json = device->originJson();
            // Set from the request's own gwId, so the receiver can tell the parent whatever the
            // reply held.
            json.set("parentId", gwId);
            if (success)
                success(json);
        },
        nullptr);
}

void JVDeviceKitCloud::getSharedDeviceList(DoneBlock success)
{
    m_devices->getSharedDeviceList(success, nullptr);
}

void JVDeviceKitCloud::getSharedGroupList(DoneBlock success)
{
    m_devices->getSharedGroupList(success, nullptr);
}

void JVDeviceKitCloud::getGroupInfoWithGroupId(const std::string& groupId, JSONBlock success)
{
    m_groups->getGroupInfoWithGroupId(groupId, success, nullptr);
}

void JVDeviceKitCloud::getGroupProductInfoWithProductId(const std::string& productId, DoneBlock success)
{
    m_devices->getGroupProductInfoWithProductId(productId, success, nullptr);
}

void JVDeviceKitCloud::getHomeDetailsWithHomeId(std::int64_t homeId)
{
    // No blocks are given, so the dispatcher is not told when this refresh ends.
    m_devices->getHomeDetailsWithHomeId(homeId, nullptr, nullptr);
}

void JVDeviceKitCloud::getGroupDevList(const std::string& groupId, bool standard, const std::string& productId,
    JSONBlock success, DoneBlock failure)
{
    // This refresh does report failure, but the dispatcher's block takes no argument, so the error
    // itself is dropped here.
    auto failed = [failure](const NSError&) { if (failure) failure(); };
    // Standard groups have their own API, which needs only the group id. The others use the
    // candidate list call, which also wants the product, and its raw JSON is returned without
    // being decoded into models.
    if (standard)
        m_request->requestWithApiName("jarvo.m.device.group.standard.dev.list", Value::dict({ { "groupId", groupId } }),
            "1.0", success, failed);
    else
        m_request->requestWithApiName("s.m.dev.group.add.dev.list",
            Value::dict({ { "groupId", groupId }, { "productId", productId } }), "2.0", success, failed);
}
