#include "sdk/mesh/blemesh/JVBLEMeshManager.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <openssl/rand.h>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

inline constexpr const char* kNotificationPairMeshRequestError = "kNotificationPairMeshRequestError";
inline constexpr const char* kNotificationBLEMeshActiveTips = "kNotificationBLEMeshActiveTips";

std::shared_ptr<JVBLEMeshManager> JVBLEMeshManager::sharedInstance()
{
    static std::shared_ptr<JVBLEMeshManager>& instance = *new std::shared_ptr<JVBLEMeshManager>([] {
        auto m = std::make_shared<JVBLEMeshManager>();
        m->setUp();
        return m;
    }());
    return instance;
}

void JVBLEMeshManager::start()
{
    static std::once_flag once;
    std::call_once(once, [] { JVBLEMeshLink::install(sharedInstance()); });
}

void JVBLEMeshManager::setUp()
{
    m_search = std::make_shared<JarvoSmartBleMeshSearch>();
    m_search->setDelegate(weak_from_this());
    m_activator = std::make_shared<JarvoSmartBleMeshActivator>();
    m_activator->setDelegate(weak_from_this());
    m_activator->channel()->setDelegate(weak_from_this());
    m_meshService = std::make_shared<JVBlueMeshService>();
    // Power changes come from the agent: a rescan on, the mesh offline off.
    m_search->agent()->addDelegate(shared_from_this());
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(shared_from_this(), kNotificationMeshDeviceRawData, [weak](const NSNotification& n) {
        Value payload = JVNotificationPayload::valueOf(n);
        // Only the current mesh's gateway speaks for the nodes the cache
        // looks up.
        if (payload["meshId"].stringValue() != JVCurrentMesh::meshId())
            return;
        auto bytes = base64Decode(payload["data"]["raw"].stringValue());
        if (auto self = weak.lock(); self && bytes)
            self->rawReport(*bytes);
    });
    center.addObserver(shared_from_this(), kNotificationLogout, [weak](const NSNotification&) {
        if (auto self = weak.lock()) {
            self->reset();
            // The account's mesh (its name and password) and every key of
            // the last pairing go with it.
            JarvoSmartBleMesh::setCurrent(nullptr);
            JVCurrentMesh::setMeshModel(nullptr);
            JVBLEMeshContext::sharedInstance()->reset();
        }
    });
}

void JVBLEMeshManager::reset()
{
    stopScan();
    m_activator->stop();
    m_activator->channel()->cancel();
    JVBLEMeshContext::sharedInstance()->wipeSessionKey();
    m_isLogin = false;
    m_isActive = false;
    m_wifiAddress = m_otaAddress = m_wifiMac = 0;
    m_ssid.clear();
    m_wifiPassword.clear();
    m_token.clear();
    m_selected.reset();
    m_found.clear();
    m_queue.clear();
    m_pumping = false;
    m_windowOpen = false;
    ++m_generation;
    ++m_scanWindow;
    m_meshAddresses.clear();
    m_productNames.clear();
    m_search->resetAgent();
    m_activator->channel()->resetAgent();
    m_search->agent()->addDelegate(shared_from_this());
    // A restart after the whole image is the upgrade's own road back.
    if (m_otaSuccess && !m_otaRestarting)
        endOta(NSError(kBLEMeshActivatorErrorDomain, 1501, "upgrade mesh failed, stop and block"));
}

std::vector<std::shared_ptr<JVBleMeshDeviceModel>> JVBLEMeshManager::foundNodes() const
{
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> out;
    for (const auto& [key, node] : m_found)
        out.push_back(node);
    return out;
}

bool JVBLEMeshManager::hasMeshDeviceInCurrentHome() const
{
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(JVCurrentMesh::homeId()))
        if (device->deviceType() == 6)
            return true;
    return false;
}

JarvoSmartBleMeshActivatorModel JVBLEMeshManager::modelFor(bool pairing) const
{
    JarvoSmartBleMeshActivatorModel model;
    if (auto mesh = JVCurrentMesh::meshModel()) {
        model.meshNameForActivator = mesh->code();
        model.meshPasswordForActivator = mesh->password();
        if (!pairing) {
            model.defaultMeshName = mesh->code();
            model.defaultMeshPassword = mesh->password();
        }
    }
    return model;
}

// Scanning and login ---------------------------------------------------------

