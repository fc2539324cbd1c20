/*
 * Owns the UDP sockets, filed by port number as text, and filters the records received. open lists
 * a socket once it is fully set up, close starts its shutdown but leaves it listed, and forget
 * takes it off the list. admit decides whether a record goes further and, on the way, notes
 * devices that announce themselves as inactive. Those notes stay until one of the remove calls.
 */
#include "sdk/base/lan/JVLanUdpServers.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/base/lan/JVLanLog.h"

namespace {

bool isBroadcast(std::int32_t type)
{
    return type == 0 || type == 19 || type == 35;
}

std::string textOf(const Value& value)
{
    return jvsdk_toString(value).value_or("");
}

} // namespace

JVLanUdpServers::~JVLanUdpServers()
{
    for (const auto& [port, socket] : m_servers.snapshot()) {
        // The delegate is detached first, so the closing socket has none left to notify.
        socket->setDelegate({});
        socket->closeAfterSending();
    }
}

std::optional<std::string> JVLanUdpServers::open(std::uint16_t port, std::weak_ptr<JVAsyncUdpSocketDelegate> delegate)
{
    std::string key = std::to_string(port);
    // A port already open counts as success: the running socket keeps its own delegate and the one
    // passed in is unused. A closed socket still listed is replaced.
    if (auto existing = m_servers.objectForKey(key); existing && !existing->isClosed())
        return std::nullopt;
    auto socket = JVAsyncUdpSocket::create(std::move(delegate), DispatchQueue::main());
    std::optional<std::string> failure;
    // Each step runs only if the one before succeeded, and the first failure supplies the text.
    // Port reuse has to be set before the bind to affect it.
    if (auto status = socket->enableReusePort(true); !status)
        failure = "reuse port error : " + status.error().description();
    else if (auto status = socket->bindToPort(port); !status)
        failure = "bind error : " + status.error().description();
    else if (auto status = socket->enableBroadcast(true); !status)
        failure = "broadcast error : " + status.error().description();
    else if (auto status = socket->beginReceiving(); !status)
        failure = "receive error : " + status.error().description();
    if (failure) {
        socket->setDelegate({});
        return failure;
    }
    m_servers.setObject_forKey(socket, key);
    return std::nullopt;
}

bool JVLanUdpServers::close(std::uint16_t port)
{
    auto socket = m_servers.objectForKey(std::to_string(port));
    if (!socket)
        return false;
    // True means a socket was listed, not that it has finished closing. Until forget runs,
    // socket() hides it once it reports itself closed.
    socket->closeAfterSending();
    return true;
}

std::shared_ptr<JVAsyncUdpSocket> JVLanUdpServers::socket(std::uint16_t port) const
{
    auto socket = m_servers.objectForKey(std::to_string(port));
    return socket && !socket->isClosed() ? socket : nullptr;
}

void JVLanUdpServers::forget(const JVAsyncUdpSocket& socket)
{
    // Walks a snapshot, so removing from the dictionary inside the loop does not disturb the
    // iteration.
    for (const auto& [key, candidate] : m_servers.snapshot())
        if (candidate.get() == &socket) {
            m_servers.removeObjectForKey(key);
            return;
        }
}

bool JVLanUdpServers::admit(const JarvoSmartSocketReadModel& record)
{
    if (record.body().isEmpty() || !record.body().isDictionary())
        return false;
    // Other types need just a non-empty dictionary body; the gateway id and address checks are for
    // broadcasts.
    if (!isBroadcast(record.type()))
        return true;
    std::string gwId = textOf(record.body()["gwId"]);
    if (gwId.empty() || !validateNumber(textOf(record.body()["ip"])))
        return false;
    const Value& active = record.body()["active"];
    // A missing or null field counts as active. An inactive device is noted under its gateway id,
    // replacing an earlier note, and its record is still admitted.
    if (!active.isNilOrNull() && jvsdk_toInt(active) == 0) {
        std::string bodyText = record.body().toJSON();
        LAN_LOG(1, "receiveBroadcast inavtive : %s", bodyText.c_str());
        m_inactiveDevices.setObject_forKey(record.body(), gwId);
    }
    return true;
}

Value JVLanUdpServers::inactiveDevices() const
{
    Value out = Value::dict();
    for (const auto& [gw, body] : m_inactiveDevices.snapshot())
        out.set(gw, body);
    return out;
}

void JVLanUdpServers::removeInactiveDevice(const std::string& gwId)
{
    m_inactiveDevices.removeObjectForKey(gwId);
}

void JVLanUdpServers::removeAllInactiveDevices()
{
    m_inactiveDevices.removeAllObjects();
}

bool JVLanUdpServers::validateNumber(std::string_view text)
{
    // Checks characters, not address structure: "10.5" passes and "10a" fails.
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.')
            return false;
    return true;
}
