/*
 * Polls the commands an MQTT device has received and, while the latest accepted order asks for
 * help, hands the network and token to waiting devices nearby. watch() does this on its own thread
 * between start() and stop(); m_lock guards the device list and token it shares with callers.
 */
#include "tools/devicesim/DeviceSimAssistingDevice.h"

#include <chrono>

namespace {

constexpr std::int64_t kHelperProtocol = 31;
constexpr std::int64_t kRouterProtocol = 32;

} // namespace

DeviceSimAssistingDevice::DeviceSimAssistingDevice(DeviceSimProfile profile, DeviceSimMqttDevice::Options options,
    Network network, Role role)
    : m_mqtt(std::move(profile), std::move(options))
    , m_network(std::move(network))
    , m_role(role)
{
}

DeviceSimAssistingDevice::~DeviceSimAssistingDevice()
{
    stop();
}

void DeviceSimAssistingDevice::addNearby(DeviceSimPairingDevice* device)
{
    std::lock_guard guard(m_lock);
    m_nearby.push_back(device);
}

Status DeviceSimAssistingDevice::start()
{
    if (m_running.exchange(true))
        return {};
    JV_TRY_STATUS(m_mqtt.start());
    m_thread = std::thread([this] { watch(); });
    return {};
}

void DeviceSimAssistingDevice::stop()
{
    // The watcher is joined before the MQTT side stops because it reads m_mqtt on each pass. The
    // joinable check lets the destructor repeat an earlier stop().
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    m_mqtt.stop();
}

void DeviceSimAssistingDevice::watch()
{
    // Index of the first command not yet looked at; it relies on the list only growing at its end.
    std::size_t seen = 0;
    std::int64_t protocol = m_role == Role::Router ? kRouterProtocol : kHelperProtocol;
    while (m_running) {
        auto commands = m_mqtt.commands();
        for (; seen < commands.size(); ++seen) {
            if (commands[seen].protocol != protocol)
                continue;
            const Value& body = commands[seen].body;
            bool help = body["duration"].intValue() > 0;
            // A router admits devices one way only; an order it cannot follow changes nothing.
            if (help && m_role == Role::Router && body["type"].intValue() != 0)
                continue;
            m_helping = help;
            std::lock_guard guard(m_lock);
            m_token = help ? body["token"].stringValue() : std::string();
        }
        if (m_helping) {
            std::vector<DeviceSimPairingDevice*> nearby;
            std::string token;
            {
                // Both are copied so that hear() runs without the lock and addNearby() need not
                // wait for it.
                std::lock_guard guard(m_lock);
                nearby = m_nearby;
                token = m_token;
            }
            for (auto* device : nearby) {
                // m_nearby is never pruned; the state check is what keeps a device that has moved
                // on from being handed the network on every pass.
                if (!m_helping || device->state() != DeviceSimPairingDevice::State::Waiting)
                    continue;
                ++m_helped;
                device->hear(m_network.ssid, m_network.password, token);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
