#pragma once
// What the LAN channel tells its delegates. Every method is optional: a
// delegate says which it answers through the respondsTo... queries, and only
// those are called. Delegates are held weakly and called on the main queue.

#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"

class JarvoSmartSocketChannel;

class JarvoSmartSocketChannelDelegate {
public:
    virtual ~JarvoSmartSocketChannelDelegate() = default;

    // The gateway's link is ready (after the key negotiation, where there
    // is one).
    virtual bool respondsTo_socketDidTcpConnected() const { return false; }
    virtual void socketDidTcpConnected(JarvoSmartSocketChannel& channel, const std::string& devId)
    {
        (void)channel, (void)devId;
    }

    // A reply or report, matched to a request or not.
    virtual bool respondsTo_socket_didReceiveTcpData_tag_devId() const { return false; }
    virtual void socket_didReceiveTcpData_tag_devId(JarvoSmartSocketChannel& channel,
        const JarvoSmartSocketReadModel& record, long tag, const std::string& devId)
    {
        (void)channel, (void)record, (void)tag, (void)devId;
    }

    virtual bool respondsTo_socketDidTcpDisconnect() const { return false; }
    virtual void socketDidTcpDisconnect(JarvoSmartSocketChannel& channel, const std::string& devId,
        const std::optional<NSError>& error)
    {
        (void)channel, (void)devId, (void)error;
    }

    virtual bool respondsTo_socket_didReceiveUdpData() const { return false; }
    virtual void socket_didReceiveUdpData(JarvoSmartSocketChannel& channel, const JarvoSmartSocketReadModel& record)
    {
        (void)channel, (void)record;
    }

    virtual bool respondsTo_socketDidUdpClose() const { return false; }
    virtual void socketDidUdpClose(JarvoSmartSocketChannel& channel, const std::optional<NSError>& error)
    {
        (void)channel, (void)error;
    }
};