void JVBLEMeshManager::startScanWithName(const std::string& name, const std::string& password, bool active,
    std::uint32_t wifiAddress, std::uint32_t otaAddress)
{
    JV_BLEMESH_LOG_INFO("Start scan mesh device...");
    // The home screen asks for its mesh whenever a home is shown: that
    // must not turn a pairing scan into a login scan under the radar.
    if (!active && !wifiAddress && !otaAddress && pairingHoldsTheRadio()) {
        JV_BLEMESH_LOG_INFO("Pairing in progress，Not scan");
        return;
    }
    m_isActive = active;
    if (name.empty() || password.empty())
        return;
    if (!m_search->agent() || !m_search->agent()->isPoweredOn()) {
        // The radio reports its power after the first use of its agent:
        // the pairing scan starts when it does.
        if (active) {
            m_pairingPending = true;
            m_userName = name;
            m_userPassword = password;
        }
        return;
    }
    if (m_currentMeshId == JVCurrentMesh::meshId() && !wifiAddress && !otaAddress && !active && m_isLogin) {
        JV_BLEMESH_LOG_INFO("Already login，Not scan");
        getLightAllStatus();
        return;
    }
    if (!hasMeshDeviceInCurrentHome() && !wifiAddress && !otaAddress && !active) {
        JV_BLEMESH_LOG_INFO("The home doesn't have mesh devices，Not scan");
        return;
    }
    stopScan();
    m_found.clear();
    stopConnect();
    m_userName = name;
    m_userPassword = password;
    m_wifiAddress = wifiAddress;
    m_otaAddress = otaAddress;
    m_currentMeshId = JVCurrentMesh::meshId();
    m_search->setMeshName(active ? kBLEMeshUnpairedName : name);
    m_search->startSearch();
    if (!active)
        startBackgroundScan();
}

void JVBLEMeshManager::startBackgroundScan()
{
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    std::uint64_t generation = ++m_generation;
    if (!hasMeshDeviceInCurrentHome())
        return;
    DispatchQueue::main()->after(10, [weak, generation] {
        if (auto self = weak.lock(); self && self->m_generation == generation)
            self->rescan();
    });
    if (!m_windowOpen) {
        m_windowOpen = true;
        std::uint64_t window = ++m_scanWindow;
        DispatchQueue::main()->after(120, [weak, window] {
            auto self = weak.lock();
            if (!self || self->m_scanWindow != window)
                return;
            JV_BLEMESH_LOG_INFO("The scanning time has exceeded 2 min，The timer will invalidate");
            self->m_windowOpen = false;
            ++self->m_generation;
            self->stopScan();
        });
    }
}

bool JVBLEMeshManager::rescan()
{
    JV_BLEMESH_LOG_INFO("Scan mesh device timeout ...");
    auto mesh = JVCurrentMesh::meshModel();
    if (m_isLogin || m_isActive || m_wifiAddress || !mesh || !m_search->agent()->isPoweredOn())
        return false;
    startScanWithName(mesh->code(), mesh->password(), false, 0, m_otaAddress);
    return true;
}

void JVBLEMeshManager::stopScan()
{
    m_pairingPending = false;
    m_search->stopSearch();
    // The 10 s rescan goes with the scan (the 120 s window stays): once a
    // node is found the login it starts must not be torn down by a rescan.
    ++m_generation;
}

bool JVBLEMeshManager::isScanning() const { return m_search->isSearching(); }

bool JVBLEMeshManager::pairingHoldsTheRadio() const
{
    return m_isActive && (m_pairingPending || m_search->isSearching() || m_activator->activingDevice());
}

void JVBLEMeshManager::stopConnect()
{
    m_activator->stop();
    m_activator->channel()->cancel();
    m_selected.reset();
    m_isLogin = false;
}

bool JVBLEMeshManager::isConnected() const
{
    return m_activator->channel()->isConnected();
}

void JVBLEMeshManager::didDiscoverDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    std::string wanted = m_isActive ? kBLEMeshUnpairedName : (JVCurrentMesh::meshModel() ? JVCurrentMesh::meshModel()->code() : "");
    if (node->name != wanted)
        return;
    m_found[node->identifier()] = node;
    if (m_isActive) {
        if (auto d = delegate())
            d->didScanDevice(node);
    }
    std::string found;
    for (const auto& [key, each] : m_found)
        found += " " + key;
    JV_BLEMESH_LOG_DEBUG(" --- unactive dic --- " + found);
    if (m_isActive) {
        DispatchQueue::main()->after(2, [] { JVSDKNotification::jvsdk_postNotificationName(kNotificationBLEMeshActiveTips); });
        return;
    }
    if (m_wifiAddress) {
        if (!node->isGateway() || node->mac != m_wifiAddress)
            return;
        JV_BLEMESH_LOG_INFO("Target ==> GW，address: " + std::to_string(m_wifiAddress));
    } else if (m_otaAddress) {
        if (node->address != m_otaAddress)
            return;
        JV_BLEMESH_LOG_INFO("Target ==> Upgrade，address: " + std::to_string(m_otaAddress));
    } else if (m_found.size() != 1 || m_selected) {
        JV_BLEMESH_LOG_INFO("Target ==> Normal, Mutable device, return");
        return;
    } else {
        JV_BLEMESH_LOG_INFO("Target ==> Normal");
    }
    stopScan();
    connect(node, JarvoSmartBleMeshActivator::Login);
}

