#pragma once
// CamSimServer: camsim's one loop thread. It owns every socket: each
// camera's UDP socket and TCP listener (with the link's u16be framing), the
// rendezvous socket that answers lookups by camera id (type 2), and the
// control socket, where JSON lines set faults and read reports
// (docs/protocols.md 63.10). Cameras of type 4 also join the broker as MQTT
// devices and answer offers of protocol 302.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/camsim/CamSimCamera.h"
#include "tools/camsim/CamSimQRCameras.h"
#include "tools/camsim/CamSimUploads.h"
#include "tools/camsim/CamSimWifiSwitch.h"
#include "tools/camsim/CamSimDoorbell.h"
#include "tools/camsim/CamSimWake.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

class CamSimServer {
public:
    struct Options {
        std::string bindHost { "127.0.0.1" };
        std::uint16_t controlPort { 0 };
        std::uint16_t rendezvousPort { 0 };
        // Lookups must carry this text as "key" (empty: any).
        std::string rendezvousKey;
        bool useMqtt { false };
        DeviceSimMqttDevice::Options mqtt;
        // Where events go as the device uploads them (none without a url).
        CamSimUploads::Options uploads;
        // Factory-fresh cameras that pair by a QR code (CamSimQRCameras),
        // and the screen file they watch.
        Value qrCameras;
        std::string screenFile;
        // camsim's clock in ms since 1970 (the system's unless set).
        std::function<std::int64_t()> clock;
    };
    // A camera keeps this many TCP connections at most: a new one takes the
    // place of the oldest without a proven session (one whose client passed
    // its Proof), or is refused when every one has a proven session. A
    // connection without one closes kIdleMs after it opened or last had one.
    static constexpr std::size_t kMaxConnectionsPerCamera = 16;
    static constexpr std::int64_t kIdleMs = 10000;

    CamSimServer(std::vector<CamSimProfile> cameras, Options options);
    ~CamSimServer();

    // Binds everything; the line camsim prints, or an error.
    Result<Value> start();
    // Runs until stop() (from any thread or a signal handler).
    void run();
    void stop();

private:
    struct Connection {
        int fd { -1 };
        int camera { -1 }; // -1: a control connection
        Bytes buffer;
        // The last time a session ran over it (or it was opened).
        std::int64_t sessionSeenMs { 0 };
        // The peer's address (network order): its sessions' source.
        std::uint32_t host { 0 };
        CamSimEndpoint endpoint() const { return CamSimEndpoint { fd, host, 0 }; }
    };
    void pollOnce(int timeoutMs);
    void readUdp(int fd, int camera);
    void readRendezvous();
    void accept(int listenFd, int camera);
    void readConnection(int fd);
    void closeConnection(int fd);
    // Closes the camera connections that have gone kIdleMs without a session.
    void closeIdleConnections(std::int64_t nowMs);
    void handleControlLine(int fd, const std::string& line);
    void report(const std::string& camera, Value report);
    void writeAll(int fd, const Bytes& bytes);
    void sendTo(const CamSimEndpoint& to, int udpFd, const Bytes& bytes);
    std::int64_t nowMs() const;
    // After the camera stored a memory point: its snapshot to the cloud.
    void uploadMemoryPoint(CamSimCamera& camera, const Value& kept);
    // Sends the camera's last 801 answer again, as a late copy would come.
    Value replayWifiAnswer(const std::string& camera);

    Options m_options;
    std::vector<std::unique_ptr<CamSimCamera>> m_cameras;
    std::vector<int> m_udpFds;
    std::vector<int> m_tcpListeners;
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> m_mqtt;
    // Cameras with a "wifi" profile: devId -> its switch and its MQTT device.
    std::map<std::string, std::pair<std::unique_ptr<CamSimWifiSwitch>, DeviceSimMqttDevice*>> m_wifi;
    // The doorbells among the MQTT cameras, by device id.
    std::map<std::string, std::unique_ptr<CamSimDoorbell>> m_doorbells;
    // The cameras that sleep until woken, by device id.
    std::map<std::string, std::unique_ptr<CamSimWake>> m_sleepers;
    // Points a camera takes but never reports back ({"ignorePoints"}), by
    // device id; read on the MQTT library's thread.
    std::mutex m_ignoredLock;
    std::map<std::string, std::vector<std::string>> m_ignoredPoints;
    int m_controlListener { -1 };
    int m_rendezvousFd { -1 };
    int m_wake[2] { -1, -1 };
    std::map<int, Connection> m_connections;
    std::unique_ptr<CamSimUploads> m_uploads;
    std::unique_ptr<CamSimQRCameras> m_qr;
    std::atomic<bool> m_stop { false };
};
