// The proprietary mesh gateway's road of the search: the gateway paired
// into the current mesh over Bluetooth, its node's pairing token from the
// cloud, its Wi-Fi over the mesh link, and its arrival heard by the kit's
// poll.

#include "sdk/activator/search/JVASActivatorMeshServices.h"

#include <algorithm>
#include <cstdio>

#include "foundation/log/JVLogger.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"

namespace {

constexpr const char* kGatewayLog = "JVActivatorModule";
constexpr double kGatewayWifiTimeout = 100;

} // namespace

// Lowercase hex with at least two digits: 5 gives "05", 26 gives "1a" and 300 gives "12c". The
// longest result is eight digits, which fits the buffer.
std::string JVASActivatorBleMeshService::nodeIdText(std::uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x", unsigned(address));
    return text;
}

void JVASActivatorBleMeshService::activeMeshGateWay(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry || !entry->bleMeshDeviceModel)
        return;
    // The checks come before any state changes, so a refused call leaves a gateway run in progress
    // untouched.
    if (entry->ssid.empty())
        return failEntries({ entry }, JVActivatorErrors::badArgument("the gateway needs the Wi-Fi name"));
    if (JVCurrentMesh::meshId().empty())
        return failEntries({ entry }, JVActivatorErrors::badArgument("the home has no proprietary mesh"));
    m_gatewayEntry = entry;
    // A new number for each run makes token answers meant for an earlier gateway recognisable.
    ++m_gatewayRun;
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->setDelegate(weakFromThis<JVASActivatorBleMeshService>());
    manager->activeMeshDevice(entry->bleMeshDeviceModel);
}

void JVASActivatorBleMeshService::activeWifiDevice(const std::string&, std::uint32_t address, std::uint32_t mac,
    const std::optional<NSError>& error)
{
    // A pairing answer that arrives after the run has ended finds no entry and is ignored.
    if (!m_gatewayEntry)
        return;
    if (error)
        return gatewayFailed(*error);
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->setWifiMac(mac);
    auto node = m_gatewayEntry->bleMeshDeviceModel;
    std::string authKey = JVBLEMeshContext::sharedInstance()->authKey();
    auto weak = weakFromThis<JVASActivatorBleMeshService>();
    // If this is run 4 and the run ends, the number becomes 5 and the token is dropped. Testing
    // the entry alone would not do, as a newer run may have set another one.
    std::uint64_t run = m_gatewayRun;
    JarvoSmartActivator::sharedInstance()->getTokenWithMeshId(JVCurrentMesh::meshId(), nodeIdText(address),
        node->productId, node->uuid, authKey, node->version,
        [weak, run](const std::string& token) {
            auto self = weak.lock();
            if (!self || self->m_gatewayRun != run || !self->m_gatewayEntry)
                return;
            self->m_gatewayEntry->token = token;
            self->startConfigBleMesh();
        },
        [weak, run](const NSError& failure) {
            auto self = weak.lock();
            if (!self || self->m_gatewayRun != run)
                return;
            // Shown on its own besides the failed result; the other gateway failures are only
            // reported as results.
            self->showError(failure);
            self->gatewayFailed(failure);
        });
}

void JVASActivatorBleMeshService::startConfigBleMesh()
{
    if (!m_gatewayEntry)
        return;
    auto kit = JarvoSmartActivator::sharedInstance();
    // Takes over the shared kit's delegate before the start, so the arrival comes to this service;
    // endGatewayRun gives it up again.
    kit->setDelegate(weakFromThis<JVASActivatorBleMeshService>());
    JVLOG(0, kGatewayLog, "mesh gateway takes the Wi-Fi of %s", m_gatewayEntry->ssid.c_str());
    kit->startBleMeshConfigWiFiWithSsid(m_gatewayEntry->ssid, m_gatewayEntry->password, m_gatewayEntry->token,
        kGatewayWifiTimeout);
}

void JVASActivatorBleMeshService::activator_didReceiveDevice_error(JarvoSmartActivator&,
    const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error)
{
    if (!m_gatewayEntry)
        return;
    // No device means the run failed; a common error stands in when the kit gives none.
    if (!device)
        return gatewayFailed(error.value_or(JVSearchCommonError()));
    // An id that was already reported is ignored, and the run goes on.
    if (std::find(m_gatewaysOnline.begin(), m_gatewaysOnline.end(), device->devId()) != m_gatewaysOnline.end())
        return;
    m_gatewaysOnline.push_back(device->devId());
    // A new entry carries the result, so the chosen one keeps its status. Its fields must be
    // copied before endGatewayRun lets go of m_gatewayEntry.
    auto result = std::make_shared<JVActivatorDeviceModel>();
    result->deviceModelType = JVActivatorKindBleMeshWifi;
    result->deviceStatus = JVActivatorStatusAdded;
    result->bleMeshDeviceModel = m_gatewayEntry->bleMeshDeviceModel;
    result->activatorType = JVASActivatorBleMesh;
    result->deviceModel = device;
    result->name = device->name().empty() ? m_gatewayEntry->name : device->name();
    result->iconUrl = m_gatewayEntry->iconUrl;
    // Must precede the report: the delegate may run at once and start the next gateway, which a
    // later call would end.
    endGatewayRun();
    reportResults({ result }, std::nullopt);
}

void JVASActivatorBleMeshService::gatewayFailed(const NSError& error)
{
    // Keeps the entry alive past endGatewayRun, which clears the member. If there was none, the
    // run is still wound up but nothing is reported.
    auto entry = m_gatewayEntry;
    endGatewayRun();
    if (!entry)
        return;
    entry->error = error;
    failEntries({ entry }, error);
}

void JVASActivatorBleMeshService::endGatewayRun()
{
    m_gatewayEntry.reset();
    // Raised at the end too, so a token still on its way cannot start the Wi-Fi step.
    ++m_gatewayRun;
    auto kit = JarvoSmartActivator::sharedInstance();
    // The kit and the manager are shared, so each is stopped only while this service is its
    // delegate. The delegate is cleared first, so the stop reports nothing back here.
    if (kit->delegate().get() == static_cast<JarvoSmartActivatorDelegate*>(this)) {
        kit->setDelegate({});
        kit->stopConfigWiFi();
    }
    auto manager = JVBLEMeshManager::sharedInstance();
    if (manager->currentDelegate().lock().get() == static_cast<JVBLEMeshManagerDelegate*>(this)) {
        manager->setDelegate({});
        manager->stopActiveDevice();
    }
}
