#pragma once
// JVMeshGroupTransport: the roads a mesh group's messages take, behind one
// seam: MQTT to a gateway, the LAN request to a gateway, the cloud's group
// publish, the local SIG mesh publish to the group address and the
// proprietary mesh's group publish over its link. The kit's
// own (JVMeshGroupKitTransport) goes through the device kit's services;
// tests put their own in.
//
// Thread-safety: every call and every block on the main queue; each call
// ends in exactly one of its blocks, never inside the call itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"

class JarvoSmartRequest;

class JVMeshGroupTransport {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const NSError&)>;

    virtual ~JVMeshGroupTransport() = default;
    virtual void publishMQTT(const Value& body, const std::string& gatewayId, std::int64_t protocol, Done done,
        Failed failed) = 0;
    virtual bool lanHasGateway(const std::string& gatewayId) const = 0;
    virtual void lanRequest(const std::string& gatewayId, int type, const Value& body, Done done, Failed failed) = 0;
    virtual bool mqttConnected() const = 0;
    virtual void cloudPublish(const std::string& groupId, const Value& dps, Done done, Failed failed) = 0;
    // An unacknowledged publish to the group address ("%04x"), planned on
    // `schema` (the first member's).
    virtual void localPublish(const std::string& address, const std::string& pcc,
        const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, Done done, Failed failed) = 0;
    // The proprietary mesh's group at `localId` (the record's decimal text).
    virtual void meshLinkPublish(const std::string& localId, const std::string& pcc, const Value& dps, Done done,
        Failed failed) = 0;
};

class JVMeshGroupKitTransport : public JVMeshGroupTransport {
public:
    void publishMQTT(const Value& body, const std::string& gatewayId, std::int64_t protocol, Done done,
        Failed failed) override;
    bool lanHasGateway(const std::string& gatewayId) const override;
    void lanRequest(const std::string& gatewayId, int type, const Value& body, Done done, Failed failed) override;
    bool mqttConnected() const override;
    void cloudPublish(const std::string& groupId, const Value& dps, Done done, Failed failed) override;
    // Through the SIG mesh manager's proxy: done once every message is
    // handed over; failed when no proxy is logged in or a value does not fit.
    void localPublish(const std::string& address, const std::string& pcc,
        const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, Done done, Failed failed) override;
    // Through the current home's proprietary mesh; failed when it has none.
    void meshLinkPublish(const std::string& localId, const std::string& pcc, const Value& dps, Done done,
        Failed failed) override;

private:
    // Kept for the transport's life, so its calls run to their answer.
    std::shared_ptr<JarvoSmartRequest> m_request;
};
