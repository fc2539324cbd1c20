/*
 * Plays a gateway that lets waiting sub-devices join on command. A thread of its own polls the
 * commands the MQTT side has received, and a join order opens or closes the gateway. While it is
 * open, each round empties the waiting list, activates each entry with the cloud over HTTPS, files
 * the outcome as joined or refused, and publishes the news of each success over MQTT. One mutex
 * guards the three lists, while the running and accepting flags are atomic.
 */
#include "tools/devicesim/DeviceSimZigbeeGateway.h"

#include <httplib.h>
#include <openssl/hmac.h>

#include <chrono>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"

namespace {

constexpr std::int64_t kZigbeePermitJoin = 30;
constexpr std::int64_t kSubDeviceChange = 33;

// HMAC-SHA256 of the text keyed with the local key; the 32-byte digest becomes 64 hex characters.
std::string zigbeeSimSign(const std::string& localKey, const std::string& text)
{
    unsigned char out[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), localKey.data(), static_cast<int>(localKey.size()),
        reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, &length);
    return hexEncode(Bytes(out, out + length));
}

} // namespace

DeviceSimZigbeeGateway::DeviceSimZigbeeGateway(DeviceSimProfile profile, DeviceSimMqttDevice::Options options, Cloud cloud)
    : m_mqtt(std::move(profile), std::move(options))
    , m_cloud(std::move(cloud))
{
}

DeviceSimZigbeeGateway::~DeviceSimZigbeeGateway()
{
    stop();
}

void DeviceSimZigbeeGateway::addWaiting(const std::string& uuid, const std::string& nodeId)
{
    std::lock_guard guard(m_lock);
    m_waiting.emplace_back(uuid, nodeId);
}

Status DeviceSimZigbeeGateway::start()
{
    if (m_running.exchange(true))
        return {};
    JV_TRY_STATUS(m_mqtt.start());
    m_thread = std::thread([this] { watch(); });
    return {};
}

void DeviceSimZigbeeGateway::stop()
{
    // The flag falls first so that watch() leaves its loop. The join then waits out a round in
    // progress, requests included, and MQTT stops last because that round may still publish
    // through it.
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    m_mqtt.stop();
}

std::vector<std::string> DeviceSimZigbeeGateway::joined() const
{
    std::lock_guard guard(m_lock);
    return m_joined;
}

std::vector<std::string> DeviceSimZigbeeGateway::refusals() const
{
    std::lock_guard guard(m_lock);
    return m_refusals;
}

void DeviceSimZigbeeGateway::watch()
{
    // Counts the commands already handled, so each is applied once; this relies on commands()
    // keeping earlier entries in place.
    std::size_t seen = 0;
    while (m_running) {
        auto commands = m_mqtt.commands();
        for (; seen < commands.size(); ++seen) {
            const auto& command = commands[seen];
            if (command.protocol != kZigbeePermitJoin)
                continue;
            // The last order of a batch wins: 60 followed by 0 in one poll leaves the gateway
            // closed and nobody joins. No timer counts the duration down.
            m_accepting = command.body["duration"].intValue() > 0;
        }
        if (m_accepting)
            joinWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void DeviceSimZigbeeGateway::joinWaiting()
{
    std::vector<std::pair<std::string, std::string>> waiting;
    {
        std::lock_guard guard(m_lock);
        // Taking the whole list at once keeps the lock free during the slow requests. Each entry
        // gets one attempt, as a refused one is not put back.
        waiting.swap(m_waiting);
    }
    const DeviceSimProfile& profile = m_mqtt.profile();
    for (const auto& [uuid, nodeId] : waiting) {
        auto t = static_cast<std::int64_t>(Clock::current().wallNow());
        // The signed text must carry the same values as the body, "t" included, e.g.
        // "cid=1a&gwId=bf01&t=100&uuid=zsub0001".
        std::string text = "cid=" + nodeId + "&gwId=" + profile.gwId + "&t=" + std::to_string(t) + "&uuid=" + uuid;
        Value body = Value::dict({ { "gwId", profile.gwId }, { "uuid", uuid }, { "cid", nodeId }, { "t", t },
            { "sign", zigbeeSimSign(profile.localKey, text) } });
        httplib::SSLClient client(m_cloud.host, m_cloud.port);
        // Connects to the configured address while the certificate is still checked against the
        // host name.
        client.set_hostname_addr_map({ { m_cloud.host, m_cloud.address } });
        client.set_ca_cert_path(m_cloud.caFile.c_str());
        client.enable_server_certificate_verification(true);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        auto response = client.Post("/device/activate-sub", body.toJSON(), "application/json");
        auto answer = response ? Value::fromJSON(response->body).value_or(Value()) : Value();
        // An empty devId marks failure from here on, so a success without an id also counts as a
        // refusal.
        std::string devId = answer["success"].boolValue() ? answer["result"]["devId"].stringValue() : std::string();
        {
            // Kept before the home is told, so whoever hears the news finds
            // the node among the joined ones.
            std::lock_guard guard(m_lock);
            if (!devId.empty())
                m_joined.push_back(devId);
            else
                m_refusals.push_back(response ? answer["errorCode"].stringValue() : "cloud unreachable");
        }
        // The home hears of its new sub-device from the gateway, as from a real one.
        if (!devId.empty())
            (void)announceSubDevice(devId);
    }
}

Result<Bytes> DeviceSimZigbeeGateway::announceSubDevice(const std::string& devId)
{
    const DeviceSimProfile& profile = m_mqtt.profile();
    char pv[16];
    // One decimal is always written: 3 becomes "3.0".
    std::snprintf(pv, sizeof pv, "%.1f", profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", profile.gwId }, { "protocol", kSubDeviceChange }, { "pv", pv },
        { "t", static_cast<std::int64_t>(Clock::current().wallNow()) }, { "type", "add" } });
    envelope.body = Value::dict({ { "devId", devId } });
    return m_mqtt.publishEnvelope("smart/mb/in/" + profile.gwId, envelope, profile.localKey);
}
