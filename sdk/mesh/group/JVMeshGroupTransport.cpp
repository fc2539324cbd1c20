#include "sdk/mesh/group/JVMeshGroupTransport.h"

#include "platform/foundation/Dispatch.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVSocketService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

void JVMeshGroupKitTransport::publishMQTT(const Value& body, const std::string& gatewayId, std::int64_t protocol,
    Done done, Failed failed)
{
    JVMessageHandleService::sharedInstance()->publishMessage(body, gatewayId, protocol, std::move(done),
        std::move(failed));
}

bool JVMeshGroupKitTransport::lanHasGateway(const std::string& gatewayId) const
{
    return JVSocketService::sharedInstance()->gatewayList().contains(gatewayId);
}

void JVMeshGroupKitTransport::lanRequest(const std::string& gatewayId, int type, const Value& body, Done done,
    Failed failed)
{
    // The LAN service may answer inside the call (a write that finished or
    // a gateway without a link); a road's caller hears it later, as from
    // every other road.
    JVSocketService::sharedInstance()->tcpRequest(gatewayId, type, body,
        [done = std::move(done)](const Value&) { DispatchQueue::main()->async(done); },
        [failed = std::move(failed)](const NSError& e) { DispatchQueue::main()->async([failed, e] { failed(e); }); });
}

bool JVMeshGroupKitTransport::mqttConnected() const { return jvDeviceKitChannel()->connectState() == 2; }

void JVMeshGroupKitTransport::cloudPublish(const std::string& groupId, const Value& dps, Done done, Failed failed)
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    m_request->requestWithApiName("s.m.dev.group.dp.publish",
        Value::dict({ { "groupId", groupId }, { "dps", dps.toJSON() } }), "1.0",
        [done = std::move(done)](const Value&) { done(); }, [failed = std::move(failed)](const NSError& e) { failed(e); });
}

void JVMeshGroupKitTransport::localPublish(const std::string& address, const std::string& pcc,
    const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, Done done, Failed failed)
{
    // The manager may answer inside the call (no proxy, a value that does
    // not fit); the group hears it later, as from every other road.
    JarvoSmartSIGMeshManager::sharedInstance()->publishDps(address, schema, dps, pcc, true,
        [done = std::move(done), failed = std::move(failed)](Status sent) {
            DispatchQueue::main()->async([done, failed, sent] {
                if (sent)
                    done();
                else
                    failed(sent.error());
            });
        });
}

void JVMeshGroupKitTransport::meshLinkPublish(const std::string& localId, const std::string& pcc, const Value& dps,
    Done done, Failed failed)
{
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh) {
        DispatchQueue::main()->async([failed] { failed(NSError("JarvoSmartErrorDomain", 1501, "no mesh in the home")); });
        return;
    }
    // The link's road answers inside the call; the group hears it later.
    mesh->multiPublishWithLocalId(localId, pcc, dps, [mesh, done] { DispatchQueue::main()->async(done); },
        [mesh, failed](const NSError& e) { DispatchQueue::main()->async([failed, e] { failed(e); }); });
}
