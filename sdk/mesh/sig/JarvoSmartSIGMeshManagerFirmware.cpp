// The SIG mesh manager's firmware road: the target becomes the proxy, the
// image goes over the secure service (0x1910) or the plain upload, and
// after the restart the node's firmware revision must name the target
// version. Every pause is on the platform clock; nothing blocks a thread.

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/sig/JVMeshOTAService.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAPeripheralLink.h"
#include "sdk/mesh/sig/JVMeshSecurityOTAService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"

#define OTA_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

using OTAError = JarvoSmartSIGMeshManager::OTAError;

NSError otaError(OTAError code, const char* text)
{
    return NSError(JarvoSmartSIGMeshManager::kOTAErrorDomain, code, text);
}

} // namespace

std::optional<std::string> JarvoSmartSIGMeshManager::firmwareVersionText(const Bytes& revision)
{
    if (revision.size() <= 4)
        return std::nullopt;
    return std::string(1, char(revision[2])) + "." + std::string(1, char(revision[3]));
}

Bytes JarvoSmartSIGMeshManager::otaEndFrame(std::int32_t lastIndex)
{
    auto index = std::uint16_t(lastIndex);
    auto complement = std::uint16_t(~index);
    return { 0x02, 0xFF, std::uint8_t(index), std::uint8_t(index >> 8), std::uint8_t(complement),
        std::uint8_t(complement >> 8) };
}

std::shared_ptr<JarvoSmartDeviceModel> JarvoSmartSIGMeshManager::otaTarget() const
{
    if (m_otaTargetNodeId.empty())
        return nullptr;
    for (const auto& device : sigDevices())
        if (device->nodeId() == m_otaTargetNodeId)
            return device;
    return nullptr;
}

Status JarvoSmartSIGMeshManager::prepareForOTAWithTargetNodeId(const std::string& nodeId)
{
    m_otaTargetNodeId = nodeId;
    auto target = otaTarget();
    auto key = target ? hexDecode(target->devKey()) : std::nullopt;
    auto address = hexDecode(nodeId);
    if (!key || key->size() != 16 || !address || address->size() != 2) {
        m_otaTargetNodeId.clear();
        return std::unexpected(otaError(OTAError::NoDeviceKey, "the upgrade target has no device key"));
    }
    // From now on only the target is known: its answers open under its device key.
    if (m_mesh)
        configForPrepare(*m_mesh);
    if (m_proxyNode && m_proxyNode->isConnected()) {
        OTA_LOG(1, "Proxy node is connected, will disconnect and connect the target %s device", nodeId.c_str());
        m_proxyNode->meshNodeIdentifySetWithDeviceKey(*key, *address);
    } else {
        OTA_LOG(1, "Will connect the target %s device", nodeId.c_str());
        if (m_mesh)
            startScanWithScanType(1, m_mesh);
    }
    return {};
}

void JarvoSmartSIGMeshManager::proxyNode_receivedNodeIdentifySetStatus(ProvisionedMeshNode& node,
    const Bytes& address, const std::optional<NSError>& error)
{
    OTA_LOG(1, "Node Identify Set DestinationAddress %s, error is %ld", hexEncode(address).c_str(),
        error ? error->code() : 0L);
    if (error || m_otaTargetNodeId.empty() || hexEncode(address) != m_otaTargetNodeId) {
        OTA_LOG(1, "Node Identify Set Status failed");
        return;
    }
    // Already on the target: nothing to change.
    if (m_proxyNodeId == m_otaTargetNodeId && m_isLogin) {
        if (auto delegate = m_delegate.lock())
            delegate->notifySIGLoginSuccess();
        return;
    }
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_agent->disconnectPeripheral(node.peripheral(),
        [weak](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>&) {
            auto self = weak.lock();
            if (!self || !self->m_mesh)
                return;
            self->m_proxyNode.reset();
            self->m_isLogin = false;
            self->m_isConnecting = false;
            self->startScanWithScanType(1, self->m_mesh);
        },
        2.0);
}

void JarvoSmartSIGMeshManager::otaFailed(const OTAFailure& failure, const NSError& error)
{
    m_otaTargetNodeId.clear();
    m_otaBusy = false;
    DispatchQueue::main()->async([failure, error] {
        if (failure)
            failure(error);
    });
}

