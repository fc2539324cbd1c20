#pragma once
// JVOTABLEFlow: a firmware upgrade of a device the phone reaches over
// Bluetooth: a single-point device (kind 1), a proprietary mesh node (6) or
// a SIG mesh node (12). For each module (type 1) or MCU (type 9) firmware
// waiting, MCU first, it fetches the file (JVOTAFirmwareDownload: verified
// HTTPS, digest checked), hands it to the transport and, on the mesh roads,
// reports the new version to the cloud. Other firmware types are the cloud
// flow's (needsCloudFlow).
//
//   auto flow = JVOTABLEFlow::make(devId, firmwareList, transport, listener);
//   flow->start();
//   flow->progressReported(devId, 40);   // from the transport's senders
//
// What holds:
// - progress counts only when it names the device being upgraded;
// - a success with firmware still waiting goes on with the next one (the
//   listener hears of firmware of other types, the cloud flow's), and the
//   single-point road logs each success and each next start;
// - a mesh node that has not logged in 30 s (platform clock) after the
//   file was ready ends the upgrade as failed, with the login request
//   withdrawn, so no late login sends anything;
// - every start ends in exactly one of finished() or failed().
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/ota/ble/JVOTABLETransport.h"
#include "features/ota/general/JVOTAHeartBeat.h"
#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"

class JVOTABLEFlowListener {
public:
    virtual ~JVOTABLEFlowListener() = default;
    // Percent 0-100; nullopt: back to the offer (no upgrade runs).
    virtual void progressChanged(std::optional<double> percent) = 0;
    // A firmware's file is being fetched; current() names it.
    virtual void firmwareStarted() { }
    // A single-point device took one firmware of several; the next one
    // starts right after this call.
    virtual void firmwareSent() { }
    // After firmwareSent(): what still waits is none of this flow's types
    // and goes the cloud's way.
    virtual void cloudFirmwareWaits() { }
    // All waiting firmware sent (mesh roads: the one firmware and its version report).
    virtual void finished() = 0;
    // A localisation key of the message, and the error behind it if any.
    virtual void failed(const std::string& messageKey, const std::optional<NSError>& cause) = 0;
    // A checked file is with the device (sending, or waiting for a mesh
    // login): true; the sending ended: false.
    virtual void transferChanged(bool) { }
};

class JVOTABLEFlow : public std::enable_shared_from_this<JVOTABLEFlow> {
public:
    // Fetches the file: url, md5, then exactly one block on the main queue.
    using Fetch = std::function<void(const std::string& url, const std::string& md5,
        std::function<void(const Bytes&)>, std::function<void(const NSError&)>)>;
    // Reports the version the device now runs of a type.
    using ReportVersion = std::function<void(const std::string& version, std::int64_t type, std::function<void()>,
        std::function<void(const NSError&)>)>;

    static constexpr std::int64_t kLoginWait = 30;

    static std::shared_ptr<JVOTABLEFlow> make(const std::string& devId,
        std::vector<JarvoSmartFirmwareUpgradeModel> firmware, std::shared_ptr<JVOTABLETransport> transport,
        std::weak_ptr<JVOTABLEFlowListener> listener);
    // Tests and the screen may replace the file and version roads.
    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    void setReportVersion(ReportVersion report) { m_reportVersion = std::move(report); }

    // Whether the waiting firmware is none of this flow's (types 1 and 9).
    bool needsCloudFlow() const;
    void start();
    bool isUpgrading() const { return m_isUpgrading; }
    const std::vector<JarvoSmartFirmwareUpgradeModel>& firmware() const { return m_firmware; }
    // The screen's newer list; kept out while a file is on its way.
    void setFirmware(std::vector<JarvoSmartFirmwareUpgradeModel> firmware)
    {
        if (!m_isUpgrading)
            m_firmware = std::move(firmware);
    }
    // The firmware being sent, or the last one sent.
    const std::optional<JarvoSmartFirmwareUpgradeModel>& current() const { return m_current; }
    std::uint64_t deviceType() const { return m_deviceType; }

    // From the senders and the mesh managers.
    void progressReported(const std::string& devId, double percent);
    void meshLoggedIn(std::uint32_t address);
    void sigMeshLoggedIn();
    void bluetoothStateChanged(bool poweredOn);

    // The proprietary mesh's address of a node id: the id times 256.
    static std::uint32_t meshAddressOf(const std::string& nodeId);
    ~JVOTABLEFlow();

private:
    const JarvoSmartFirmwareUpgradeModel* nextFirmware() const;
    void send(const JarvoSmartFirmwareUpgradeModel& firmware);
    void fileReady(const Bytes& image);
    void meshSent();
    void succeeded();
    void fail(const std::string& key, const std::optional<NSError>& cause = std::nullopt);
    // A step's callbacks for the attempt under way: they do nothing once
    // the flow is gone or has moved on (another attempt, or out of the
    // upgrade).
    std::function<void()> onThisAttempt(void (JVOTABLEFlow::*step)());
    std::function<void(const NSError&)> failsThisAttempt(std::string key);
    void loginTimedOut();
    bool isMesh() const { return m_deviceType == 6 || m_deviceType == 12; }

    std::string m_devId;
    std::uint64_t m_deviceType { 0 };
    std::string m_uuid, m_productId, m_nodeId;
    bool m_meshOnline { false };
    std::vector<JarvoSmartFirmwareUpgradeModel> m_firmware;
    std::shared_ptr<JVOTABLETransport> m_transport;
    std::weak_ptr<JVOTABLEFlowListener> m_listener;
    Fetch m_fetch;
    ReportVersion m_reportVersion;
    bool m_isUpgrading { false };
    bool m_waitingForLogin { false };
    std::optional<JarvoSmartFirmwareUpgradeModel> m_current;
    Bytes m_image;
    std::shared_ptr<JVOTAHeartBeat> m_countdown;
    // Tells late answers from those of the running attempt.
    std::uint64_t m_attempt { 0 };
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
};
