#pragma once
// DeviceSimPairingDevice: a device fresh from the factory waiting to be
// paired (docs/protocols.md 30). It listens for EZ datagrams (only their
// lengths count) and, in AP mode, opens its hotspot's configuration port;
// from what it hears it joins a Wi-Fi network of its world, but only with
// the network's password and on 2.4 GHz, then activates itself with the
// cloud by a request signed with its factory key, and goes online on MQTT
// with the login the cloud gave it. As a wired gateway it has no Wi-Fi and
// takes the token from a frame broadcast on the LAN, and may announce on
// the LAN that it waits for one. As a cellular device (NB-IoT, GPRS) it
// has no Wi-Fi either: it asks the cloud, signed with its factory key,
// whether a user bound the code on its label, and once one did goes
// online with the login the answer holds (docs/protocols.md 30.11).
// Told by the cloud that it was reset (a found device nobody added, or a
// device removed), it leaves MQTT, forgets its id and network and waits
// to be paired again, listening as it did from the factory (30.15).
//
//   DeviceSimPairingDevice device({.uuid = "uuid0001", .factoryKey = key,
//       .world = {{"Home", "secret-pw", "2.4"}}, .cloudPort = cloud.port(), .caFile = ca});
//   device.start();      // then the app's EZ run or AP exchange
//   ... wait for device.state() == DeviceSimPairingDevice::State::Activated
//
// Thread-safety: every call is safe from any thread; the device's own
// threads listen, join and activate.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/Value.h"

class DeviceSimMqttDevice;

class DeviceSimPairingDevice {
public:
    struct WorldNetwork {
        std::string ssid;
        std::string password;
        // "2.4" or "5".
        std::string band { "2.4" };
    };

    struct Options {
        std::string uuid;
        std::string productId;
        // Hex, as the factory record gives it.
        std::string factoryKey;
        std::vector<WorldNetwork> world;
        std::string cloudHost { "api.kalvor.test" };
        std::string cloudAddress { "127.0.0.1" };
        int cloudPort { 443 };
        std::string caFile;
        // EZ listens on every address, so it hears broadcasts; the
        // hotspot's port only on this one.
        std::string ezListenAddress { "0.0.0.0" };
        std::string listenAddress { "127.0.0.1" };
        bool ez { true };
        // 0 picks a free port.
        std::uint16_t ezPort { 0 };
        bool ap { false };
        std::uint16_t apPort { 0 };
        // A wired gateway: no Wi-Fi; it takes a token frame from the LAN.
        bool wired { false };
        std::uint16_t wiredPort { 0 };
        // Set: a wired gateway announces once a second, to this address
        // and the app's LAN port, that it waits for pairing (until it is
        // activated), as an unactivated gateway does on its LAN.
        std::string announceHost;
        std::uint16_t announcePort { 0 };
        // A cellular device: no Wi-Fi; it asks the cloud every
        // attachInterval seconds (real time) until its code is bound.
        bool cellular { false };
        double attachInterval { 0.1 };
        // Share of EZ datagrams the device does not hear, 0 to 1.
        double ezLoss { 0 };
        unsigned lossSeed { 1 };
        // Set: the device connects there once activated.
        std::string brokerAddress;
        int brokerPort { 0 };
        std::string brokerCaFile;
    };

    enum class State { Waiting, JoinFailed, Activating, Refused, Activated, Online };

    // The cloud's order on "smart/mb/out/<devId>" to go back to pairing mode.
    static constexpr std::int64_t kResetOrderProtocol = 11;

    explicit DeviceSimPairingDevice(Options options);
    ~DeviceSimPairingDevice();
    DeviceSimPairingDevice(const DeviceSimPairingDevice&) = delete;
    DeviceSimPairingDevice& operator=(const DeviceSimPairingDevice&) = delete;

    Status start();
    void stop();

    // What the device does once it heard a configuration by any road:
    // joins, then activates; on the calling thread.
    void hear(const std::string& ssid, const std::string& password, const std::string& registerString);

    // A camera device reading the QR code the phone shows: the decoded
    // text (the JSON object {"s", "p", "t"}); false when it is no
    // configuration. Then as hear().
    bool seeQRCode(const std::string& text);
    // Seconds added to the device's own time when it signs: a device in
    // another process than a test's moved cloud clock signs with its time.
    void setClockOffset(std::int64_t seconds) { m_clockOffset = seconds; }

    std::uint16_t ezPort() const { return m_ezPort; }
    std::uint16_t apPort() const { return m_apPort; }
    std::uint16_t wiredPort() const { return m_wiredPort; }
    State state() const;
    // Why joining or activating failed: "wrong password", "5 GHz", "no
    // such network" or the cloud's error code.
    std::string failure() const;
    std::string devId() const;
    std::string joinedSsid() const;
    // Commands (protocol 5) heard on its topic once online.
    std::size_t commandsHeard() const;
    std::size_t datagramsHeard() const { return m_heard; }
    // How often a cellular device has asked the cloud so far.
    std::size_t attachAttempts() const { return m_attachAttempts; }
    // How often a reset order sent it back to pairing mode.
    std::size_t resets() const { return m_resets; }

private:
    void ezLoop(int fd);
    void apLoop(int fd);
    void wiredLoop(int fd);
    void announce();
    // The verdict on joining, "" when joined.
    std::string join(const std::string& ssid, const std::string& password);
    void activate(const std::string& registerString);
    void attachLoop();
    // The cloud's answer to an activation: its id, then online on MQTT.
    void goOnline(const Value& result, std::int64_t t);
    void setState(State state, std::string failure = {});
    // Carries out a reset order the MQTT thread took, on a listening
    // thread (the MQTT session cannot end from its own thread).
    void takeResetOrder();
    bool busy() const;

    Options m_options;
    std::atomic<bool> m_running { false };
    // Set by stop(): a device heard without start() still waits for MQTT.
    std::atomic<bool> m_stopping { false };
    std::atomic<std::size_t> m_heard { 0 };
    std::atomic<std::size_t> m_attachAttempts { 0 };
    std::atomic<bool> m_resetOrdered { false };
    std::atomic<std::size_t> m_resets { 0 };
    std::atomic<std::int64_t> m_clockOffset { 0 };
    std::uint16_t m_ezPort { 0 };
    std::uint16_t m_apPort { 0 };
    std::uint16_t m_wiredPort { 0 };
    int m_ezFd { -1 };
    int m_apFd { -1 };
    int m_wiredFd { -1 };
    std::thread m_wiredThread;
    std::thread m_attachThread;
    std::thread m_ezThread;
    std::thread m_apThread;
    mutable std::mutex m_lock;
    State m_state { State::Waiting };
    std::string m_failure;
    std::string m_devId;
    std::string m_joined;
    std::unique_ptr<DeviceSimMqttDevice> m_mqtt;
    // Joining, activating, going online: real-time work a test's clock
    // waits for.
    std::atomic<int> m_working { 0 };
    // Busy while a datagram waits unread or work is under way.
    PeerActivity::ProbeToken m_activity;
};
