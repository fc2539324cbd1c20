#pragma once
// JVAsyncUdpSocket: an IPv4 UDP socket set up step by step (port reuse,
// bind, broadcast, receiving) whose datagrams and close report arrive on a
// delegate queue.
//
//   auto udp = JVAsyncUdpSocket::create(self, DispatchQueue::main());
//   if (udp->enableReusePort(true) && udp->bindToPort(6666) && udp->enableBroadcast(true)
//       && udp->beginReceiving()) { ... }
//   udp->sendData(datagram, "255.255.255.255", 6666);
//   udp->closeAfterSending();   // the delegate hears of the close
//
// Thread-safety: every call is safe from any thread; the set-up steps are
// meant to be made in order by one thread before receiving begins.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

class JVAsyncUdpSocket;

class JVAsyncUdpSocketDelegate {
public:
    virtual ~JVAsyncUdpSocketDelegate() = default;
    virtual void udpSocket_didReceiveData(JVAsyncUdpSocket& socket, const Bytes& data, const std::string& fromHost,
        std::uint16_t fromPort)
    {
        (void)socket, (void)data, (void)fromHost, (void)fromPort;
    }
    virtual void udpSocketDidClose(JVAsyncUdpSocket& socket, const std::optional<NSError>& error)
    {
        (void)socket, (void)error;
    }
};

class JVAsyncUdpSocket : public std::enable_shared_from_this<JVAsyncUdpSocket> {
public:
    static std::shared_ptr<JVAsyncUdpSocket> create(std::weak_ptr<JVAsyncUdpSocketDelegate> delegate,
        std::shared_ptr<DispatchQueue> delegateQueue);
    ~JVAsyncUdpSocket();

    void setDelegate(std::weak_ptr<JVAsyncUdpSocketDelegate> delegate);

    Status enableReusePort(bool enable);
    // Binds to every IPv4 interface; 0 picks a free port (see localPort()),
    // one no other socket holds even when this one shares its port.
    Status bindToPort(std::uint16_t port);
    Status enableBroadcast(bool enable);
    Status beginReceiving();
    std::uint16_t localPort() const;

    void sendData(Bytes data, const std::string& host, std::uint16_t port);
    void closeAfterSending();
    bool isClosed() const;

private:
    JVAsyncUdpSocket() = default;
    Status ensureSocket();
    // Loop thread only.
    void handleEvents(short revents);
    void flushSends();
    void closeNow(std::optional<NSError> error);

    std::mutex m_delegateLock;
    std::weak_ptr<JVAsyncUdpSocketDelegate> m_delegate;
    std::shared_ptr<DispatchQueue> m_queue;
    std::atomic<int> m_fd { -1 };
    std::atomic<bool> m_closed { false };
    std::atomic<bool> m_watched { false };
    bool m_reusesPort { false };
    // Loop thread only.
    struct PendingSend {
        Bytes data;
        std::string host;
        std::uint16_t port { 0 };
    };
    std::deque<PendingSend> m_sends;
    bool m_closeRequested { false };
};
