#include "tools/devicesim/DeviceSimGateway.h"
#include "tools/devicesim/DeviceSimErrorDomain.h"
#include "tools/devicesim/DeviceSimCommandExpiry.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"

namespace {

constexpr std::size_t kNonceLength = 16;
constexpr std::size_t kSplitChunk = 5;
constexpr std::size_t kCommandHeaderLength = 15;

Status posixFailure(const std::string& what)
{
    return makeError("NSPOSIXErrorDomain", errno, what + ": " + std::strerror(errno));
}

std::string versionText(const std::string& lpv)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", std::strtod(lpv.c_str(), nullptr));
    return text;
}

} // namespace

struct DeviceSimGateway::Connection {
    int fd { -1 };
    Bytes buffer;
    Bytes nonceA;
    Bytes nonceB;
    Bytes sessionKey;
};

DeviceSimGateway::DeviceSimGateway(DeviceSimProfile profile)
    : m_profile(std::move(profile))
{
}

DeviceSimGateway::~DeviceSimGateway()
{
    stop();
}

bool DeviceSimGateway::isNewEncryption() const
{
    return std::strtod(m_profile.lpv.c_str(), nullptr) >= 3.4 && !m_profile.localKey.empty();
}

Status DeviceSimGateway::start(const std::string& bindHost, std::uint16_t port)
{
    if (m_running)
        return {};
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0)
        return posixFailure("socket");
    int one = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, bindHost.c_str(), &address.sin_addr) != 1) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return makeError(kDeviceSimErrorDomain, 20, "not an IPv4 address: " + bindHost);
    }
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0
        || ::listen(m_listenFd, 16) < 0) {
        auto failure = posixFailure("bind " + bindHost + ":" + std::to_string(port));
        ::close(m_listenFd);
        m_listenFd = -1;
        return failure;
    }
    socklen_t length = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return {};
}

void DeviceSimGateway::stop()
{
    if (!m_running)
        return;
    m_running = false;
    wake();
    if (m_thread.joinable())
        m_thread.join();
    for (auto& connection : m_connections)
        if (connection->fd >= 0)
            ::close(connection->fd);
    m_connections.clear();
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
}

void DeviceSimGateway::wake()
{
    std::uint64_t one = 1;
    if (m_wakeFd >= 0)
        while (::write(m_wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
}

void DeviceSimGateway::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    wake();
}

void DeviceSimGateway::setFaults(Faults faults)
{
    std::lock_guard lock(m_lock);
    m_faults = std::move(faults);
}

std::vector<DeviceSimGateway::Request> DeviceSimGateway::requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

std::size_t DeviceSimGateway::openConnectionCount() const
{
    std::lock_guard lock(m_lock);
    std::size_t open = 0;
    for (const auto& connection : m_connections)
        open += connection->fd >= 0;
    return open;
}

Value DeviceSimGateway::dps() const
{
    std::lock_guard lock(m_lock);
    return m_profile.dps;
}

void DeviceSimGateway::report(const Value& dps)
{
    post([this, dps] {
        Value changed = applyDps(dps);
        for (const auto& connection : m_connections)
            if (connection->fd >= 0 && (!isNewEncryption() || !connection->sessionKey.empty()))
                sendReport(connection, changed);
    });
}

void DeviceSimGateway::dropConnections()
{
    post([this] {
        auto connections = m_connections;
        for (const auto& connection : connections)
            closeConnection(connection);
    });
}

void DeviceSimGateway::sendRaw(const Bytes& bytes)
{
    post([this, bytes] {
        for (const auto& connection : m_connections)
            if (connection->fd >= 0)
                send(connection, bytes);
    });
}

Value DeviceSimGateway::broadcastBody(bool active) const
{
    return Value::dict({ { "gwId", m_profile.gwId }, { "devId", m_profile.gwId }, { "ip", m_profile.ip },
        { "active", active ? 2 : 0 }, { "productKey", m_profile.productKey }, { "version", m_profile.lpv },
        { "encrypt", m_profile.encrypt }, { "token", true } });
}

Status DeviceSimGateway::broadcast(const std::string& host, std::uint16_t port, bool active, bool encrypt) const
{
    std::int32_t type = std::strtod(m_profile.lpv.c_str(), nullptr) >= 3.4 ? 35 : 19;
    return sendDatagram(host, port, type, broadcastBody(active), encrypt);
}

Status DeviceSimGateway::sendDatagram(const std::string& host, std::uint16_t port, std::int32_t type,
    const Value& body, bool encrypt)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return posixFailure("socket");
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        ::close(fd);
        return makeError(kDeviceSimErrorDomain, 20, "not an IPv4 address: " + host);
    }
    Bytes datagram = JVCoreLanModel::buildDatagram(type, body, encrypt, true);
    ssize_t sent = ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&address),
        sizeof address);
    Status result = sent < 0 ? posixFailure("sendto") : Status {};
    ::close(fd);
    return result;
}