void JVBLEMeshManager::connect(const std::shared_ptr<JVBleMeshDeviceModel>& node, unsigned type)
{
    m_selected = node;
    m_activator->setActivatorType(type);
    m_activator->setActivatorModel(modelFor(type != JarvoSmartBleMeshActivator::Login));
    m_activator->startActiveWithDevList({ node });
}

void JVBLEMeshManager::activatorDidReceiveMessage(unsigned message)
{
    if (message != 0 || m_activator->activatorType() != JarvoSmartBleMeshActivator::Login)
        return;
    JV_BLEMESH_LOG_INFO("Login mesh successed. ");
    m_isLogin = true;
    m_windowOpen = false;
    ++m_scanWindow;
    ++m_generation;
    if (!m_isActive) {
        if (m_wifiAddress && m_selected && m_selected->mac == m_wifiAddress && m_selected->isGateway())
            startConfigWiFi(m_ssid, m_wifiPassword, m_token);
        std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
        DispatchQueue::main()->after(0.5, [weak] {
            if (auto self = weak.lock(); self && self->m_isLogin)
                self->setNotifyOpenPro();
        });
    }
    // Only an upgrade waits to hear which node it got.
    if (m_otaAddress)
        if (auto d = delegate())
            d->didLogin(m_selected ? m_selected->address : 0);
}

void JVBLEMeshManager::activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node,
    const NSError& error)
{
    if (m_activator->activatorType() == JarvoSmartBleMeshActivator::Login) {
        JV_BLEMESH_LOG_ERROR("Logign mesh failed, the error is " + std::to_string(error.code()));
        m_selected.reset();
        m_found.clear();
        // The scan stopped for this login; the next try comes with the
        // window's 10 s rescan, as before a node was found.
        if (!m_isActive && m_windowOpen)
            startBackgroundScan();
        return;
    }
    JV_BLEMESH_LOG_ERROR("Active mesh failed, the error is " + std::to_string(error.code()));
    auto d = delegate();
    if (!d)
        return;
    d->didFailToActiveDevice(node, error);
    if (m_activator->activatorType() == JarvoSmartBleMeshActivator::PairGateway)
        d->activeWifiDevice("", 0, 0, error);
    else
        d->activeDeviceSuccess("", "", error);
}

void JVBLEMeshManager::channelDidConnect(const std::shared_ptr<JVBleMeshDeviceModel>&) { }

void JVBLEMeshManager::channelDidFailToConnect(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError&)
{
    linkLost(node);
}

void JVBLEMeshManager::channelDidDisconnect(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    linkLost(node);
}

void JVBLEMeshManager::linkLost(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    bool wasLogin = m_isLogin;
    m_isLogin = false;
    m_queue.clear();
    // A restart after the whole image is the upgrade's own road back.
    if (m_otaSuccess && !m_otaRestarting)
        endOta(NSError(kBLEMeshActivatorErrorDomain, 1501, "upgrade mesh failed, stop and block"));
    if (std::int64_t homeId = JVCurrentMesh::homeId())
        JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDeviceOffline(homeId, 6);
    if (auto d = delegate())
        d->didDisconnect();
    if (m_isActive || !wasLogin || node != m_selected)
        return;
    m_selected.reset();
    m_found.clear();
    if (auto mesh = JVCurrentMesh::meshModel())
        startScanWithName(mesh->code(), mesh->password(), false, m_wifiAddress, m_otaAddress);
}

void JVBLEMeshManager::onCentralDidUpdateState(bool poweredOn)
{
    JV_BLEMESH_LOG_INFO(std::string("bluetoothState event :") + (poweredOn ? "on" : "off"));
    if (!JarvoSmartSDK::sharedInstance()->valueForKey("bleMeshEnable").boolValue())
        return;
    if (poweredOn) {
        bool resumePairing = m_isActive && m_pairingPending;
        stopScan();
        if (resumePairing) {
            startScanWithName(m_userName, m_userPassword, true, 0, 0);
        } else {
            // The window opens even when the rescan declined (a gateway
            // target, say), so a later scan is rescanned within it. Not for
            // an idle pairing: its end would stop the pairing scan to come.
            if (!rescan() && !m_isActive)
                startBackgroundScan();
        }
    } else {
        bool pairing = m_isActive && (m_pairingPending || m_search->isSearching());
        m_isLogin = false;
        stopScan();
        m_pairingPending = pairing;
        m_found.clear();
        JVBLEMeshContext::sharedInstance()->wipeSessionKey();
        if (std::int64_t homeId = JVCurrentMesh::homeId())
            JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDeviceOffline(homeId, 6);
    }
    JVSDKNotification::jvsdk_postNotificationName_object("kNotificationUpdateBluetoothState",
        JVNotificationPayload::make(Value(poweredOn)));
    if (auto d = delegate())
        d->centralManagerStatusChange(poweredOn ? 5 : 4);
}

