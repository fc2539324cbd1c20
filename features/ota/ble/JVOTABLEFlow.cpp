#include "features/ota/ble/JVOTABLEFlow.h"

#include <algorithm>
#include <cstdlib>

#include "features/ota/download/JVOTAFirmwareDownload.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {
constexpr const char* kLogModule = "JarvoSmartHomeKit";
}

std::shared_ptr<JVOTABLEFlow> JVOTABLEFlow::make(const std::string& devId,
    std::vector<JarvoSmartFirmwareUpgradeModel> firmware, std::shared_ptr<JVOTABLETransport> transport,
    std::weak_ptr<JVOTABLEFlowListener> listener)
{
    auto flow = std::make_shared<JVOTABLEFlow>();
    flow->m_devId = devId;
    flow->m_firmware = std::move(firmware);
    flow->m_transport = transport ? std::move(transport) : unavailableTransport();
    flow->m_listener = std::move(listener);
    if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
        if (auto record = device->deviceModel()) {
            flow->m_deviceType = record->deviceType();
            flow->m_uuid = record->uuid();
            flow->m_productId = record->productId();
            flow->m_nodeId = record->nodeId();
            flow->m_meshOnline = record->isMeshBleOnline();
        }
    // The mesh managers say when the phone's Bluetooth goes off or on.
    std::weak_ptr<JVOTABLEFlow> weak = flow;
    NSNotificationCenter::defaultCenter().addObserver(flow->m_observer, "kNotificationUpdateBluetoothState",
        [weak](const NSNotification& n) {
            if (auto self = weak.lock())
                self->bluetoothStateChanged(jvsdk_toBool(JVNotificationPayload::valueOf(n)));
        });
    flow->m_fetch = [](const std::string& url, const std::string& md5, std::function<void(const Bytes&)> done,
                        std::function<void(const NSError&)> failed) {
        JVOTAFirmwareDownload::fetch(url, md5, std::move(done), std::move(failed));
    };
    flow->m_reportVersion = [devId](const std::string& version, std::int64_t type, std::function<void()> done,
                                std::function<void(const NSError&)> failed) {
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
            device->updateDeviceVersion(version, type, std::move(done), std::move(failed));
        else if (failed)
            failed(NSError("JVOTABLEFlow", 1, "the device is no longer in the home cache"));
    };
    return flow;
}

JVOTABLEFlow::~JVOTABLEFlow() { NSNotificationCenter::defaultCenter().removeObserver(m_observer.get()); }

std::uint32_t JVOTABLEFlow::meshAddressOf(const std::string& nodeId)
{
    return std::uint32_t(std::strtoul(nodeId.c_str(), nullptr, 10)) << 8;
}

bool JVOTABLEFlow::needsCloudFlow() const
{
    for (const auto& f : m_firmware)
        if ((f.type == 1 || f.type == 9) && f.upgradeStatus == 1)
            return false;
    return true;
}

// MCU firmware before module firmware, as the devices install them.
const JarvoSmartFirmwareUpgradeModel* JVOTABLEFlow::nextFirmware() const
{
    for (std::int64_t type : { 9, 1 })
        for (const auto& f : m_firmware)
            if (f.type == type && f.upgradeStatus == 1)
                return &f;
    return nullptr;
}

void JVOTABLEFlow::start()
{
    if (m_isUpgrading)
        return;
    const JarvoSmartFirmwareUpgradeModel* next = nextFirmware();
    if (!next)
        return fail("bluetooth_firmware_upgradefailure");
    if (!m_transport->isPoweredOn())
        return fail("bluemesh_please_open_bluetooth");
    if (m_deviceType == 6 && !(m_transport->meshIsLogin() && m_meshOnline))
        return fail("bluemesh_device_disconnect_tip");
    if (m_deviceType == 12 && !(m_transport->sigMeshIsLogin() && m_meshOnline))
        return fail("bluemesh_device_disconnect_tip");
    send(*next);
}

void JVOTABLEFlow::send(const JarvoSmartFirmwareUpgradeModel& firmware)
{
    m_isUpgrading = true;
    m_current = firmware;
    std::uint64_t attempt = ++m_attempt;
    std::weak_ptr<JVOTABLEFlow> weak = weak_from_this();
    if (auto listener = m_listener.lock())
        listener->firmwareStarted();
    m_fetch(firmware.url, firmware.md5,
        [weak, attempt](const Bytes& image) {
            auto self = weak.lock();
            if (self && self->m_attempt == attempt && self->m_isUpgrading)
                self->fileReady(image);
        },
        failsThisAttempt("bluetooth_firmware_downloadfailure"));
}

