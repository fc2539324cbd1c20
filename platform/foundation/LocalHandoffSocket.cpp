/*
 * Passes one line of text from a second run of the program to the one already running, over a Unix
 * socket that only the same user may use. listen() claims the path or reports that another
 * instance holds it, and send() is the other end. One thread serves clients one after another: it
 * checks the peer's user, reads the line, asks the accept function and replies. An accepted
 * message then goes to the receiver on the main queue.
 */
#include "platform/foundation/LocalHandoffSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/foundation/Dispatch.h"

namespace {

// A peer that stalls mid-message cannot hold the listener for longer.
constexpr int kPeerSeconds = 2;

NSError failure(int code, const std::string& message) { return NSError(LocalHandoffSocket::kErrorDomain, code, message); }

// The path must fit the address's fixed field with its terminating zero, so a path as long as the
// field is already refused. Both ends call this before opening a socket.
Result<sockaddr_un> addressOf(const std::filesystem::path& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof(address.sun_path))
        return std::unexpected(failure(LocalHandoffSocket::kFailed, "the socket path is too long: " + text));
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

void setTimeouts(int fd, int seconds)
{
    timeval limit { seconds, 0 };
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, a peer that has already closed would raise SIGPIPE, which ends the
        // process by default; here it is only a failed write.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

// Reads until EOF or `limit` bytes; false on an error or time-out.
bool readUpTo(int fd, std::size_t limit, std::string& out)
{
    char buffer[512];
    while (out.size() < limit) {
        // Never asks for more than is still allowed, so `out` cannot grow past `limit`. The caller
        // cannot tell from the result whether EOF or the limit ended the reading.
        ssize_t n = ::recv(fd, buffer, std::min(sizeof buffer, limit - out.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, std::size_t(n));
    }
    return true;
}

// 0: connected, else the errno of the attempt.
int connectTo(int fd, const sockaddr_un& address)
{
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

Result<std::unique_ptr<LocalHandoffSocket>> LocalHandoffSocket::listen(const std::filesystem::path& path,
    std::size_t maxBytes, Accepts accepts, Receiver receiver)
{
    JV_TRY(auto address, addressOf(path));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The folder is closed to other users before the socket exists, so nobody else can reach it
    // between bind() and the chmod of the socket file itself. This changes the mode of a folder
    // that was already there, so the socket needs a folder of its own.
    if (ec || ::chmod(path.parent_path().c_str(), 0700) != 0)
        return std::unexpected(failure(kFailed, "cannot make " + path.parent_path().string() + " the owner's only"));
    // The second attempt is for the bind after a stale socket file was removed. If the path is
    // taken again by then, the loop ends and listen() fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return std::unexpected(failure(kFailed, std::string("no socket: ") + std::strerror(errno)));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
                // Saved first, since close() and unlink() may overwrite errno.
                int error = errno;
                ::close(fd);
                ::unlink(path.c_str());
                return std::unexpected(failure(kFailed, std::string("cannot listen: ") + std::strerror(error)));
            }
            return std::unique_ptr<LocalHandoffSocket>(
                new LocalHandoffSocket(fd, path, maxBytes, std::move(accepts), std::move(receiver)));
        }
        int error = errno;
        ::close(fd);
        if (error != EADDRINUSE)
            return std::unexpected(failure(kFailed, "cannot bind " + path.string() + ": " + std::strerror(error)));
        // An existing file does not show whether anyone still listens, so a connection is tried. A
        // live listener accepts it, reads an empty message and refuses it, so the probe delivers
        // nothing.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int answer = probe < 0 ? errno : connectTo(probe, address);
        if (probe >= 0)
            ::close(probe);
        if (answer == 0)
            return std::unexpected(failure(kHeldElsewhere, "another instance listens at " + path.string()));
        // Left behind by a run that ended without cleaning up.
        if (answer != ECONNREFUSED || ::unlink(path.c_str()) != 0)
            return std::unexpected(failure(kFailed, "cannot take over " + path.string()));
    }
    return std::unexpected(failure(kFailed, "cannot bind " + path.string()));
}

Status LocalHandoffSocket::send(const std::filesystem::path& path, const std::string& message)
{
    JV_TRY(auto address, addressOf(path));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::unexpected(failure(kFailed, std::string("no socket: ") + std::strerror(errno)));
    // Twice the listener's own limit, 4 seconds against 2, so that a listener which gives up on a
    // read still has time to reply.
    setTimeouts(fd, kPeerSeconds * 2);
    if (int error = connectTo(fd, address); error != 0) {
        ::close(fd);
        if (error == ENOENT || error == ECONNREFUSED)
            return std::unexpected(failure(kNoListener, "nobody listens at " + path.string()));
        return std::unexpected(failure(kFailed, std::string("cannot connect: ") + std::strerror(error)));
    }
    std::string reply;
    // Closing the writing side gives the listener the EOF it reads up to; otherwise it would wait
    // for more until its time-out. Sixteen bytes hold either reply.
    bool ok = writeAll(fd, message + "\n") && ::shutdown(fd, SHUT_WR) == 0 && readUpTo(fd, 16, reply);
    ::close(fd);
    if (!ok)
        return std::unexpected(failure(kFailed, "the running instance did not answer"));
    // An empty reply, from a listener that closed without answering, counts as refused too.
    if (reply != "ok\n")
        return std::unexpected(failure(kRefused, "the running instance refused the message"));
    return {};
}

LocalHandoffSocket::LocalHandoffSocket(int fd, std::filesystem::path path, std::size_t maxBytes, Accepts accepts,
    Receiver receiver)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_maxBytes(maxBytes)
    , m_accepts(std::move(accepts))
    , m_receiver(std::move(receiver))
{
    // Started in the body, once the members are set, because serve() uses them at once.
    m_thread = std::thread([this] { serve(); });
}

LocalHandoffSocket::~LocalHandoffSocket()
{
    // Set before the shutdown, so the woken thread finds it when it checks the loop's condition.
    // The descriptor is closed only after the join, as the thread may still be using it.
    m_stopping = true;
    // Wakes the blocked accept.
    ::shutdown(m_fd, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_fd);
    ::unlink(m_path.c_str());
}

void LocalHandoffSocket::serve()
{
    while (!m_stopping) {
        int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            // These concern a single call or client, so the listener goes on; another error ends
            // the thread.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        answer(client);
        ::close(client);
    }
}

void LocalHandoffSocket::answer(int client)
{
    setTimeouts(client, kPeerSeconds);
    ucred peer {};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's user, not the peer itself. A different user's message is not
    // even read, only refused.
    bool sameUser = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    std::string message;
    // One byte more than allowed, and the line break, tell an overlong message.
    bool read = sameUser && readUpTo(client, m_maxBytes + 2, message);
    // The line break proves that the message arrived whole. With a limit of 5, "hello\n" passes;
    // "hello!\n" fills the 7 bytes read and is 6 long without its break, so it is refused;
    // anything longer is cut before its break and fails here.
    bool whole = read && !message.empty() && message.back() == '\n';
    if (whole)
        message.pop_back();
    bool fits = whole && message.size() <= m_maxBytes && message.find('\n') == std::string::npos
        && message.find('\0') == std::string::npos;
    // The accept function runs on the serving thread, so it must be fit to run there, and the next
    // client waits until it returns.
    bool accepted = fits && (!m_accepts || m_accepts(message));
    // The reply goes out before the receiver runs, so "ok" means accepted, not handled.
    writeAll(client, accepted ? "ok\n" : "refused\n");
    // Receiver and message are copied into the block, which may run after this object is gone.
    if (accepted && m_receiver)
        DispatchQueue::main()->async([receiver = m_receiver, message] { receiver(message); });
}