// Pairing --------------------------------------------------------------------

void JVBLEMeshManager::activeMeshDeviceIncludeGateway(bool gateway)
{
    if (m_found.empty() || JVCurrentMesh::meshId().empty())
        return;
    stopScan();
    m_isWifiDevice = false;
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> nodes;
    for (const auto& [key, node] : m_found)
        if (node->isGateway() == gateway)
            nodes.push_back(node);
    if (nodes.empty())
        return;
    if (gateway) {
        m_isWifiDevice = true;
        nodes.resize(1);
    }
    m_activator->setActivatorType(gateway ? JarvoSmartBleMeshActivator::PairGateway : JarvoSmartBleMeshActivator::Pair);
    m_activator->setActivatorModel(modelFor(true));
    m_activator->startActiveWithDevList(nodes);
}

void JVBLEMeshManager::activeMeshDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    if (JVCurrentMesh::meshId().empty() || !node)
        return;
    m_isWifiDevice = node->isGateway();
    stopScan();
    connect(node, m_isWifiDevice ? JarvoSmartBleMeshActivator::PairGateway : JarvoSmartBleMeshActivator::Pair);
}

void JVBLEMeshManager::activatorDidActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    if (m_activator->activatorType() != JarvoSmartBleMeshActivator::PairGateway || !m_isWifiDevice)
        return;
    m_wifiMac = node->mac;
    if (auto d = delegate())
        d->activeWifiDevice(node->name, JVBLEMeshContext::sharedInstance()->newAddress(), node->mac, std::nullopt);
}

void JVBLEMeshManager::activatorDidFinishList()
{
    JV_BLEMESH_LOG_INFO("Active completion.");
    if (auto d = delegate())
        d->didFinishToActiveDevList();
}

std::int64_t JVBLEMeshManager::getMeshAddressFromLocal()
{
    std::string meshId = JVCurrentMesh::meshId();
    auto& used = m_meshAddresses[meshId];
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(JVCurrentMesh::homeId()))
        if (device->deviceType() == 6)
            if (unsigned n = JVBLEMeshNodeId::fromRecord(device->nodeId()))
                used.insert(n);
    std::vector<std::int64_t> free;
    for (std::int64_t n = 1; n <= 255; ++n)
        if (!used.contains(n))
            free.push_back(n);
    if (free.empty())
        return -1;
    std::uint32_t r = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r);
    std::int64_t picked = free[r % free.size()];
    used.insert(picked);
    return picked;
}

namespace {

// Observers learn which request failed and why: {"domain", "code", "message"}.
void postPairRequestError(const NSError& error)
{
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationPairMeshRequestError,
        JVNotificationPayload::make(Value::dict({ { "domain", error.domain() }, { "code", std::int64_t(error.code()) },
            { "message", error.message() } })));
}

} // namespace

bool JVBLEMeshManager::fetchNodeId(AddressCompletion completion)
{
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    m_meshService->getMeshAddressFromServerByMeshId(JVCurrentMesh::meshId(),
        [completion](std::int64_t address) { completion(address, std::nullopt); },
        [weak, completion](const NSError& error) {
            auto self = weak.lock();
            if (self && error.code() == 1513) {
                std::int64_t local = self->getMeshAddressFromLocal();
                if (local < 0) {
                    NSError full(kBLEMeshActivatorErrorDomain, 1513, "no free node number in the mesh");
                    return completion(-1, full);
                }
                return completion(local, std::nullopt);
            }
            postPairRequestError(error);
            completion(-1, error);
        });
    return true;
}

bool JVBLEMeshManager::registerSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const std::string& authKey,
    ErrorCompletion completion)
{
    auto mesh = JarvoSmartBleMesh::current();
    if (!mesh || !node) {
        completion(NSError(kBLEMeshActivatorErrorDomain, 1501, "no current mesh"));
        return true;
    }
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    mesh->addSubDevice(node->uuid, JVCurrentMesh::homeId(), authKey, node->address, node->productId, node->version,
        [weak, node, completion](const std::string& devId, const std::string& name) {
            JV_BLEMESH_LOG_INFO("Active mesh device successed. Address - " + std::to_string(node->address));
            if (auto self = weak.lock())
                if (auto d = self->delegate()) {
                    d->activeDeviceSuccess(name, devId, std::nullopt);
                    d->didActiveSubDevice(node, devId);
                }
            completion(std::nullopt);
        },
        [completion](const NSError& error) {
            postPairRequestError(error);
            completion(error);
        });
    return true;
}