void DeviceSimGateway::run()
{
    while (m_running) {
        std::vector<pollfd> fds;
        fds.push_back({ m_wakeFd, POLLIN, 0 });
        fds.push_back({ m_listenFd, POLLIN, 0 });
        std::vector<std::shared_ptr<Connection>> polled;
        for (const auto& connection : m_connections) {
            if (connection->fd < 0)
                continue;
            fds.push_back({ connection->fd, POLLIN, 0 });
            polled.push_back(connection);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents) {
            std::uint64_t count = 0;
            while (::read(m_wakeFd, &count, sizeof count) > 0) {
            }
        }
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_lock);
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks)
            task();
        if (fds[1].revents & POLLIN)
            acceptClients();
        for (std::size_t i = 0; i < polled.size(); ++i)
            if (fds[i + 2].revents && polled[i]->fd >= 0)
                readFrom(polled[i]);
        std::lock_guard lock(m_lock);
        std::erase_if(m_connections, [](const auto& connection) { return connection->fd < 0; });
    }
}

void DeviceSimGateway::acceptClients()
{
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        {
            std::lock_guard lock(m_lock);
            m_connections.push_back(connection);
        }
        ++m_accepted;
    }
}

void DeviceSimGateway::closeConnection(const std::shared_ptr<Connection>& connection)
{
    std::lock_guard lock(m_lock);
    if (connection->fd >= 0) {
        ::close(connection->fd);
        connection->fd = -1;
    }
}

void DeviceSimGateway::send(const std::shared_ptr<Connection>& connection, Bytes frame)
{
    bool split = false;
    {
        std::lock_guard lock(m_lock);
        split = m_faults.splitWrites;
    }
    std::size_t chunk = split ? kSplitChunk : frame.size();
    for (std::size_t at = 0; at < frame.size() && connection->fd >= 0;) {
        ssize_t sent = ::send(connection->fd, frame.data() + at, std::min(chunk, frame.size() - at), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            closeConnection(connection);
            return;
        }
        at += std::size_t(sent);
    }
}

void DeviceSimGateway::readFrom(const std::shared_ptr<Connection>& connection)
{
    std::uint8_t buffer[16384];
    ssize_t count = ::recv(connection->fd, buffer, sizeof buffer, 0);
    if (count <= 0) {
        if (count < 0 && errno == EINTR)
            return;
        closeConnection(connection);
        return;
    }
    connection->buffer.insert(connection->buffer.end(), buffer, buffer + count);
    while (connection->fd >= 0 && !connection->buffer.empty()) {
        long length = JVLanFrameSplitter::frameLength(connection->buffer.data(), connection->buffer.size());
        if (length < 0) {
            ++m_broken;
            connection->buffer.clear();
            return;
        }
        if (length == 0 || connection->buffer.size() < std::size_t(length))
            return;
        Bytes frame(connection->buffer.begin(), connection->buffer.begin() + length);
        connection->buffer.erase(connection->buffer.begin(), connection->buffer.begin() + length);
        handleFrame(connection, frame);
    }
}

