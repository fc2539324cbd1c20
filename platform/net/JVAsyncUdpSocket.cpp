/*
 * Runs a non-blocking IPv4 UDP socket on the shared I/O loop. Set-up calls act on the caller's
 * thread and create the descriptor on first need, while sends and closing are posted to the loop
 * thread. There flushSends empties a queue and waits for POLLOUT when the kernel's buffer is full,
 * and handleEvents reads waiting datagrams and passes them to the delegate queue. The loop's watch
 * holds the socket weakly, so it does not keep it alive. Once closeNow has set m_closed, the
 * socket cannot be opened again.
 */
#include "platform/net/JVAsyncUdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/foundation/PeerActivity.h"
#include "platform/net/JVSocketIOLoop.h"

namespace {

// Larger than the 65507 bytes a UDP datagram can carry over IPv4, so recvfrom never cuts one
// short.
constexpr std::size_t kMaxDatagram = 65536;

std::unexpected<NSError> posixFailure(int code)
{
    return makeError("NSPOSIXErrorDomain", code, std::strerror(code));
}

} // namespace

std::shared_ptr<JVAsyncUdpSocket> JVAsyncUdpSocket::create(std::weak_ptr<JVAsyncUdpSocketDelegate> delegate,
    std::shared_ptr<DispatchQueue> delegateQueue)
{
    std::shared_ptr<JVAsyncUdpSocket> socket(new JVAsyncUdpSocket());
    socket->m_delegate = std::move(delegate);
    socket->m_queue = std::move(delegateQueue);
    return socket;
}

JVAsyncUdpSocket::~JVAsyncUdpSocket()
{
    // closeNow leaves -1 behind, so a descriptor found here is still open. Once a watch was
    // posted, unwatch comes before close and both run on the loop thread: closed first, the number
    // could be reused while the loop still watches it. The posted block captures the number alone,
    // because the object may be gone when it runs.
    int fd = m_fd;
    if (fd < 0)
        return;
    auto& loop = JVSocketIOLoop::shared();
    if (!m_watched) {
        ::close(fd);
    } else if (loop.isCurrent()) {
        loop.unwatch(fd);
        ::close(fd);
    } else {
        loop.post([fd] {
            JVSocketIOLoop::shared().unwatch(fd);
            ::close(fd);
        });
    }
}

void JVAsyncUdpSocket::setDelegate(std::weak_ptr<JVAsyncUdpSocketDelegate> delegate)
{
    std::lock_guard lock(m_delegateLock);
    m_delegate = std::move(delegate);
}

Status JVAsyncUdpSocket::ensureSocket()
{
    if (m_closed)
        return makeError("NSPOSIXErrorDomain", EBADF, "the socket is closed");
    if (m_fd >= 0)
        return {};
    // Non-blocking matters: handleEvents reads until recvfrom finds nothing, and a blocking call
    // there would stall the whole loop thread.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return posixFailure(errno);
    m_fd = fd;
    return {};
}

namespace {

bool setReuse(int fd, bool enable)
{
    // The second option is not tried when the first fails, so errno still belongs to the failing
    // call when the caller builds its error.
    int value = enable ? 1 : 0;
    return setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &value, sizeof value) == 0
        && setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &value, sizeof value) == 0;
}

} // namespace

Status JVAsyncUdpSocket::enableReusePort(bool enable)
{
    JV_TRY_STATUS(ensureSocket());
    if (!setReuse(m_fd, enable))
        return posixFailure(errno);
    // Recorded only after both options took, because bindToPort reads it to decide how to take a
    // picked port; sharing is therefore enabled before binding.
    m_reusesPort = enable;
    return {};
}

Status JVAsyncUdpSocket::bindToPort(std::uint16_t port)
{
    JV_TRY_STATUS(ensureSocket());
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The kernel picks a free datagram port among those no socket holds
    // exclusively: with sharing on, it may hand out a port another sharing
    // socket already receives on, and the two then split or steal each
    // other's datagrams. A picked port is taken alone, then shared.
    bool picked = port == 0 && m_reusesPort;
    if (picked && !setReuse(m_fd, false))
        return posixFailure(errno);
    // With sharing on, port 6666 is bound with the options already set; port 0 is bound with them
    // off, and they are turned on again below.
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        return posixFailure(errno);
    if (picked && !setReuse(m_fd, true))
        return posixFailure(errno);
    return {};
}

Status JVAsyncUdpSocket::enableBroadcast(bool enable)
{
    JV_TRY_STATUS(ensureSocket());
    int value = enable ? 1 : 0;
    if (setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) < 0)
        return posixFailure(errno);
    return {};
}

Status JVAsyncUdpSocket::beginReceiving()
{
    JV_TRY_STATUS(ensureSocket());
    bool expected = false;
    // sendData uses the same flag, so whichever comes first posts the one watch; a later call here
    // succeeds without a second.
    if (!m_watched.compare_exchange_strong(expected, true))
        return {};
    std::weak_ptr<JVAsyncUdpSocket> weak = weak_from_this();
    JVSocketIOLoop::shared().post([weak, fd = int(m_fd)] {
        JVSocketIOLoop::shared().watch(fd, POLLIN, [weak](short revents) {
            if (auto socket = weak.lock())
                socket->handleEvents(revents);
        });
    });
    return {};
}

