#include "tools/devicesim/DeviceSimPairingDevice.h"
#include "tools/devicesim/DeviceSimGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/hmac.h>

#include <random>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "tools/devicesim/DeviceSimAPSession.h"
#include "tools/devicesim/DeviceSimErrorDomain.h"
#include "tools/devicesim/DeviceSimEZDecoder.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimSocket.h"

namespace {

// EZ devices of one world share a port: all of them hear the broadcasts.
constexpr DeviceSimSocketOptions kPairingDatagrams { .datagramRoom = 4 << 20, .sharePickedPort = true };

std::string pairingSimHmacHex(const std::string& keyHex, const std::string& text)
{
    auto key = hexDecode(keyHex).value_or(Bytes {});
    unsigned char out[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
        text.size(), out, &length);
    return hexEncode(Bytes(out, out + length));
}

struct PairingSimWork {
    explicit PairingSimWork(std::atomic<int>& count)
        : count(count)
    {
        ++count;
    }
    ~PairingSimWork() { --count; }
    std::atomic<int>& count;
};

bool pairingSimUnread(int fd)
{
    int queued = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0;
}

bool pairingSimWriteAll(int fd, const Bytes& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

DeviceSimPairingDevice::DeviceSimPairingDevice(Options options)
    : m_options(std::move(options))
{
}

DeviceSimPairingDevice::~DeviceSimPairingDevice()
{
    stop();
}

Status DeviceSimPairingDevice::start()
{
    if (m_running.exchange(true))
        return {};
    if (m_options.ez) {
        m_ezFd = deviceSimBindSocket(SOCK_DGRAM, m_options.ezListenAddress, m_options.ezPort, m_ezPort, kPairingDatagrams);
        if (m_ezFd < 0)
            return makeError(kDeviceSimErrorDomain, 30, "cannot listen for EZ datagrams");
        m_ezThread = std::thread([this] { ezLoop(m_ezFd); });
    }
    if (m_options.ap) {
        m_apFd = deviceSimBindSocket(SOCK_STREAM, m_options.listenAddress, m_options.apPort, m_apPort);
        if (m_apFd < 0)
            return makeError(kDeviceSimErrorDomain, 31, "cannot open the hotspot's configuration port");
        m_apThread = std::thread([this] { apLoop(m_apFd); });
    }
    if (m_options.wired) {
        m_wiredFd = deviceSimBindSocket(SOCK_DGRAM, m_options.ezListenAddress, m_options.wiredPort, m_wiredPort, kPairingDatagrams);
        if (m_wiredFd < 0)
            return makeError(kDeviceSimErrorDomain, 32, "cannot listen for token frames");
        m_wiredThread = std::thread([this] { wiredLoop(m_wiredFd); });
    }
    if (m_options.cellular)
        m_attachThread = std::thread([this] { attachLoop(); });
    m_activity = PeerActivity::addProbe(PeerLink::Simulator, [this] { return busy(); });
    return {};
}

bool DeviceSimPairingDevice::busy() const
{
    return m_running
        && (m_working > 0 || m_resetOrdered || pairingSimUnread(m_ezFd) || pairingSimUnread(m_wiredFd));
}

void DeviceSimPairingDevice::takeResetOrder()
{
    if (!m_resetOrdered.exchange(false))
        return;
    std::unique_ptr<DeviceSimMqttDevice> mqtt;
    {
        std::lock_guard guard(m_lock);
        mqtt = std::move(m_mqtt);
        m_devId.clear();
        m_joined.clear();
        m_state = State::Waiting;
        m_failure.clear();
    }
    if (mqtt)
        mqtt->stop();
    ++m_resets;
}

void DeviceSimPairingDevice::stop()
{
    m_stopping = true;
    m_running = false;
    m_activity = {};
    if (m_ezThread.joinable())
        m_ezThread.join();
    if (m_apThread.joinable())
        m_apThread.join();
    if (m_wiredThread.joinable())
        m_wiredThread.join();
    if (m_attachThread.joinable())
        m_attachThread.join();
    for (int* fd : { &m_ezFd, &m_apFd, &m_wiredFd })
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    std::unique_ptr<DeviceSimMqttDevice> mqtt;
    {
        std::lock_guard guard(m_lock);
        mqtt = std::move(m_mqtt);
    }
    if (mqtt)
        mqtt->stop();
}

DeviceSimPairingDevice::State DeviceSimPairingDevice::state() const
{
    std::lock_guard guard(m_lock);
    return m_state;
}

std::string DeviceSimPairingDevice::failure() const
{
    std::lock_guard guard(m_lock);
    return m_failure;
}

std::string DeviceSimPairingDevice::devId() const
{
    std::lock_guard guard(m_lock);
    return m_devId;
}

std::size_t DeviceSimPairingDevice::commandsHeard() const
{
    std::lock_guard guard(m_lock);
    return m_mqtt ? m_mqtt->commands().size() : 0;
}

std::string DeviceSimPairingDevice::joinedSsid() const
{
    std::lock_guard guard(m_lock);
    return m_joined;
}

void DeviceSimPairingDevice::setState(State state, std::string failure)
{
    std::lock_guard guard(m_lock);
    m_state = state;
    m_failure = std::move(failure);
}

void DeviceSimPairingDevice::ezLoop(int fd)
{
    DeviceSimEZDecoder decoder;
    std::mt19937 random(m_options.lossSeed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uint8_t buffer[2048];
    std::size_t resets = m_resets;
    while (m_running) {
        takeResetOrder();
        if (resets != m_resets) {
            // What it heard before the reset is the old pairing's.
            resets = m_resets;
            decoder.reset();
        }
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        PairingSimWork work(m_working);
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0)
            continue;
        ++m_heard;
        if (chance(random) < m_options.ezLoss)
            continue;
        // Only the length: the device cannot read the frames it sees.
        decoder.observeLength(static_cast<std::size_t>(n));
        auto heard = decoder.result();
        if (!heard)
            continue;
        State now = state();
        if (now == State::Activated || now == State::Online || now == State::Activating)
            continue;
        std::string verdict = join(heard->ssid, heard->password);
        if (!verdict.empty()) {
            setState(State::JoinFailed, verdict);
            // It keeps listening: the app may send again.
            decoder.reset();
            continue;
        }
        activate(heard->registerString);
        // A refused activation is tried again only from a new hearing, not
        // from every later datagram of the same one.
        if (state() == State::Refused)
            decoder.reset();
    }
}

void DeviceSimPairingDevice::apLoop(int listenFd)
{
    while (m_running) {
        takeResetOrder();
        pollfd p { listenFd, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        DeviceSimAPSession session;
        std::uint8_t buffer[2048];
        while (m_running && !session.failed() && !session.config()) {
            pollfd c { fd, POLLIN, 0 };
            if (::poll(&c, 1, 20) <= 0)
                continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            Bytes reply = session.receive(Bytes(buffer, buffer + n));
            if (!reply.empty() && !pairingSimWriteAll(fd, reply))
                break;
        }
        if (auto config = session.config()) {
            std::string verdict = join(config->ssid, config->password);
            // Its own state first: whoever hears the answer may look at it.
            if (!verdict.empty())
                setState(State::JoinFailed, verdict);
            (void)pairingSimWriteAll(fd, session.answer(verdict.empty(), verdict));
            ::close(fd);
            if (verdict.empty())
                activate(config->registerString);
            continue;
        }
        ::close(fd);
    }
}

bool DeviceSimPairingDevice::seeQRCode(const std::string& text)
{
    auto json = Value::fromJSON(text);
    if (!json || !json->isDictionary() || !(*json)["s"].isString() || !(*json)["t"].isString())
        return false;
    hear((*json)["s"].stringValue(), (*json)["p"].stringValue(), (*json)["t"].stringValue());
    return true;
}

void DeviceSimPairingDevice::hear(const std::string& ssid, const std::string& password, const std::string& registerString)
{
    std::string verdict = join(ssid, password);
    if (!verdict.empty())
        setState(State::JoinFailed, verdict);
    else
        activate(registerString);
}

void DeviceSimPairingDevice::announce()
{
    // The gateway's id is the cloud's to give: until then it goes by its uuid.
    Value body = Value::dict({ { "gwId", m_options.uuid }, { "ip", m_options.listenAddress }, { "active", 0 },
        { "token", true }, { "productKey", m_options.productId }, { "version", "3.3" } });
    (void)DeviceSimGateway::sendDatagram(m_options.announceHost, m_options.announcePort, 19, body, true);
}

void DeviceSimPairingDevice::wiredLoop(int fd)
{
    std::uint8_t buffer[2048];
    // Polls of 20 ms: an announcement every 50 of them.
    unsigned polls = 0;
    while (m_running) {
        takeResetOrder();
        if (m_options.announcePort && polls++ % 50 == 0 && state() == State::Waiting)
            announce();
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        PairingSimWork work(m_working);
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 5 || buffer[0] != 'K' || buffer[1] != 'V' || buffer[2] != 0x20)
            continue;
        std::size_t length = (static_cast<std::size_t>(buffer[3]) << 8) | buffer[4];
        if (length != static_cast<std::size_t>(n) - 5)
            continue;
        auto body = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(buffer + 5), length));
        if (!body || !body->isDictionary())
            continue;
        std::string product = (*body)["productId"].stringValue();
        if (!product.empty() && product != m_options.productId)
            continue;
        // A refusal stands: the gateway does not ask the cloud every second.
        State now = state();
        if (now != State::Waiting)
            continue;
        activate((*body)["token"].stringValue());
    }
}

