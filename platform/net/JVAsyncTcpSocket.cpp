#include "platform/net/JVAsyncTcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/net/JVSocketIOLoop.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

NSError posixError(int code)
{
    return NSError("NSPOSIXErrorDomain", code, std::strerror(code));
}

std::optional<sockaddr_in> resolveIPv4(const std::string& host, std::uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1)
        return address;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

std::shared_ptr<JVAsyncTcpSocket> JVAsyncTcpSocket::create(std::weak_ptr<JVAsyncTcpSocketDelegate> delegate,
    std::shared_ptr<DispatchQueue> delegateQueue)
{
    std::shared_ptr<JVAsyncTcpSocket> socket(new JVAsyncTcpSocket());
    socket->m_delegate = std::move(delegate);
    socket->m_queue = std::move(delegateQueue);
    return socket;
}

JVAsyncTcpSocket::~JVAsyncTcpSocket()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    auto& loop = JVSocketIOLoop::shared();
    if (loop.isCurrent()) {
        loop.unwatch(fd);
        ::close(fd);
        return;
    }
    loop.post([fd] {
        JVSocketIOLoop::shared().unwatch(fd);
        ::close(fd);
    });
}

void JVAsyncTcpSocket::setDelegate(std::weak_ptr<JVAsyncTcpSocketDelegate> delegate)
{
    std::lock_guard lock(m_delegateLock);
    m_delegate = std::move(delegate);
}

std::shared_ptr<PeerActivity::Hold> JVAsyncTcpSocket::peerHold() const
{
    int link = m_link;
    return link < 0 ? nullptr : std::make_shared<PeerActivity::Hold>(PeerLink(link));
}

template<class F> void JVAsyncTcpSocket::notify(F&& call)
{
    // What the peer said (or that it went) is under way until handed on.
    auto hold = peerHold();
    m_queue->async([self = shared_from_this(), call = std::forward<F>(call), hold = std::move(hold)]() mutable {
        std::shared_ptr<JVAsyncTcpSocketDelegate> delegate;
        {
            std::lock_guard lock(self->m_delegateLock);
            delegate = self->m_delegate.lock();
        }
        if (delegate)
            call(*delegate, *self);
    });
}

Status JVAsyncTcpSocket::connectToHost(const std::string& host, std::uint16_t port)
{
    auto address = resolveIPv4(host, port);
    if (!address)
        return makeError(kErrorDomain, BadHostError, "no IPv4 address for " + host);
    State expected = State::Disconnected;
    if (!m_state.compare_exchange_strong(expected, State::Connecting))
        return makeError(kErrorDomain, BadHostError, "the socket is already connected or connecting");
    m_host = host;
    m_port = port;
    // Until connected or refused; the notice then holds on its own.
    auto hold = peerHold();
    JVSocketIOLoop::shared().post([self = shared_from_this(), address = *address, hold] {
        self->m_connectHold = hold;
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            self->closeWithError(posixError(errno));
            return;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        self->m_fd = fd;
        std::weak_ptr<JVAsyncTcpSocket> weak = self;
        JVSocketIOLoop::shared().watch(fd, POLLOUT, [weak](short revents) {
            if (auto socket = weak.lock())
                socket->handleEvents(revents);
        });
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            self->finishConnect();
        else if (errno != EINPROGRESS)
            self->closeWithError(posixError(errno));
    });
    return {};
}

void JVAsyncTcpSocket::writeData(Bytes data, long tag)
{
    auto hold = peerHold();
    JVSocketIOLoop::shared().post([self = shared_from_this(), data = std::move(data), tag, hold]() mutable {
        if (self->m_state == State::Disconnected || self->m_fd < 0)
            return;
        self->m_writes.push_back(PendingWrite { std::move(data), 0, tag, std::move(hold) });
        if (self->m_state == State::Connected)
            self->flushWrites();
    });
}

void JVAsyncTcpSocket::disconnect()
{
    JVSocketIOLoop::shared().post([self = shared_from_this()] { self->closeWithError(std::nullopt); });
}