void DeviceSimGateway::handleFrame(const std::shared_ptr<Connection>& connection, const Bytes& frame)
{
    bool keyed = isNewEncryption();
    // Firmware below 3.4 has no use for a frame without a body.
    if (!keyed && frame.size() >= 24 && JVCoreCrypto::readU32(frame.data() + 20) == 0) {
        ++m_ignoredEmpty;
        return;
    }
    Bytes localKey = bytesFromString(m_profile.localKey);
    Bytes frameKey;
    if (keyed)
        frameKey = connection->sessionKey.empty() ? localKey : connection->sessionKey;
    auto records = JVCoreLanModel::parseFrames(frame, false, m_profile.gwId, m_profile.localKey, frameKey);
    for (const auto& record : records) {
        if (record.code == -1) {
            ++m_broken;
            continue;
        }
        Request request;
        request.index = record.index;
        request.type = record.type;
        request.version = frame.size() > 16 ? frame[16] : 0;
        Bytes payload = record.data;
        if (!keyed) {
            request.body = record.body;
        } else if (record.type != 3 && record.type != 5) {
            if (connection->sessionKey.empty())
                continue;
            // A request without a body travels without a payload.
            auto clear = record.data.empty() ? std::optional<Bytes>(bytesFromString("{}"))
                                             : jvsdk_aes128DecryptWithKeyData(record.data, connection->sessionKey);
            if (!clear) {
                ++m_broken;
                continue;
            }
            std::string_view json(reinterpret_cast<const char*>(clear->data()), clear->size());
            if ((record.type == 7 || record.type == 13) && clear->size() >= kCommandHeaderLength) {
                json.remove_prefix(kCommandHeaderLength);
                request.body = Value::fromJSON(json).value_or(Value());
                request.body.set("s", std::int64_t(JVCoreCrypto::readU32(clear->data() + 7)));
                request.body.set("o", std::int64_t(JVCoreCrypto::readU32(clear->data() + 11)));
            } else {
                request.body = Value::fromJSON(json).value_or(Value());
            }
        }
        Faults faults;
        {
            std::lock_guard lock(m_lock);
            m_requests.push_back(request);
            faults = m_faults;
        }
        if (faults.silent || faults.ignoredTypes.count(request.type))
            continue;
        if (faults.closeOnRequest && request.type != 3 && request.type != 5) {
            closeConnection(connection);
            return;
        }
        respond(connection, request, payload);
        if (connection->fd < 0)
            return;
    }
}