// Commands -------------------------------------------------------------------

void JVBLEMeshManager::sendCommand(const JVBLEMeshCommand& command)
{
    if (!m_isLogin)
        return;
    m_queue.push_back(command.command());
    if (!m_pumping)
        pump();
}

void JVBLEMeshManager::pump()
{
    if (m_queue.empty() || !m_isLogin) {
        m_pumping = false;
        return;
    }
    m_pumping = true;
    Bytes frame = std::move(m_queue.front());
    m_queue.pop_front();
    write(frame);
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    DispatchQueue::main()->after(kCommandSpacing, [weak] {
        if (auto self = weak.lock())
            self->pump();
    });
}

void JVBLEMeshManager::write(const Bytes& frame)
{
    m_activator->channel()->write(frame, true, JarvoSmartBleMeshChannel::Command, nullptr);
}

void JVBLEMeshManager::setNotifyOpenPro()
{
    if (isConnected())
        m_activator->channel()->write(Bytes { 0x01 }, false, JarvoSmartBleMeshChannel::Status, nullptr);
}

namespace {

JVBLEMeshCommand make(std::uint64_t type, std::uint32_t address, const std::string& pcc, std::vector<std::string> params,
    std::string description)
{
    JVBLEMeshCommand c;
    c.commandType = type;
    c.address = address;
    c.pcc = pcc;
    c.dataParams = std::move(params);
    c.logDescription = std::move(description);
    return c;
}

std::string hex2(std::uint32_t v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
    return buf;
}

} // namespace

JVBLEMeshCommand JVBLEMeshManager::handleGroupCommand(std::uint32_t node, const std::string& pcc, std::uint32_t group,
    bool add)
{
    return make(171, node, pcc, { add ? "01" : "00", hex2(group), hex2(group >> 8) }, "handle group");
}

void JVBLEMeshManager::handleGroup(std::uint32_t node, const std::string& pcc, std::uint32_t group, bool add)
{
    sendCommand(handleGroupCommand(node, pcc, group, add));
}

JVBLEMeshCommand JVBLEMeshManager::deleteGroupAddressCommand(std::uint32_t group, const std::string& pcc)
{
    return make(171, 0xFFFF, pcc, { "00", hex2(group), hex2(group >> 8) }, "handle group");
}

void JVBLEMeshManager::deleteGroupAddress(std::uint32_t group, const std::string& pcc)
{
    sendCommand(deleteGroupAddressCommand(group, pcc));
}

void JVBLEMeshManager::getGroupAddress(std::uint32_t node, const std::string& pcc)
{
    sendCommand(make(172, node, pcc, { "10", "01" }, "get group address"));
}

JVBLEMeshCommand JVBLEMeshManager::devicesAddressWithGroupAddressCommand(std::uint32_t group, const std::string& pcc)
{
    return make(174, group, pcc, { "ff", "ff", hex2(group >> 8), hex2(group) }, "get device address from group");
}

void JVBLEMeshManager::getDevicesAddressWithGroupAddress(std::uint32_t group, const std::string& pcc)
{
    sendCommand(devicesAddressWithGroupAddressCommand(group, pcc));
}

JVBLEMeshCommand JVBLEMeshManager::kickoutCommand(std::uint32_t node, const std::string& pcc)
{
    return make(173, node, pcc, { "00" }, "kickout");
}

void JVBLEMeshManager::kickoutLightWithAddress(std::uint32_t node, const std::string& pcc)
{
    sendCommand(kickoutCommand(node, pcc));
}

JVBLEMeshCommand JVBLEMeshManager::statusAllCommand(std::uint32_t node, const std::string& pcc)
{
    return make(177, node, pcc, { "10" }, "get status all");
}

void JVBLEMeshManager::getDeviceStatusAll(std::uint32_t node, const std::string& pcc)
{
    sendCommand(statusAllCommand(node, pcc));
}

JVBLEMeshCommand JVBLEMeshManager::lightModelCommand(std::uint32_t address, const std::string& pcc, bool isGroup,
    std::vector<std::string> params)
{
    JVBLEMeshCommand c = make(180, address, pcc, std::move(params), "set light Mode");
    c.isGroup = isGroup;
    return c;
}

void JVBLEMeshManager::setLightModel(std::uint32_t address, const std::string& pcc, bool isGroup,
    std::vector<std::string> params)
{
    sendCommand(lightModelCommand(address, pcc, isGroup, std::move(params)));
}

