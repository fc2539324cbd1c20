#pragma once
// JVLanUdpServers: the UDP servers that hear gateways on the local network
// (ports 6666 and 6667), one per port, and what their broadcasts say about
// gateways that are not active yet.
//
//   if (auto failure = servers.open(6666, self)) log(*failure);   // "bind error : ..."
//   servers.socket(6666)->sendData(datagram, host, 6666);
//   if (servers.admit(record)) tellTheDelegates(record);
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Value.h"
#include "platform/net/JVAsyncUdpSocket.h"
#include "sdk/base/lan/JarvoSmartSocketReadModel.h"

class JVLanUdpServers {
public:
    ~JVLanUdpServers();

    // Opens a server on `port` (reused, bound, broadcast, receiving) unless
    // one is open. The failing step's line ("bind error : ...") when it
    // could not.
    std::optional<std::string> open(std::uint16_t port, std::weak_ptr<JVAsyncUdpSocketDelegate> delegate);
    // Closes the server after what it is sending; its socket reports the close.
    bool close(std::uint16_t port);
    // The open server of the port, nullptr without one.
    std::shared_ptr<JVAsyncUdpSocket> socket(std::uint16_t port) const;
    // After a server's socket reported its close.
    void forget(const JVAsyncUdpSocket& socket);

    // False for a datagram to ignore: an empty body, or a broadcast without a
    // gateway id or with an address that is not digits and dots. A broadcast
    // with "active": 0 is kept among the inactive devices.
    bool admit(const JarvoSmartSocketReadModel& record);
    // Gateway id -> the body of its last "active" 0 broadcast.
    Value inactiveDevices() const;
    void removeInactiveDevice(const std::string& gwId);
    void removeAllInactiveDevices();

    // Digits and dots only; the empty text passes.
    static bool validateNumber(std::string_view text);

private:
    JVSDKSafeMutableDictionary<std::string, std::shared_ptr<JVAsyncUdpSocket>> m_servers;
    JVSDKSafeMutableDictionary<std::string, Value> m_inactiveDevices;
};