void JVOTABLEFlow::fileReady(const Bytes& image)
{
    auto listener = m_listener.lock();
    if (listener) {
        listener->transferChanged(true);
        listener->progressChanged(0.0);
    }
    if (!isMesh()) {
        m_transport->sendOTAPack(m_uuid, m_productId, image, m_current->type == 9 ? 1u : 0u, m_current->version,
            onThisAttempt(&JVOTABLEFlow::succeeded), failsThisAttempt("bluetooth_firmware_upgradefailure"));
        return;
    }
    // A mesh node first logs in; it has kLoginWait seconds.
    m_image = image;
    m_waitingForLogin = true;
    if (m_deviceType == 6)
        m_transport->startMeshScan(meshAddressOf(m_nodeId));
    else
        m_transport->prepareSigMeshOTA(m_nodeId);
    std::uint64_t attempt = m_attempt;
    std::weak_ptr<JVOTABLEFlow> weak = weak_from_this();
    m_countdown = JVOTAHeartBeat::make(kLoginWait, [weak, attempt] {
        auto self = weak.lock();
        if (self && self->m_attempt == attempt && self->m_waitingForLogin)
            self->loginTimedOut();
    });
    m_countdown->start();
}

void JVOTABLEFlow::meshLoggedIn(std::uint32_t address)
{
    if (!m_waitingForLogin || m_deviceType != 6 || address != meshAddressOf(m_nodeId))
        return;
    m_waitingForLogin = false;
    if (m_countdown)
        m_countdown->stop();
    m_transport->sendMeshOTAPack(address, m_current->version, m_image, onThisAttempt(&JVOTABLEFlow::meshSent),
        failsThisAttempt("bluetooth_firmware_upgradefailure"));
}

void JVOTABLEFlow::sigMeshLoggedIn()
{
    if (!m_waitingForLogin || m_deviceType != 12)
        return;
    m_waitingForLogin = false;
    if (m_countdown)
        m_countdown->stop();
    m_transport->sendSigMeshOTAPack(m_image, m_current->version, onThisAttempt(&JVOTABLEFlow::meshSent),
        failsThisAttempt("bluetooth_firmware_upgradefailure"));
}

void JVOTABLEFlow::meshSent()
{
    m_reportVersion(m_current->version, m_current->type, onThisAttempt(&JVOTABLEFlow::succeeded),
        failsThisAttempt("bluetooth_firmware_upgradefailure"));
}

std::function<void()> JVOTABLEFlow::onThisAttempt(void (JVOTABLEFlow::*step)())
{
    std::weak_ptr<JVOTABLEFlow> weak = weak_from_this();
    return [weak, attempt = m_attempt, step] {
        auto self = weak.lock();
        if (self && self->m_attempt == attempt && self->m_isUpgrading)
            ((*self).*step)();
    };
}

std::function<void(const NSError&)> JVOTABLEFlow::failsThisAttempt(std::string key)
{
    std::weak_ptr<JVOTABLEFlow> weak = weak_from_this();
    return [weak, attempt = m_attempt, key = std::move(key)](const NSError& error) {
        auto self = weak.lock();
        if (self && self->m_attempt == attempt && self->m_isUpgrading)
            self->fail(key, error);
    };
}

void JVOTABLEFlow::progressReported(const std::string& devId, double percent)
{
    if (!m_isUpgrading || m_waitingForLogin || devId != m_devId)
        return;
    if (auto listener = m_listener.lock())
        listener->progressChanged(percent);
}

void JVOTABLEFlow::bluetoothStateChanged(bool poweredOn)
{
    if (!poweredOn && m_isUpgrading && isMesh())
        fail("bluetooth_firmware_upgradefailure");
}

void JVOTABLEFlow::succeeded()
{
    for (auto& f : m_firmware)
        if (m_current && f.type == m_current->type && f.upgradeStatus == 1) {
            f.upgradeStatus = 0;
            break;
        }
    m_isUpgrading = false;
    m_image.clear();
    auto listener = m_listener.lock();
    if (listener) {
        listener->transferChanged(false);
        listener->progressChanged(100.0);
    }
    // A mesh node's upgrade is one firmware.
    if (isMesh()) {
        if (listener)
            listener->finished();
        return;
    }
    // Single-point devices go on with what still waits.
    std::optional<JarvoSmartFirmwareUpgradeModel> next;
    if (const JarvoSmartFirmwareUpgradeModel* waiting = nextFirmware())
        next = *waiting;
    const bool othersWait = !next
        && std::any_of(m_firmware.begin(), m_firmware.end(), [](const auto& f) { return f.upgradeStatus != 0; });
    auto keep = shared_from_this();
    if (listener) {
        if (next || othersWait)
            listener->firmwareSent();
        else
            listener->finished();
    }
    JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "ota success ");
    if (!next && !othersWait)
        return;
    JVSDKLog(1, kLogModule, __FILE__, __func__, __LINE__, "ota start next ");
    if (next)
        return send(*next);
    if (listener)
        listener->cloudFirmwareWaits();
}

void JVOTABLEFlow::loginTimedOut()
{
    fail("bluetooth_firmware_upgradefailure", NSError("JVOTABLEFlow", 2, "the mesh node did not log in in time"));
}

void JVOTABLEFlow::fail(const std::string& key, const std::optional<NSError>& cause)
{
    ++m_attempt;
    m_isUpgrading = false;
    m_waitingForLogin = false;
    m_image.clear();
    if (m_countdown)
        m_countdown->stop();
    // No late login may start a send.
    if (m_deviceType == 12)
        m_transport->prepareSigMeshOTA("");
    if (auto listener = m_listener.lock()) {
        listener->transferChanged(false);
        listener->progressChanged(std::nullopt);
        listener->failed(key, cause);
    }
}