void DeviceSimGateway::respond(const std::shared_ptr<Connection>& connection, const Request& request,
    const Bytes& payload)
{
    Bytes localKey = bytesFromString(m_profile.localKey);
    switch (request.type) {
    case 3: {
        auto nonceA = jvsdk_aes128DecryptWithKeyData(payload, localKey);
        if (!nonceA || nonceA->size() != kNonceLength) {
            closeConnection(connection);
            return;
        }
        connection->nonceA = *nonceA;
        connection->nonceB = JVCoreCrypto::randomBytes(kNonceLength);
        connection->sessionKey.clear();
        bool badProof = false;
        {
            std::lock_guard lock(m_lock);
            badProof = m_faults.badProof;
        }
        auto proof = jvsdk_hmacSHA256DataWithKey(badProof ? connection->nonceB : connection->nonceA,
            m_profile.localKey);
        Bytes clear = connection->nonceB;
        clear.insert(clear.end(), proof->begin(), proof->end());
        auto sealed = jvsdk_aes128EncryptWithKeyData(clear, localKey);
        JVCoreLanModel::Header header { std::uint32_t(request.index), 4, 0, 34, true };
        send(connection, JVCoreLanModel::buildKeyedFrame(header, *sealed, localKey));
        return;
    }
    case 5: {
        auto expected = jvsdk_hmacSHA256DataWithKey(connection->nonceB, m_profile.localKey);
        auto got = jvsdk_aes128DecryptWithKeyData(payload, localKey);
        if (connection->nonceA.empty() || !expected || !got || !JVCoreCrypto::constantTimeEquals(*got, *expected)) {
            closeConnection(connection);
            return;
        }
        Bytes mixed(kNonceLength);
        for (std::size_t i = 0; i < kNonceLength; ++i)
            mixed[i] = std::uint8_t(connection->nonceA[i] ^ connection->nonceB[i]);
        auto key = jvsdk_aes128EncryptWithKeyData(mixed, localKey);
        connection->sessionKey = Bytes(key->begin(), key->begin() + kNonceLength);
        ++m_negotiated;
        return;
    }
    case 7:
    case 13: {
        const Value& body = request.body;
        // Too late: the app has told its user the device did not answer
        // (the device was stopped while the command waited in its socket).
        if (DeviceSimCommandExpiry::hasExpired(body["t"], body["expire"], DeviceSimCommandExpiry::deviceNow())) {
            ++m_expired;
            std::fprintf(stderr, "devicesim: %s dropped a LAN command that came after its expiry\n",
                m_profile.gwId.c_str());
            return;
        }
        if (!acceptsCommand(body)) {
            ++m_refused;
            // Said, so a world's log shows a command the device let go.
            std::fprintf(stderr, "devicesim: %s refused a LAN command (s %lld; the last one taken had s %lld)\n",
                m_profile.gwId.c_str(), static_cast<long long>(body["s"].intValue()),
                static_cast<long long>(m_lastCommandS));
            return;
        }
        const Value& command = body["data"].isDictionary() ? body["data"] : body;
        std::function<NodeReports(const Value&)> nodeHandler;
        {
            std::lock_guard lock(m_lock);
            nodeHandler = m_nodeCommandHandler;
        }
        if (nodeHandler && command.contains("cid")) {
            for (const auto& [nodeId, changed] : nodeHandler(command))
                sendReport(connection, changed, nodeId);
            return;
        }
        Value dps = command["dps"];
        Value changed = applyDps(dps);
        if (changed.isEmpty())
            return;
        sendReport(connection, changed);
        std::function<void(const Value&)> observer;
        {
            std::lock_guard lock(m_lock);
            observer = m_commandObserver;
        }
        if (observer)
            observer(changed);
        return;
    }
    case 17: {
        std::function<void(const Value&)> handler;
        {
            std::lock_guard lock(m_lock);
            handler = m_localSceneHandler;
        }
        const Value& start = request.body["data"].isDictionary() ? request.body["data"] : request.body;
        if (handler && start.contains("sid"))
            handler(start);
        return;
    }
    case 19: {
        // A new local scene, started by the id it is kept under; answered
        // under the request's number once handed on.
        std::function<void(const Value&)> handler;
        {
            std::lock_guard lock(m_lock);
            handler = m_localSceneHandler;
        }
        const Value& start = request.body["data"].isDictionary() ? request.body["data"] : request.body;
        if (!handler || !start.contains("sceneId")) {
            reply(connection, request, 1, Value(), "no scene to start");
            return;
        }
        handler(start);
        reply(connection, request, 0, Value::dict());
        return;
    }
    case 9:
        reply(connection, request, 0, Value::dict());
        return;
    case 10:
    case 16:
        reply(connection, request, 0,
            Value::dict({ { "gwId", m_profile.gwId }, { "devId", m_profile.gwId }, { "active", 2 },
                { "lpv", m_profile.lpv }, { "productKey", m_profile.productKey }, { "dps", dps() } }));
        return;
    case 18:
        reply(connection, request, 0, Value::dict({ { "devId", m_profile.gwId }, { "dps", dps() } }));
        return;
    default:
        reply(connection, request, 1, Value(), "unsupported frame type " + std::to_string(request.type));
        return;
    }
}

void DeviceSimGateway::reply(const std::shared_ptr<Connection>& connection, const Request& request,
    std::int32_t code, const Value& body, const std::string& error)
{
    Bytes content = bytesFromString(code == 0 ? body.toJSON() : error);
    JVCoreLanModel::Header header { std::uint32_t(request.index), std::uint32_t(request.type), code, 0, true };
    Bytes frame;
    if (isNewEncryption()) {
        header.version = 34;
        auto sealed = jvsdk_aes128EncryptWithKeyData(content, connection->sessionKey);
        frame = JVCoreLanModel::buildKeyedFrame(header, sealed.value_or(Bytes()), connection->sessionKey);
    } else {
        header.version = JVCoreLanModel::versionByte(m_profile.lpv);
        frame = JVCoreLanModel::buildLegacyFrame(header, m_profile.gwId, content, m_profile.localKey,
            m_profile.encrypt);
    }
    bool broken = false;
    {
        std::lock_guard lock(m_lock);
        broken = m_faults.brokenReplies;
    }
    if (broken && frame.size() > 8)
        frame[frame.size() - 6] ^= 0xFF;
    send(connection, std::move(frame));
}