std::uint16_t JVAsyncUdpSocket::localPort() const
{
    if (m_fd < 0)
        return 0;
    sockaddr_in address {};
    socklen_t length = sizeof address;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) < 0)
        return 0;
    return ntohs(address.sin_port);
}

void JVAsyncUdpSocket::sendData(Bytes data, const std::string& host, std::uint16_t port)
{
    if (ensureSocket() && !m_watched) {
        // Sending alone needs the loop too, for a full send buffer.
        bool expected = false;
        if (m_watched.compare_exchange_strong(expected, true)) {
            std::weak_ptr<JVAsyncUdpSocket> weak = weak_from_this();
            JVSocketIOLoop::shared().post([weak, fd = int(m_fd)] {
                JVSocketIOLoop::shared().watch(fd, 0, [weak](short revents) {
                    if (auto socket = weak.lock())
                        socket->handleEvents(revents);
                });
            });
        }
    }
    // The strong reference lasts only until the datagram is in m_sends. From then on the owner
    // must keep the socket alive, or datagrams waiting for POLLOUT go with it.
    JVSocketIOLoop::shared().post([self = shared_from_this(), data = std::move(data), host, port]() mutable {
        if (self->m_closed || self->m_closeRequested)
            return;
        self->m_sends.push_back(PendingSend { std::move(data), host, port });
        self->flushSends();
    });
}

void JVAsyncUdpSocket::closeAfterSending()
{
    JVSocketIOLoop::shared().post([self = shared_from_this()] {
        if (self->m_closed)
            return;
        self->m_closeRequested = true;
        if (self->m_sends.empty())
            self->closeNow(std::nullopt);
    });
}

bool JVAsyncUdpSocket::isClosed() const
{
    return m_closed;
}

void JVAsyncUdpSocket::handleEvents(short revents)
{
    if (m_closed)
        return;
    if (revents & POLLIN) {
        for (;;) {
            // Reads until recvfrom fails, normally because nothing is left. A count of 0 is an
            // empty datagram, not an end, and is delivered like the others.
            Bytes buffer(kMaxDatagram);
            sockaddr_in from {};
            socklen_t length = sizeof from;
            ssize_t count = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                &length);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            buffer.resize(std::size_t(count));
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            std::uint16_t port = ntohs(from.sin_port);
            // A datagram heard is under way until handed on (PeerActivity).
            auto hold = std::make_shared<PeerActivity::Hold>(PeerLink::Lan);
            m_queue->async([self = shared_from_this(), data = std::move(buffer), host = std::string(text), port, hold] {
                // The delegate is made strong under the lock and called after its release, so it
                // may call setDelegate from the callback without deadlock.
                std::shared_ptr<JVAsyncUdpSocketDelegate> delegate;
                {
                    std::lock_guard lock(self->m_delegateLock);
                    delegate = self->m_delegate.lock();
                }
                if (delegate)
                    delegate->udpSocket_didReceiveData(*self, data, host, port);
            });
        }
    }
    if (revents & POLLOUT)
        flushSends();
}

void JVAsyncUdpSocket::flushSends()
{
    while (!m_closed && !m_sends.empty()) {
        PendingSend& send = m_sends.front();
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(send.port);
        // The host has to be a dotted address: a name is not looked up, and its datagram is
        // dropped so that it cannot block those behind it.
        if (inet_pton(AF_INET, send.host.c_str(), &address.sin_addr) != 1) {
            m_sends.pop_front();
            continue;
        }
        ssize_t count = ::sendto(m_fd, send.data.data(), send.data.size(), 0,
            reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // These errors leave the datagram at the front, and the POLLOUT interest set below brings
        // flushSends back for it.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        // A datagram that cannot go is lost, as datagrams are.
        m_sends.pop_front();
    }
    if (m_closed)
        return;
    // With two datagrams queued and room for one, the second asks for POLLOUT and a requested
    // close waits; when it has gone, POLLOUT is cleared and closeNow runs.
    short events = POLLIN;
    if (!m_sends.empty())
        events |= POLLOUT;
    JVSocketIOLoop::shared().update(m_fd, events);
    if (m_closeRequested && m_sends.empty())
        closeNow(std::nullopt);
}

void JVAsyncUdpSocket::closeNow(std::optional<NSError> error)
{
    if (m_closed)
        return;
    m_closed = true;
    // The exchange to -1 keeps the destructor from closing the number a second time, when it may
    // already belong to another file.
    int fd = m_fd.exchange(-1);
    if (fd >= 0) {
        JVSocketIOLoop::shared().unwatch(fd);
        ::close(fd);
    }
    m_sends.clear();
    m_queue->async([self = shared_from_this(), error = std::move(error)] {
        std::shared_ptr<JVAsyncUdpSocketDelegate> delegate;
        {
            std::lock_guard lock(self->m_delegateLock);
            delegate = self->m_delegate.lock();
        }
        if (delegate)
            delegate->udpSocketDidClose(*self, error);
    });
}