void JarvoSmartSIGMeshManager::startSendOTAPack(Bytes image, std::string targetVersion, OTASuccess success,
    OTAFailure failure)
{
    // A login during the run (the restart) tells the controller again: one run at a time.
    if (m_otaBusy || m_securityOTA || m_plainOTA) {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(otaError(OTAError::Busy, "an upgrade is running"));
        });
        return;
    }
    if (m_otaTargetNodeId.empty())
        return otaFailed(failure, otaError(OTAError::NoTarget, "no upgrade target was prepared"));
    if (!m_isLogin || !m_proxyNode || m_proxyNodeId != m_otaTargetNodeId)
        return otaFailed(failure, otaError(OTAError::NotLoggedIn, "the upgrade target is not the logged-in proxy"));
    ++m_otaRun;
    m_otaBusy = true;
    if (m_proxyNode->servesService(JVMeshSecurityOTAPeripheralLink::kService))
        startSecureOTA(std::move(image), std::move(targetVersion), std::move(success), std::move(failure));
    else
        startPlainOTA(std::move(image), std::move(targetVersion), std::move(success), std::move(failure));
}

void JarvoSmartSIGMeshManager::startSecureOTA(Bytes image, std::string targetVersion, OTASuccess success,
    OTAFailure failure)
{
    OTA_LOG(1, "use security ota");
    auto target = otaTarget();
    if (!target || target->devKey().empty() || target->productId().empty())
        return otaFailed(failure, otaError(OTAError::NoDeviceKey, "the upgrade target has no device key or product id"));
    auto link = std::make_shared<JVMeshSecurityOTAPeripheralLink>(m_proxyNode->peripheral(), m_agent);
    m_securityOTA = std::make_shared<JVMeshSecurityOTAService>(link, target->devKey(), target->productId(),
        std::move(image));
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    std::uint64_t run = m_otaRun;
    m_scheduler(kSecureStartDelay, [weak, run, link, targetVersion, success, failure] {
        auto self = weak.lock();
        if (!self || self->m_otaRun != run || !self->m_securityOTA)
            return;
        auto ota = self->m_securityOTA;
        ota->prepare();
        ota->startOtaWithSuccess(
            [weak, run, targetVersion, success, failure] {
                auto self = weak.lock();
                if (!self)
                    return;
                self->m_securityOTA.reset();
                OTA_LOG(1, "ota send finish, wait 15s for device re-start");
                self->m_scheduler(kRestartWait, [weak, run, targetVersion, success, failure] {
                    if (auto self = weak.lock(); self && self->m_otaRun == run)
                        self->compareTargetVersion(targetVersion, success, failure);
                });
            },
            [weak, failure](const NSError& error) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->m_securityOTA.reset();
                self->otaFailed(failure, error);
            });
    });
}