JVBLEMeshCommand JVBLEMeshManager::sensorStateCommand(std::uint32_t node, const std::vector<int>& dpIds,
    const std::string& pcc)
{
    std::vector<std::string> params { "10" };
    for (int dpId : dpIds)
        params.push_back(hex2(std::uint32_t(dpId)));
    return make(186, node, pcc, std::move(params), "getSensorStateWithAddress");
}

void JVBLEMeshManager::getSensorState(std::uint32_t node, const std::vector<int>& dpIds, const std::string& pcc)
{
    sendCommand(sensorStateCommand(node, dpIds, pcc));
}

JVBLEMeshCommand JVBLEMeshManager::countdownCommand(std::uint32_t node, const std::string& pcc)
{
    return make(183, node, pcc, { "10", "01" }, "get switch countdown");
}

void JVBLEMeshManager::getDeviceCountdown(std::uint32_t node, const std::string& pcc)
{
    sendCommand(countdownCommand(node, pcc));
}

void JVBLEMeshManager::readFirmwareFeature()
{
    if (!m_isLogin)
        return;
    JV_BLEMESH_LOG_INFO("readFirmwareFeature");
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    m_activator->channel()->read(JarvoSmartBleMeshChannel::Firmware, [weak](const Bytes& data, const std::optional<NSError>& e) {
        auto self = weak.lock();
        if (e)
            JV_BLEMESH_LOG_ERROR("read firmware error : " + e->localizedDescription());
        if (!self || e)
            return;
        std::string version(data.begin(), data.end());
        JV_BLEMESH_LOG_INFO("version --- " + version);
        if (auto d = self->delegate())
            d->firmwareVersion(version);
    });
}

std::uint16_t JVBLEMeshManager::crc16(const Bytes& data)
{
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

std::vector<Bytes> JVBLEMeshManager::otaPackets(const Bytes& image)
{
    std::vector<Bytes> packets;
    std::size_t count = (image.size() + 15) / 16;
    for (std::size_t i = 0; i <= count; ++i) {
        Bytes packet { std::uint8_t(i), std::uint8_t(i >> 8) };
        if (i < count)
            packet.insert(packet.end(), image.begin() + std::ptrdiff_t(i * 16),
                image.begin() + std::ptrdiff_t(std::min(image.size(), i * 16 + 16)));
        std::uint16_t crc = crc16(packet);
        packet.push_back(std::uint8_t(crc));
        packet.push_back(std::uint8_t(crc >> 8));
        packets.push_back(packet);
    }
    return packets;
}

void JVBLEMeshManager::sendOTAPack(const std::string& version, const Bytes& image, std::function<void()> success,
    std::function<void(const NSError&)> failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    if (!m_isLogin || image.empty() || m_otaSuccess) {
        failed(NSError(kBLEMeshActivatorErrorDomain, 1501, "upgrade mesh failed, stop and block"));
        return;
    }
    m_otaPackets = otaPackets(image);
    m_otaNext = 0;
    m_otaVersion = version;
    m_otaTarget = m_selected ? m_selected->address : 0;
    m_otaRestarting = false;
    m_otaSuccess = done;
    m_otaFailure = failed;
    {
        std::lock_guard lock(m_otaReadyLock);
        m_otaReady = 1;
    }
    m_otaWaiting = false;
    std::uint64_t upgrade = ++m_otaRun;
    if (m_selected && m_selected->device) {
        std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
        m_selected->device->setReadyToSendWriteWithoutResponseBlock([weak, upgrade](CBPeripheral&) {
            if (auto self = weak.lock())
                self->signalOtaReady();
        });
    }
    sendNextOtaPacket(upgrade);
}

bool JVBLEMeshManager::takeOtaReady()
{
    std::lock_guard lock(m_otaReadyLock);
    if (m_otaReady == 0)
        return false;
    --m_otaReady;
    return true;
}

void JVBLEMeshManager::signalOtaReady()
{
    {
        std::lock_guard lock(m_otaReadyLock);
        ++m_otaReady;
    }
    DispatchQueue::main()->async([weak = weak_from_this()] {
        auto self = weak.lock();
        if (self && self->m_otaWaiting && self->takeOtaReady()) {
            self->m_otaWaiting = false;
            self->writeOtaPacket(self->m_otaRun);
        }
    });
}

void JVBLEMeshManager::sendNextOtaPacket(std::uint64_t upgrade)
{
    if (upgrade != m_otaRun || !m_otaSuccess)
        return;
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    // Once the end packet is out the node may restart at any moment: a
    // link lost then is the restart, not a failed upgrade.
    if (m_otaNext < m_otaPackets.size() && !m_isLogin)
        return endOta(NSError(kBLEMeshActivatorErrorDomain, 1501, "upgrade mesh failed, stop and block"));
    if (m_otaNext >= m_otaPackets.size()) {
        // The node restarts with its new image: after a pause the app logs
        // in to it again (its link may have gone) and its version tells.
        m_otaRestarting = true;
        DispatchQueue::main()->after(kOtaRestartWait, [weak, upgrade] {
            auto self = weak.lock();
            if (!self || self->m_otaRun != upgrade || !self->m_otaSuccess)
                return;
            auto mesh = JVCurrentMesh::meshModel();
            if (!self->otaTargetLoggedIn() && mesh)
                self->startScanWithName(mesh->code(), mesh->password(), false, 0, self->m_otaTarget);
            self->waitForOtaLogin(upgrade, 0);
        });
        return;
    }
    // The next packet waits for the link to take it, or at most 60 ms.
    if (takeOtaReady())
        return writeOtaPacket(upgrade);
    m_otaWaiting = true;
    DispatchQueue::main()->after(kOtaReadyWait, [weak, upgrade] {
        auto self = weak.lock();
        if (self && self->m_otaRun == upgrade && self->m_otaWaiting) {
            self->m_otaWaiting = false;
            self->writeOtaPacket(upgrade);
        }
    });
}

void JVBLEMeshManager::writeOtaPacket(std::uint64_t upgrade)
{
    if (upgrade != m_otaRun || !m_otaSuccess || m_otaNext >= m_otaPackets.size())
        return;
    if (!m_isLogin)
        return endOta(NSError(kBLEMeshActivatorErrorDomain, 1501, "upgrade mesh failed, stop and block"));
    std::size_t index = m_otaNext++;
    std::size_t imagePackets = m_otaPackets.size() - 1;
    // The node restarts the moment it has the end packet, maybe before
    // the pause after it is over: that link loss is the restart.
    if (index == imagePackets)
        m_otaRestarting = true;
    m_activator->channel()->write(m_otaPackets[index], false, JarvoSmartBleMeshChannel::Firmware, nullptr);
    double pause = 0;
    // The first packet of a longer image is neither paused after nor counted.
    if (index != 0 || imagePackets <= 1) {
        if (index % 5 == 0)
            pause = kOtaFifthPause;
        if (index % 60 == 0)
            NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLEUpgradeProgress,
                JVNotificationPayload::make(Value(std::int64_t(index * 100 / imagePackets))));
    }
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    DispatchQueue::main()->after(pause, [weak, upgrade] {
        if (auto self = weak.lock())
            self->sendNextOtaPacket(upgrade);
    });
}