std::string DeviceSimPairingDevice::join(const std::string& ssid, const std::string& password)
{
    for (const auto& network : m_options.world) {
        if (network.ssid != ssid)
            continue;
        if (network.band != "2.4")
            return "5 GHz";
        if (network.password != password)
            return "wrong password";
        std::lock_guard guard(m_lock);
        m_joined = ssid;
        return {};
    }
    return "no such network";
}

void DeviceSimPairingDevice::activate(const std::string& registerString)
{
    PairingSimWork work(m_working);
    if (registerString.size() != 14) {
        setState(State::Refused, "bad register string");
        return;
    }
    setState(State::Activating);
    std::string token = registerString.substr(2, 8);
    std::string secret = registerString.substr(10, 4);
    auto t = static_cast<std::int64_t>(Clock::current().wallNow()) + m_clockOffset;
    std::string signedText = "secret=" + secret + "&t=" + std::to_string(t) + "&token=" + token + "&uuid=" + m_options.uuid;
    Value body = Value::dict({ { "uuid", m_options.uuid }, { "token", token }, { "secret", secret }, { "t", t },
        { "sign", pairingSimHmacHex(m_options.factoryKey, signedText) } });

    httplib::SSLClient client(m_options.cloudHost, m_options.cloudPort);
    client.set_hostname_addr_map({ { m_options.cloudHost, m_options.cloudAddress } });
    client.set_ca_cert_path(m_options.caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto response = client.Post("/device/activate", body.toJSON(), "application/json");
    if (!response) {
        setState(State::Refused, "cloud unreachable");
        return;
    }
    auto answer = Value::fromJSON(response->body).value_or(Value());
    if (!answer["success"].boolValue()) {
        setState(State::Refused, answer["errorCode"].stringValue());
        return;
    }
    goOnline(answer["result"], t);
}

void DeviceSimPairingDevice::goOnline(const Value& result, std::int64_t t)
{
    {
        std::lock_guard guard(m_lock);
        m_devId = result["devId"].stringValue();
        m_state = State::Activated;
    }
    if (m_options.brokerAddress.empty() || !result["mqttUser"].isString())
        return;
    DeviceSimProfile profile;
    profile.gwId = result["devId"].stringValue();
    profile.localKey = result["localKey"].stringValue();
    profile.productKey = m_options.productId;
    DeviceSimMqttDevice::Options mqttOptions;
    mqttOptions.host = m_options.brokerAddress;
    mqttOptions.port = m_options.brokerPort;
    mqttOptions.caFile = m_options.brokerCaFile;
    mqttOptions.userName = result["mqttUser"].stringValue();
    mqttOptions.password = result["mqttPassword"].stringValue();
    auto mqtt = std::make_unique<DeviceSimMqttDevice>(profile, mqttOptions);
    mqtt->setProtocolHandler(kResetOrderProtocol, [this](const Value&) -> std::optional<Value> {
        m_resetOrdered = true;
        return std::nullopt;
    });
    if (!mqtt->start())
        return;
    for (int i = 0; i < 1000 && !m_stopping && !mqtt->isReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (mqtt->isReady()) {
        JVCoreMQModel::Envelope envelope;
        envelope.kind = JVCoreMQModel::Kind::Envelope;
        envelope.direction = JVCoreMQModel::Direction::ToApp;
        envelope.meta = Value::dict({ { "devId", profile.gwId }, { "protocol", 1 }, { "pv", "2.2" }, { "t", t } });
        envelope.body = Value::dict({ { "online", true } });
        if (mqtt->publishEnvelope("smart/mb/in/" + profile.gwId, envelope, profile.localKey))
            setState(State::Online);
    }
    std::lock_guard guard(m_lock);
    m_mqtt = std::move(mqtt);
}

void DeviceSimPairingDevice::attachLoop()
{
    httplib::SSLClient client(m_options.cloudHost, m_options.cloudPort);
    client.set_hostname_addr_map({ { m_options.cloudHost, m_options.cloudAddress } });
    client.set_ca_cert_path(m_options.caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    while (m_running) {
        ++m_attachAttempts;
        auto t = static_cast<std::int64_t>(Clock::current().wallNow());
        std::string signedText = "t=" + std::to_string(t) + "&uuid=" + m_options.uuid;
        Value body = Value::dict({ { "uuid", m_options.uuid }, { "t", t },
            { "sign", pairingSimHmacHex(m_options.factoryKey, signedText) } });
        auto response = client.Post("/device/attach", body.toJSON(), "application/json");
        auto answer = response ? Value::fromJSON(response->body).value_or(Value()) : Value();
        if (answer["success"].boolValue()) {
            setState(State::Activating);
            goOnline(answer["result"], t);
            return;
        }
        // Not bound yet, or the cloud out of reach: the radio asks again.
        std::string code = answer["errorCode"].stringValue();
        if (response && code != "DEVICE_NOT_BOUND") {
            setState(State::Refused, code);
            return;
        }
        auto until = std::chrono::steady_clock::now()
            + std::chrono::milliseconds(static_cast<int>(m_options.attachInterval * 1000));
        while (m_running && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