void DeviceSimGateway::sendReport(const std::shared_ptr<Connection>& connection, const Value& changed,
    const std::string& nodeId)
{
    double now = Clock::current().wallNow();
    Value data = Value::dict({ { "devId", m_profile.gwId }, { "dps", changed } });
    if (!nodeId.empty())
        data.set("cid", nodeId);
    JVCoreLanModel::Header header { 0, 8, 0, 0, true };
    if (isNewEncryption()) {
        header.version = 34;
        Bytes clear = bytesFromString(versionText(m_profile.lpv));
        clear.insert(clear.end(), 4, 0);
        JVCoreCrypto::appendU32(clear, std::uint32_t(++*m_reportCounter));
        JVCoreCrypto::appendU32(clear, 0);
        JVCoreCrypto::append(clear,
            Value::dict({ { "data", data }, { "protocol", 4 }, { "t", std::int64_t(now) } }).toJSON());
        auto sealed = jvsdk_aes128EncryptWithKeyData(clear, connection->sessionKey);
        send(connection, JVCoreLanModel::buildKeyedFrame(header, sealed.value_or(Bytes()), connection->sessionKey));
        return;
    }
    header.version = JVCoreLanModel::versionByte(m_profile.lpv);
    data.set("t", std::int64_t(now));
    data.set("s", std::int64_t(++*m_reportCounter));
    send(connection, JVCoreLanModel::buildLegacyFrame(header, m_profile.gwId, bytesFromString(data.toJSON()),
        m_profile.localKey, m_profile.encrypt));
}

bool DeviceSimGateway::acceptsCommand(const Value& body)
{
    double version = std::strtod(m_profile.lpv.c_str(), nullptr);
    auto has = [&body](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (!body.contains(key))
                return false;
        return true;
    };
    auto rising = [this](std::int64_t s) {
        if (s <= m_lastCommandS)
            return false;
        m_lastCommandS = s;
        return true;
    };
    if (isNewEncryption())
        return body["protocol"].intValue() == 5 && body["data"]["dps"].isDictionary() && rising(body["s"].intValue());
    // A sub-device command names the sub-device by node id.
    if (body.contains("cid"))
        return body["dps"].isDictionary();
    if (!has({ "devId", "dps" }) || !body["dps"].isDictionary())
        return false;
    if (version >= 3.2)
        return has({ "t", "s", "o", "uid" }) && rising(body["s"].intValue());
    if (version >= 3.1)
        return has({ "t", "uid" });
    return body.contains("uid");
}

Value DeviceSimGateway::applyDps(const Value& dps)
{
    Value changed = Value::dict();
    if (!dps.isDictionary())
        return changed;
    std::lock_guard lock(m_lock);
    const Value expanded = m_profile.expandedCommand(dps);
    for (const auto& [id, value] : expanded.dictionaryValue()) {
        m_profile.dps.set(id, value);
        changed.set(id, value);
    }
    return changed;
}

void DeviceSimGateway::setLocalSceneHandler(std::function<void(const Value& body)> handler)
{
    std::lock_guard lock(m_lock);
    m_localSceneHandler = std::move(handler);
}

void DeviceSimGateway::setCommandObserver(std::function<void(const Value& changed)> observer)
{
    std::lock_guard lock(m_lock);
    m_commandObserver = std::move(observer);
}

void DeviceSimGateway::setNodeCommandHandler(std::function<NodeReports(const Value& body)> handler)
{
    std::lock_guard lock(m_lock);
    m_nodeCommandHandler = std::move(handler);
}
