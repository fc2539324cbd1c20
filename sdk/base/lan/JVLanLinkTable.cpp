/*
 * Tracks each gateway's socket in a connecting and a connected list, with device info beside them.
 * The caller moves a socket between the lists; setConnected does not take it out of the connecting
 * one. Splitters are filed by socket address and time-outs by gateway id, both under m_lock
 * together with the start time, while the lists are used without that lock. beginConnection should
 * come before the first appendBytes of a connection, so that no older tail is joined to the new
 * stream.
 */
#include "sdk/base/lan/JVLanLinkTable.h"

namespace {

// Searches a snapshot and compares addresses, so the cost grows with the number of links.
template<class Map> std::string keyOfSocket(const Map& list, const JVAsyncTcpSocket& socket)
{
    for (const auto& [key, candidate] : list.snapshot())
        if (candidate.get() == &socket)
            return key;
    return {};
}

} // namespace

JVLanLinkTable::~JVLanLinkTable()
{
    cancelAllConnectTimeouts();
}

JVLanLinkTable::Socket JVLanLinkTable::connecting(const std::string& gwId) const
{
    return m_connecting.objectForKey(gwId);
}

JVLanLinkTable::Socket JVLanLinkTable::connected(const std::string& gwId) const
{
    return m_connected.objectForKey(gwId);
}

void JVLanLinkTable::setConnecting(const std::string& gwId, const Socket& socket)
{
    m_connecting.setObject_forKey(socket, gwId);
}

void JVLanLinkTable::setConnected(const std::string& gwId, const Socket& socket)
{
    m_connected.setObject_forKey(socket, gwId);
}

void JVLanLinkTable::removeConnecting(const std::string& gwId)
{
    m_connecting.removeObjectForKey(gwId);
}

void JVLanLinkTable::remove(const std::string& gwId)
{
    // Device info, splitter and connect time-out stay; each has its own call to remove it.
    m_connected.removeObjectForKey(gwId);
    m_connecting.removeObjectForKey(gwId);
}

std::string JVLanLinkTable::gatewayOfConnecting(const JVAsyncTcpSocket& socket) const
{
    return keyOfSocket(m_connecting, socket);
}

std::string JVLanLinkTable::gatewayOfConnected(const JVAsyncTcpSocket& socket) const
{
    return keyOfSocket(m_connected, socket);
}

// The first of the pair is the connected list, the second the connecting one. Sockets are handed
// over as they are, neither closed nor stripped of their time-outs.
std::pair<JVLanLinkTable::Links, JVLanLinkTable::Links> JVLanLinkTable::takeAll()
{
    Links connected;
    for (const auto& [gw, socket] : m_connected.snapshot())
        connected.emplace_back(gw, socket);
    m_connected.removeAllObjects();
    Links connecting;
    for (const auto& [gw, socket] : m_connecting.snapshot())
        connecting.emplace_back(gw, socket);
    m_connecting.removeAllObjects();
    return { std::move(connected), std::move(connecting) };
}

Value JVLanLinkTable::deviceInfo(const std::string& gwId) const
{
    return m_deviceInfo.objectForKey(gwId);
}

void JVLanLinkTable::setDeviceInfo(const std::string& gwId, const Value& info)
{
    m_deviceInfo.setObject_forKey(info, gwId);
}

void JVLanLinkTable::removeDeviceInfo(const std::string& gwId)
{
    m_deviceInfo.removeObjectForKey(gwId);
}

void JVLanLinkTable::beginConnection(const JVAsyncTcpSocket& socket)
{
    std::lock_guard lock(m_lock);
    // One start time serves the whole table: a second connection overwrites the first one's. It
    // reads 0 until a connection begins.
    m_startTime = Clock::current().wallNow();
    m_splitters[&socket].reset();
}

double JVLanLinkTable::connectionStartTime() const
{
    std::lock_guard lock(m_lock);
    return m_startTime;
}

Bytes JVLanLinkTable::appendBytes(const JVAsyncTcpSocket& socket, const Bytes& data)
{
    std::lock_guard lock(m_lock);
    // A socket without a splitter gets an empty one here. The lock covers the append too, because
    // the splitter has no locking of its own.
    return m_splitters[&socket].append(data);
}

void JVLanLinkTable::dropSplitter(const JVAsyncTcpSocket& socket)
{
    std::lock_guard lock(m_lock);
    m_splitters.erase(&socket);
}

void JVLanLinkTable::armConnectTimeout(const std::string& gwId, TimeInterval timeout, const Socket& socket,
    std::function<void(JVAsyncTcpSocket&)> onTimeout)
{
    std::weak_ptr<JVLanLinkTable> weak = weak_from_this();
    std::weak_ptr<JVAsyncTcpSocket> weakSocket = socket;
    auto timer = NSTimer::scheduledTimer(timeout, false, DispatchQueue::main(),
        [weak, weakSocket, gwId, onTimeout = std::move(onTimeout)] {
            auto self = weak.lock();
            auto socket = weakSocket.lock();
            // Acts only if this very socket is still connecting. If socket A was replaced by B for
            // the same gateway, a late timer of A finds B and returns; a socket already taken off
            // the connecting list is left alone as well.
            if (!self || !socket || self->connecting(gwId) != socket || !onTimeout)
                return;
            onTimeout(*socket);
        });
    std::shared_ptr<NSTimer> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::exchange(m_connectTimeouts[gwId], timer);
    }
    // Invalidated after the lock is released, as in the cancel methods below.
    if (previous)
        previous->invalidate();
}

void JVLanLinkTable::cancelConnectTimeout(const std::string& gwId)
{
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard lock(m_lock);
        auto it = m_connectTimeouts.find(gwId);
        if (it == m_connectTimeouts.end())
            return;
        timer = std::move(it->second);
        m_connectTimeouts.erase(it);
    }
    timer->invalidate();
}

void JVLanLinkTable::cancelAllConnectTimeouts()
{
    std::map<std::string, std::shared_ptr<NSTimer>> timeouts;
    {
        std::lock_guard lock(m_lock);
        // The swap empties the shared map in one step, so the timers can be stopped without
        // holding the lock.
        timeouts.swap(m_connectTimeouts);
    }
    for (auto& [gw, timer] : timeouts)
        timer->invalidate();
}
