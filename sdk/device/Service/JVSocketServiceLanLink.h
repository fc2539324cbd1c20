#pragma once
// JVSocketServiceLanLink: the device objects' LAN road over the LAN device
// service. Publishing goes to the device's gateway link; a raw request goes
// to the link of the device itself. Installed by JVDeviceKit::start().
//
//   JVLanDeviceLink::install(std::make_shared<JVSocketServiceLanLink>());
//
// Thread-safety: as JVLanDeviceLink (sends on the main queue, answered there
// once); the service's link table is safe to read from any thread.

#include <memory>

#include "sdk/device/Service/JVLanDeviceLink.h"

class JVSocketService;

class JVSocketServiceLanLink : public JVLanDeviceLink {
public:
    // The shared service unless one is given (tests give their own).
    explicit JVSocketServiceLanLink(std::shared_ptr<JVSocketService> service = nullptr);

    bool isLinked(const std::string& devId) const override;
    double protocolVersion(const std::string& devId) const override;
    void publish(const std::string& gwId, const std::string& devId, const Value& dps, SuccessBlock success,
        FailureBlock failure) override;
    void request(const std::string& devId, int type, const Value& body, RequestSuccess success,
        FailureBlock failure) override;

private:
    std::shared_ptr<JVSocketService> m_service;
};