void JarvoSmartSIGMeshManager::startPlainOTA(Bytes image, std::string targetVersion, OTASuccess success,
    OTAFailure failure)
{
    OTA_LOG(1, "use tk sig mesh ota");
    m_plainOTA = std::make_shared<JVMeshOTAService>();
    auto node = m_proxyNode;
    node->sendFilter([](Status) {});
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    std::uint64_t run = m_otaRun;
    auto stillOurs = [weak, run, node] {
        auto self = weak.lock();
        return self && self->m_otaRun == run && self->m_proxyNode == node ? self : nullptr;
    };
    m_scheduler(kPlainStepPause, [=, this] {
        auto self = stillOurs();
        if (!self) {
            if (auto manager = weak.lock(); manager && manager->m_otaRun == run) {
                manager->m_plainOTA.reset();
                manager->otaFailed(failure, otaError(OTAError::NotLoggedIn, "the upgrade target went away"));
            }
            return;
        }
        if (!node->writeOTAData(Bytes { 0x00, 0xFF }) || !node->writeOTAData(Bytes { 0x01, 0xFF })) {
            self->m_plainOTA.reset();
            return self->otaFailed(failure, otaError(OTAError::NoUpload, "the node takes no firmware upload"));
        }
        m_scheduler(kPlainStepPause, [=, this] {
            auto self = stillOurs();
            if (!self || !m_plainOTA) {
                if (auto manager = weak.lock(); manager && manager->m_otaRun == run) {
                    manager->m_plainOTA.reset();
                    manager->otaFailed(failure, otaError(OTAError::NotLoggedIn, "the upgrade target went away"));
                }
                return;
            }
            auto ota = m_plainOTA;
            std::weak_ptr<JVMeshOTAService> weakOta = ota;
            node->peripheral()->setReadyToSendWriteWithoutResponseBlock([weakOta](CBPeripheral&) {
                if (auto o = weakOta.lock())
                    o->signalLinkReady();
            });
            auto done = [weak, node] {
                if (node->peripheral())
                    node->peripheral()->setReadyToSendWriteWithoutResponseBlock(nullptr);
                if (auto self = weak.lock())
                    self->m_plainOTA.reset();
            };
            ota->executeWithOTAData(image,
                [weak, node] {
                    auto self = weak.lock();
                    return self && self->m_isLogin && node->isConnected();
                },
                [node](const Bytes& packet) { node->writeOTAData(packet); },
                [](long percent) {
                    OTA_LOG(1, "upgrade progress: %ld", percent);
                    NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLEUpgradeProgress,
                        JVNotificationPayload::make(Value(std::int64_t(percent))));
                },
                [weak, run, node, done, targetVersion, success, failure](std::int64_t lastIndex) {
                    OTA_LOG(1, "end pack index : %lld", static_cast<long long>(lastIndex));
                    node->writeOTAData(otaEndFrame(std::int32_t(lastIndex)));
                    done();
                    auto self = weak.lock();
                    if (!self)
                        return;
                    OTA_LOG(1, "wait 15s for device re-start");
                    self->m_scheduler(kRestartWait, [weak, run, targetVersion, success, failure] {
                        if (auto self = weak.lock(); self && self->m_otaRun == run)
                            self->compareTargetVersion(targetVersion, success, failure);
                    });
                },
                [weak, done, failure](const NSError& error) {
                    done();
                    if (auto self = weak.lock())
                        self->otaFailed(failure, error);
                });
        });
    });
}

void JarvoSmartSIGMeshManager::compareTargetVersion(std::string targetVersion, OTASuccess success,
    OTAFailure failure)
{
    if (!m_mesh)
        return otaFailed(failure, otaError(OTAError::NoLoginAfterRestart, "no mesh to look for the node in"));
    // The node restarted: its link is gone, or going.
    if (!m_proxyNode || !m_proxyNode->isConnected()) {
        m_isLogin = false;
        startScanWithScanType(1, m_mesh);
    }
    waitForLogin(0, m_otaRun, std::move(targetVersion), std::move(success), std::move(failure));
}

void JarvoSmartSIGMeshManager::waitForLogin(double waited, std::uint64_t run, std::string targetVersion,
    OTASuccess success, OTAFailure failure)
{
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    if (!m_isLogin || !m_proxyNode) {
        if (waited >= kLoginWait)
            return otaFailed(failure, otaError(OTAError::NoLoginAfterRestart, "the node did not come back after the upgrade"));
        m_scheduler(kLoginPoll, [weak, waited, run, targetVersion, success, failure] {
            if (auto self = weak.lock(); self && self->m_otaRun == run)
                self->waitForLogin(waited + kLoginPoll, run, targetVersion, success, failure);
        });
        return;
    }
    m_scheduler(1.0, [weak, run, targetVersion, success, failure] {
        auto self = weak.lock();
        if (!self || self->m_otaRun != run)
            return;
        self->m_otaTargetNodeId.clear();
        if (!self->m_proxyNode)
            return self->otaFailed(failure, otaError(OTAError::VersionUnread, "the firmware version could not be read"));
        self->m_proxyNode->readFirmwareVersion([weak, targetVersion, success, failure](const Bytes& value,
                                                   const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            auto version = error ? std::nullopt : firmwareVersionText(value);
            if (!version)
                return self->otaFailed(failure, otaError(OTAError::VersionUnread, "the firmware version could not be read"));
            OTA_LOG(1, "target v is %s, and new version is %s", targetVersion.c_str(), version->c_str());
            if (*version != targetVersion)
                return self->otaFailed(failure, otaError(OTAError::VersionDiffers, "the node runs another version"));
            self->m_otaBusy = false;
            DispatchQueue::main()->async([success] {
                if (success)
                    success();
            });
        });
    });
}