bool JVBLEMeshManager::otaTargetLoggedIn() const
{
    return m_isLogin && m_selected && (m_otaTarget == 0 || m_selected->address == m_otaTarget);
}

void JVBLEMeshManager::waitForOtaLogin(std::uint64_t upgrade, double waited)
{
    if (upgrade != m_otaRun || !m_otaSuccess)
        return;
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    if (!otaTargetLoggedIn()) {
        if (waited >= kOtaLoginWait)
            return endOta(NSError(kBLEMeshActivatorErrorDomain, 1501, "the node did not come back after the upgrade"));
        DispatchQueue::main()->after(0.25, [weak, upgrade, waited] {
            if (auto self = weak.lock())
                self->waitForOtaLogin(upgrade, waited + 0.25);
        });
        return;
    }
    m_activator->channel()->read(JarvoSmartBleMeshChannel::Firmware,
        [weak, upgrade](const Bytes& data, const std::optional<NSError>& e) {
            auto self = weak.lock();
            if (!self || self->m_otaRun != upgrade)
                return;
            std::string version(data.begin(), data.end());
            if (e || version != self->m_otaVersion)
                return self->endOta(e ? *e : NSError(kBLEMeshActivatorErrorDomain, 1501, "the node reports another version"));
            self->endOta(std::nullopt);
        });
}

void JVBLEMeshManager::endOta(std::optional<NSError> error)
{
    if (m_selected && m_selected->device)
        m_selected->device->setReadyToSendWriteWithoutResponseBlock(nullptr);
    m_otaWaiting = false;
    m_otaRestarting = false;
    m_otaTarget = 0;
    // Scans take any node of the mesh again.
    m_otaAddress = 0;
    auto success = std::move(m_otaSuccess);
    auto failure = std::move(m_otaFailure);
    m_otaSuccess = nullptr;
    m_otaFailure = nullptr;
    m_otaPackets.clear();
    ++m_otaRun;
    if (error) {
        if (failure)
            failure(*error);
    } else if (success) {
        success();
    }
}

