#pragma once
// JVLanLinkTable: the LAN channel's TCP links, one per gateway: the socket
// while it connects and once it is connected, the device info it was opened
// with ("gwId", "localKey", "lpv", "encrypt"), the frame splitter of its
// byte stream, and the connect time-out.
//
//   links->setDeviceInfo(gw, devInfo);
//   links->setConnecting(gw, socket);
//   links->armConnectTimeout(gw, 10, socket, [](JVAsyncTcpSocket& s) { s.disconnectWithError(...); });
//   Bytes frames = links->appendBytes(*socket, data);     // whole frames only
//
// Thread-safety: every call is safe from any thread; time-outs run on the
// main queue.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "platform/net/JVAsyncTcpSocket.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"

class JVLanLinkTable : public std::enable_shared_from_this<JVLanLinkTable> {
public:
    using Socket = std::shared_ptr<JVAsyncTcpSocket>;
    using Links = std::vector<std::pair<std::string, Socket>>;

    static std::shared_ptr<JVLanLinkTable> create() { return std::make_shared<JVLanLinkTable>(); }
    ~JVLanLinkTable();

    Socket connecting(const std::string& gwId) const;
    Socket connected(const std::string& gwId) const;
    void setConnecting(const std::string& gwId, const Socket& socket);
    void setConnected(const std::string& gwId, const Socket& socket);
    void removeConnecting(const std::string& gwId);
    // Both lists.
    void remove(const std::string& gwId);
    // The gateway a socket serves; empty when it is not listed.
    std::string gatewayOfConnecting(const JVAsyncTcpSocket& socket) const;
    std::string gatewayOfConnected(const JVAsyncTcpSocket& socket) const;
    // Empties both lists and hands over what they held.
    std::pair<Links, Links> takeAll();

    Value deviceInfo(const std::string& gwId) const;
    void setDeviceInfo(const std::string& gwId, const Value& info);
    void removeDeviceInfo(const std::string& gwId);

    // A new connection of `socket`: its splitter starts empty and the
    // connect time is taken now.
    void beginConnection(const JVAsyncTcpSocket& socket);
    double connectionStartTime() const;
    // The whole frames the bytes complete.
    Bytes appendBytes(const JVAsyncTcpSocket& socket, const Bytes& data);
    void dropSplitter(const JVAsyncTcpSocket& socket);

    // Calls `onTimeout` with the socket when it is still the gateway's
    // connecting socket after `timeout`; replaces an earlier time-out.
    void armConnectTimeout(const std::string& gwId, TimeInterval timeout, const Socket& socket,
        std::function<void(JVAsyncTcpSocket&)> onTimeout);
    void cancelConnectTimeout(const std::string& gwId);
    void cancelAllConnectTimeouts();

private:
    JVSDKSafeMutableDictionary<std::string, Socket> m_connecting;
    JVSDKSafeMutableDictionary<std::string, Socket> m_connected;
    JVSDKSafeMutableDictionary<std::string, Value> m_deviceInfo;
    mutable std::mutex m_lock;
    double m_startTime { 0 };
    std::map<const JVAsyncTcpSocket*, JVLanFrameSplitter> m_splitters;
    std::map<std::string, std::shared_ptr<NSTimer>> m_connectTimeouts;
};
