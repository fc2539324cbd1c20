#pragma once
// JVLanDeviceLink: what the device kit asks of the LAN device service: is
// a device (or its gateway) linked over TCP, which LAN protocol version it
// speaks, and sending data points or a raw request over that link. The LAN
// service installs itself; until it does, nothing is linked and every send
// fails, so the publish road takes the cloud.
//
//   auto lan = JVLanDeviceLink::current();
//   if (lan->isLinked(gwId)) lan->publish(gwId, devId, dps, onSent, onFailed);
//
// Thread-safety: install() and current() from any thread; the link's own
// calls on the main queue, and it answers there, exactly once per send.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVLanDeviceLink {
public:
    using SuccessBlock = std::function<void()>;
    using RequestSuccess = std::function<void(const Value& reply)>;
    using FailureBlock = std::function<void(const NSError& error)>;

    virtual ~JVLanDeviceLink() = default;

    virtual bool isLinked(const std::string& devId) const = 0;
    // 0 when the device is not linked.
    virtual double protocolVersion(const std::string& devId) const = 0;
    virtual void publish(const std::string& gwId, const std::string& devId, const Value& dps, SuccessBlock success,
        FailureBlock failure) = 0;
    // One frame of `type` with a JSON body to the linked device.
    virtual void request(const std::string& devId, int type, const Value& body, RequestSuccess success,
        FailureBlock failure) = 0;

    // The installed link; an unlinked one when none is.
    static std::shared_ptr<JVLanDeviceLink> current();
    // nullptr goes back to the unlinked one.
    static void install(std::shared_ptr<JVLanDeviceLink> link);
};
