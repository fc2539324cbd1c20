#include "features/ota/ble/JVOTABLEKitTransport.h"

#include "features/ota/ble/JVOTABLEFlow.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JarvoSmartBLEManager.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

std::shared_ptr<JVOTABLEKitTransport> JVOTABLEKitTransport::make(const std::string& devId, const std::string& uuid)
{
    auto transport = std::make_shared<JVOTABLEKitTransport>();
    transport->m_devId = devId;
    transport->m_uuid = uuid;
    std::weak_ptr<JVOTABLEKitTransport> weak = transport;
    NSNotificationCenter::defaultCenter().addObserver(transport->m_observer, kNotificationBLEUpgradeProgress,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            if (!self)
                return;
            // The BLE sender names the device; the mesh senders have one node at a time.
            std::string uuid = jvsdk_toString(n.userInfo["uuid"]).value_or("");
            if (!uuid.empty() && uuid != self->m_uuid)
                return;
            if (auto flow = self->m_flow.lock())
                flow->progressReported(self->m_devId, jvsdk_toDouble(JVNotificationPayload::valueOf(n)));
        });
    return transport;
}

JVOTABLEKitTransport::~JVOTABLEKitTransport()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
    if (m_sigLogins)
        giveSigDelegateBack();
}

bool JVOTABLEKitTransport::isPoweredOn() const
{
    return JarvoSmartBLEManager::sharedInstance()->isBLEReady();
}

bool JVOTABLEKitTransport::meshIsLogin() const
{
    return JVBLEMeshManager::sharedInstance()->isLogin();
}

bool JVOTABLEKitTransport::sigMeshIsLogin() const
{
    return JarvoSmartSIGMeshManager::sharedInstance()->isLogin();
}

void JVOTABLEKitTransport::sendOTAPack(const std::string& uuid, const std::string& productId, const Bytes& image,
    unsigned otaType, const std::string& version, Done success, Failure failure)
{
    JarvoSmartBLEManager::sharedInstance()->sendOTAPack(uuid, productId, image, otaType, version,
        [success] {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVOTABLEKitTransport::startMeshScan(std::uint32_t otaAddress)
{
    auto mesh = JVCurrentMesh::meshModel();
    if (!mesh)
        return;
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->startScanWithName(mesh->code(), mesh->password(), false, 0, otaAddress);
    manager->setDelegate(weak_from_this());
}

void JVOTABLEKitTransport::didLogin(std::uint32_t address)
{
    // Whatever node logged in, the manager goes back to its other listeners.
    JVBLEMeshManager::sharedInstance()->setDelegate({});
    if (auto flow = m_flow.lock())
        flow->meshLoggedIn(address);
}

void JVOTABLEKitTransport::sendMeshOTAPack(std::int64_t, const std::string& version, const Bytes& image, Done success,
    Failure failure)
{
    JVBLEMeshManager::sharedInstance()->sendOTAPack(version, image,
        [success] {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVOTABLEKitTransport::SigLogins::notifySIGLoginSuccess()
{
    if (auto flow = m_flow.lock())
        flow->sigMeshLoggedIn();
}

void JVOTABLEKitTransport::giveSigDelegateBack()
{
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    if (m_sigLogins && manager->delegate() == m_sigLogins)
        manager->setDelegate(m_sigPrevious);
    m_sigLogins.reset();
    m_sigPrevious.reset();
}

void JVOTABLEKitTransport::prepareSigMeshOTA(const std::string& nodeId)
{
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    m_sigPrepareError.reset();
    if (nodeId.empty()) {
        manager->setOtaTargetNodeId("");
        giveSigDelegateBack();
        return;
    }
    if (!m_sigLogins) {
        m_sigPrevious = manager->delegate();
        m_sigLogins = std::make_shared<SigLogins>(m_flow);
    }
    manager->setDelegate(m_sigLogins);
    if (auto prepared = manager->prepareForOTAWithTargetNodeId(nodeId); !prepared) {
        m_sigPrepareError = prepared.error();
        giveSigDelegateBack();
        std::weak_ptr<JVOTABLEKitTransport> weak = weak_from_this();
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                if (auto flow = self->m_flow.lock())
                    flow->sigMeshLoggedIn();
        });
    }
}

void JVOTABLEKitTransport::sendSigMeshOTAPack(const Bytes& image, const std::string& version, Done success,
    Failure failure)
{
    if (m_sigPrepareError) {
        NSError error = *m_sigPrepareError;
        m_sigPrepareError.reset();
        DispatchQueue::main()->async([failure, error] {
            if (failure)
                failure(error);
        });
        return;
    }
    std::weak_ptr<JVOTABLEKitTransport> weak = weak_from_this();
    JarvoSmartSIGMeshManager::sharedInstance()->startSendOTAPack(image, version,
        [weak, success] {
            if (auto self = weak.lock())
                self->giveSigDelegateBack();
            if (success)
                success();
        },
        [weak, failure](const NSError& error) {
            if (auto self = weak.lock())
                self->giveSigDelegateBack();
            if (failure)
                failure(error);
        });
}