std::optional<std::vector<Bytes>> JVBLEMeshManager::wifiChunks(const std::string& ssid, const std::string& password,
    const std::string& token)
{
    // The gateway keeps the payload in 100 bytes: four length bytes and the texts.
    if (ssid.size() + password.size() + token.size() > 96)
        return std::nullopt;
    Bytes payload { std::uint8_t(ssid.size() + password.size() + token.size() + 4), std::uint8_t(ssid.size()) };
    payload.insert(payload.end(), ssid.begin(), ssid.end());
    payload.push_back(std::uint8_t(password.size()));
    payload.insert(payload.end(), password.begin(), password.end());
    payload.push_back(std::uint8_t(token.size()));
    payload.insert(payload.end(), token.begin(), token.end());
    std::vector<Bytes> chunks;
    for (std::size_t at = 0, index = 0; at < payload.size(); at += 7, ++index) {
        std::size_t n = std::min<std::size_t>(7, payload.size() - at);
        std::uint8_t mark = at + n >= payload.size() ? 0xFF : std::uint8_t(index);
        Bytes chunk { mark, std::uint8_t(n) };
        unsigned sum = mark + n;
        for (std::size_t i = 0; i < n; ++i) {
            chunk.push_back(payload[at + i]);
            sum += payload[at + i];
        }
        chunk.push_back(std::uint8_t(sum));
        chunks.push_back(chunk);
    }
    return chunks;
}

bool JVBLEMeshManager::startConfigWiFi(const std::string& ssid, const std::string& password, const std::string& token)
{
    auto chunks = wifiChunks(ssid, password, token);
    if (!chunks || !m_selected)
        return false;
    std::uint32_t type = m_selected->type;
    // A gateway paired earlier has no new number: it keeps its own.
    std::uint32_t address = JVBLEMeshContext::sharedInstance()->newAddress();
    if (address == 0)
        address = (m_selected->address >> 8) & 0xFF;
    std::weak_ptr<JVBLEMeshManager> weak = weak_from_this();
    double delay = 0.5;
    for (const Bytes& chunk : *chunks) {
        DispatchQueue::main()->after(delay, [weak, chunk, type, address] {
            auto self = weak.lock();
            if (!self || !self->m_isLogin)
                return;
            Bytes frame(20, 0);
            frame[0] = 0x11, frame[1] = 0x71;
            std::uint8_t third = std::uint8_t(0x11 + self->m_wifiCounter++);
            frame[2] = third == 0xFE ? 0x01 : third;
            frame[5] = std::uint8_t(address);
            frame[7] = 0xF0;
            frame[8] = std::uint8_t(type >> 8), frame[9] = std::uint8_t(type);
            std::copy(chunk.begin(), chunk.end(), frame.begin() + 10);
            self->write(frame);
        });
        delay += 0.5;
    }
    return true;
}

void JVBLEMeshManager::setWifiData(const std::string& ssid, const std::string& password, const std::string& token)
{
    m_ssid = ssid;
    m_wifiPassword = password;
    m_token = token;
}

void JVBLEMeshManager::endWifiRun()
{
    if (!m_wifiAddress)
        return;
    m_wifiAddress = 0;
    if (!m_isLogin)
        rescan();
}

// Receiving ------------------------------------------------------------------

void JVBLEMeshManager::channelDidReceiveData(const Bytes& frame)
{
    if (!m_isLogin || frame.size() < 20)
        return;
    switch (frame[7]) {
    case 0xDB:
    case 0xEB:
        JVBleMeshParseService::parseReceivedDataWithBytes(frame);
        break;
    case 0xDC:
        JVBleMeshParseService::parseReceivedOnlineStateDataWithBytes(frame);
        break;
    case 0xE1: {
        if (m_isActive)
            break;
        std::uint32_t group = frame[12] | (std::uint32_t(frame[13]) << 8);
        std::uint32_t node = frame[10] | (std::uint32_t(frame[11]) << 8);
        if (group)
            if (auto d = delegate())
                d->queryGroupAddress(group, node);
        break;
    }
    case 0xD4: {
        std::optional<NSError> error;
        if (frame[10] == 0xFF && frame[11] != 0x01 && frame[11] != 0xFF)
            error = NSError("JVBLEMesh", frame[11], "handleGroupResult");
        if (auto d = delegate())
            d->deviceAddGroupAddress(frame[3], error);
        break;
    }
    default:
        break;
    }
}

void JVBLEMeshManager::rawReport(const Bytes& raw)
{
    if (raw.size() != 15) {
        JV_BLEMESH_LOG_ERROR("raw data length error!");
        return;
    }
    Bytes frame(20, 0);
    std::copy(raw.begin(), raw.end(), frame.begin() + 5);
    frame[3] = raw[0];
    JVBleMeshParseService::parseReceivedDataWithBytes(frame);
}
