#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "sdk/mesh/sig/MeshErrors.h"

#define SPECIAL_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

constexpr const char* kLocalGroupKey = "05";

std::string hex4(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", unsigned(value & 0xFFFF));
    return text;
}

}

void JarvoSmartSIGMeshManager::prepareConfiguredNode(const std::shared_ptr<ProvisionedMeshNode>& node,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const Bytes& deviceKey, SpecialAnswer answer)
{
    if (!JarvoSmartSIGMeshActivator::isSpecialNodeType(device.type))
        return answer(Value::dict());
    SPECIAL_LOG(1, "Active completion product type is %s", device.type.c_str());
    if (!m_mesh || !node)
        return answer(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the SIG mesh is not connected")));
    auto cloud = std::make_shared<JVMeshGroupCloud>();
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    std::weak_ptr<ProvisionedMeshNode> weakNode = node;
    cloud->allocateAddress(m_mesh->meshId(), true,
        [weak, weakNode, deviceKey, answer, cloud](std::int64_t slot) {
            auto self = weak.lock();
            auto node = weakNode.lock();
            if (!self || !node || !node->isConnected())
                return answer(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the node went away")));
            std::uint32_t group = std::uint32_t(slot) + kLocalGroupOffset;
            if (slot <= 0 || group < 0xC000 || group > 0xFEFF)
                return answer(std::unexpected(NSError("com.kalvorsmart.sigmesh", 1508, "The cloud gave no local group")));
            std::string groupHex = hex4(group);
            auto subscriptions = std::make_shared<JVSIGMeshModelSubscriptionManager>(
                [weakNode](const Bytes& key, const Bytes& address, const JVSIGMeshCommondModel& message,
                    MeshProxyConnection::StatusCompletion completion) {
                    auto node = weakNode.lock();
                    if (!node)
                        return completion(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the node went away")));
                    node->sendConfigMessage(key, address, message, std::move(completion));
                });
            JVSIGMeshModelSubscriptionManager::Run run;
            run.nodeAddress = node->destinationAddress();
            run.elementAddress = node->destinationAddress();
            run.deviceKey = deviceKey;
            run.subscriptionAddress = Bytes { std::uint8_t(group >> 8), std::uint8_t(group) };
            run.models.push_back(Bytes { 0x10, 0x00 });
            // The node counts as done only once it hears its local group.
            subscriptions->start(std::move(run), [subscriptions, groupHex, answer](std::optional<NSError> error) {
                if (error)
                    return answer(std::unexpected(*error));
                answer(Value::dict({ { kLocalGroupKey, groupHex } }));
            });
        },
        [answer, cloud](const NSError& error) { answer(std::unexpected(error)); });
}

void JarvoSmartSIGMeshManager::saveLocalGroup(const JarvoSmartSIGMeshDiscoverDeviceInfo& device,
    const std::string& devId)
{
    std::string group = device.extendInfo[kLocalGroupKey].stringValue();
    // The device id is the cloud's own answer to the registration.
    if (!JarvoSmartSIGMeshActivator::isSpecialNodeType(device.type) || group.empty() || devId.empty())
        return;
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("s.m.dev.property.save",
        Value::dict({ { "bizType", 0 }, { "devId", devId }, { "code", "local_group_id" }, { "value", group } }), "2.0",
        [request](const Value&) {},
        [request, devId](const NSError& error) {
            SPECIAL_LOG(2, "local group of %s not saved: %ld", devId.c_str(), error.code());
        });
}
