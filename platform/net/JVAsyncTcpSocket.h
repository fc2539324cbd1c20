#pragma once
// JVAsyncTcpSocket: an IPv4 TCP client whose work runs on the socket I/O
// thread and whose results arrive on a delegate queue (the main queue for
// the LAN channel): connected, bytes read (whatever arrived, as it
// arrived), a write done, disconnected.
//
//   auto socket = JVAsyncTcpSocket::create(self, DispatchQueue::main());
//   socket->connectToHost("192.168.1.20", 6668);
//   socket->writeData(frame, 7);
//   socket->disconnect();   // the delegate still hears of it, without error
//
// Reading starts on connect and never stops; there is no read queue to
// keep filled. Every socket reports its end exactly once.
//
// Thread-safety: every call is safe from any thread; the delegate is held
// weakly and called on the delegate queue, in the order things happened.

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
#include "platform/foundation/PeerActivity.h"

class JVAsyncTcpSocket;

class JVAsyncTcpSocketDelegate {
public:
    virtual ~JVAsyncTcpSocketDelegate() = default;
    virtual void socket_didConnectToHost(JVAsyncTcpSocket& socket, const std::string& host, std::uint16_t port)
    {
        (void)socket, (void)host, (void)port;
    }
    virtual void socket_didReadData(JVAsyncTcpSocket& socket, const Bytes& data, long tag)
    {
        (void)socket, (void)data, (void)tag;
    }
    virtual void socket_didWriteDataWithTag(JVAsyncTcpSocket& socket, long tag) { (void)socket, (void)tag; }
    virtual void socketDidDisconnect(JVAsyncTcpSocket& socket, const std::optional<NSError>& error)
    {
        (void)socket, (void)error;
    }
};

class JVAsyncTcpSocket : public std::enable_shared_from_this<JVAsyncTcpSocket> {
public:
    static constexpr const char* kErrorDomain = "JVAsyncSocketErrorDomain";
    enum ErrorCode : long { ConnectTimeoutError = 3, ClosedError = 7, BadHostError = 8 };

    static std::shared_ptr<JVAsyncTcpSocket> create(std::weak_ptr<JVAsyncTcpSocketDelegate> delegate,
        std::shared_ptr<DispatchQueue> delegateQueue);
    ~JVAsyncTcpSocket();

    void setDelegate(std::weak_ptr<JVAsyncTcpSocketDelegate> delegate);
    // Which peer exchanges this socket carries (PeerActivity): LAN unless
    // set before connecting; none for a link whose owner knows better which
    // bytes answer a request (the air's adverts flow all the time).
    void setPeerLink(std::optional<PeerLink> link) { m_link = link ? int(*link) : -1; }

    // An IPv4 address or a name with an IPv4 address. Fails at once for a
    // host that does not resolve or a socket that is not disconnected.
    Status connectToHost(const std::string& host, std::uint16_t port);
    void writeData(Bytes data, long tag);
    void disconnect();
    // Ends the connection and reports `error` as its cause.
    void disconnectWithError(NSError error);

    bool isConnected() const;
    bool isDisconnected() const;
    const std::string& connectedHost() const { return m_host; }

private:
    enum class State { Disconnected, Connecting, Connected };

    JVAsyncTcpSocket() = default;

    // Loop thread only.
    void handleEvents(short revents);
    void finishConnect();
    void readAvailable();
    void flushWrites();
    void closeWithError(std::optional<NSError> error);
    void updateInterest();

    template<class F> void notify(F&& call);

    std::weak_ptr<JVAsyncTcpSocketDelegate> m_delegate;
    std::mutex m_delegateLock;
    std::shared_ptr<DispatchQueue> m_queue;
    std::atomic<State> m_state { State::Disconnected };
    std::atomic<int> m_link { int(PeerLink::Lan) };
    std::shared_ptr<PeerActivity::Hold> peerHold() const;
    std::string m_host;
    std::uint16_t m_port { 0 };
    // Loop thread only.
    int m_fd { -1 };
    struct PendingWrite {
        Bytes data;
        std::size_t offset { 0 };
        long tag { 0 };
        // Until the bytes left: the peer has not heard them yet.
        std::shared_ptr<PeerActivity::Hold> hold;
    };
    std::deque<PendingWrite> m_writes;
    std::shared_ptr<PeerActivity::Hold> m_connectHold;
};