void JVAsyncTcpSocket::disconnectWithError(NSError error)
{
    JVSocketIOLoop::shared().post(
        [self = shared_from_this(), error = std::move(error)] { self->closeWithError(error); });
}

bool JVAsyncTcpSocket::isConnected() const
{
    return m_state == State::Connected;
}

bool JVAsyncTcpSocket::isDisconnected() const
{
    return m_state == State::Disconnected;
}

void JVAsyncTcpSocket::handleEvents(short revents)
{
    if (m_fd < 0)
        return;
    if (m_state == State::Connecting) {
        if (revents & (POLLOUT | POLLERR | POLLHUP))
            finishConnect();
        return;
    }
    if (revents & (POLLIN | POLLHUP | POLLERR))
        readAvailable();
    if (m_fd >= 0 && (revents & POLLOUT))
        flushWrites();
}

void JVAsyncTcpSocket::finishConnect()
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
        error = errno;
    if (error) {
        closeWithError(posixError(error));
        return;
    }
    sockaddr_in peer {};
    socklen_t peerLength = sizeof peer;
    // Readiness can be stale when a descriptor number was reused.
    if (getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) < 0) {
        if (errno != ENOTCONN)
            closeWithError(posixError(errno));
        return;
    }
    m_state = State::Connected;
    m_connectHold.reset();
    updateInterest();
    notify([host = m_host, port = m_port](JVAsyncTcpSocketDelegate& delegate, JVAsyncTcpSocket& socket) {
        delegate.socket_didConnectToHost(socket, host, port);
    });
    flushWrites();
}

void JVAsyncTcpSocket::readAvailable()
{
    for (;;) {
        Bytes buffer(kReadChunk);
        ssize_t count = ::read(m_fd, buffer.data(), buffer.size());
        if (count > 0) {
            buffer.resize(std::size_t(count));
            notify([data = std::move(buffer)](JVAsyncTcpSocketDelegate& delegate, JVAsyncTcpSocket& socket) {
                delegate.socket_didReadData(socket, data, 0);
            });
            continue;
        }
        if (count == 0) {
            closeWithError(NSError(kErrorDomain, ClosedError, "Socket closed by remote peer"));
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            closeWithError(posixError(errno));
        return;
    }
}

void JVAsyncTcpSocket::flushWrites()
{
    while (m_fd >= 0 && !m_writes.empty()) {
        PendingWrite& write = m_writes.front();
        ssize_t count = ::send(m_fd, write.data.data() + write.offset, write.data.size() - write.offset, MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                closeWithError(posixError(errno));
            break;
        }
        write.offset += std::size_t(count);
        if (write.offset < write.data.size())
            break;
        long tag = write.tag;
        m_writes.pop_front();
        notify([tag](JVAsyncTcpSocketDelegate& delegate, JVAsyncTcpSocket& socket) {
            delegate.socket_didWriteDataWithTag(socket, tag);
        });
    }
    if (m_fd >= 0)
        updateInterest();
}

void JVAsyncTcpSocket::updateInterest()
{
    if (m_fd < 0)
        return;
    short events = POLLIN;
    if (m_state == State::Connecting || !m_writes.empty())
        events |= POLLOUT;
    JVSocketIOLoop::shared().update(m_fd, events);
}

void JVAsyncTcpSocket::closeWithError(std::optional<NSError> error)
{
    if (m_state == State::Disconnected && m_fd < 0)
        return;
    if (m_fd >= 0) {
        JVSocketIOLoop::shared().unwatch(m_fd);
        ::close(m_fd);
        m_fd = -1;
    }
    m_writes.clear();
    m_connectHold.reset();
    m_state = State::Disconnected;
    notify([error = std::move(error)](JVAsyncTcpSocketDelegate& delegate, JVAsyncTcpSocket& socket) {
        delegate.socketDidDisconnect(socket, error);
    });
}
