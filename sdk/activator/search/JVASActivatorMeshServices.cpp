/*
 * Searches for and pairs two kinds of mesh nodes on top of one shared run. Each subclass scans
 * through its own manager, builds entries from the nodes it hears, filters repeats, looks up
 * product names and reports the finds. The shared startConfig then either hands an action to the
 * caller or opens the view and calls the subclass's startBatch, whose outcomes return through the
 * manager's callbacks to nodeAdded and nodeFailed. Those two fill m_finished, which finishAction
 * compares with m_scanned to settle what the run achieved.
 */
#include "sdk/activator/search/JVASActivatorMeshServices.h"

#include "sdk/activator/search/JVAtivatorUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSDate.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshSettings.h"
#include "sdk/mesh/blemesh/JVCurrentMesh.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"

JV_REGISTER_CLASS(JVASActivatorBleMeshService);
JV_REGISTER_CLASS(JVASActivatorSigMeshService);

namespace {

constexpr const char* kMeshSearchLog = "JVActivatorModule";

// Returns the shared entry itself, so a change made through it shows in the list as well. An empty
// id matches nothing: two nodes without an id are not taken for one another.
JVActivatorDeviceModelPtr samePeripheral(const JVActivatorDeviceModels& list, const std::string& id)
{
    if (id.empty())
        return nullptr;
    for (const auto& entry : list)
        if (entry && entry->meshPeripheralId() == id)
            return entry;
    return nullptr;
}

// The result is never null, so callers can store it and read its device id without a test.
std::shared_ptr<JarvoSmartDeviceModel> cloudModelOf(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model) {
        // The cache may not hold the new node yet: the entry still names it.
        model = std::make_shared<JarvoSmartDeviceModel>();
        model->setDevId(devId);
    }
    return model;
}

} // namespace

// The shared run ---------------------------------------------------------------

std::uint64_t JVASActivatorMeshRunService::retryStatusOfCode(long code)
{
    // Only the codes listed here leave a node open to another attempt: 4011 gives Retry, while an
    // unlisted code such as 4013 gives Failed.
    switch (code) {
    case 3090: case 3091: case 3092: case 4010: // mesh login
    case 4011: // the auth key request timed out
    case 3094: case 3095: case 4012: // node id reset
        return JVActivatorStatusRetry;
    default:
        return JVActivatorStatusFailed;
    }
}

std::shared_ptr<JVMeshActivateViewing> JVASActivatorMeshRunService::meshActivatorView()
{
    if (!m_viewMade) {
        // Records the attempt, not its success. The factory is asked at most once, and if it is
        // absent or returns null the view stays null for good, which is why callers test it.
        m_viewMade = true;
        if (auto make = JVSearchActivatorEnvironment::current().meshActivateView)
            m_view = make(weakFromThis<JVASActivatorMeshRunService>());
    }
    return m_view;
}

// True means the node is new and was added; false tells the subclass to stay silent about a
// repeat.
bool JVASActivatorMeshRunService::listScanned(const JVActivatorDeviceModelPtr& entry)
{
    if (samePeripheral(m_scanned, entry->meshPeripheralId()))
        return false;
    m_scanned.push_back(entry);
    return true;
}

void JVASActivatorMeshRunService::startConfig(const JVActivatorDeviceModels& entries)
{
    if (entries.empty() || !entries.back())
        return;
    auto entry = entries.back();
    // Must come before the test against nodeKind(): a gateway's kind differs from it and would be
    // dropped there without a word.
    if (entry->deviceModelType == JVActivatorKindBleMeshWifi && nodeKind() == JVActivatorKindBleMesh) {
        reportAction(JVSearchActionNeedWifi, { entry });
        return;
    }
    if (entry->deviceModelType != nodeKind())
        return;
    // With a custom interface the caller takes over at this point, but only if its delegate
    // answers this action. Otherwise the code falls through to the view.
    if (m_isCustomUI) {
        if (auto d = delegate(); d && d->respondsTo(JVSearchActivatorOp::ActionDeviceModels)) {
            reportAction(JVSearchActionCustomMesh, { entry });
            return;
        }
    }
    auto view = meshActivatorView();
    if (view) {
        // After a stopped run the view shows the stored results and no new batch starts. Before
        // that, it gets the chosen nodes and the batch begins below, even when there is no view.
        if (m_hasActivated)
            view->reloadView(m_finished);
        else
            view->setOriginalDevices(entry->members());
        view->show();
    }
    if (!m_hasActivated)
        startBatch(entry->members());
}

void JVASActivatorMeshRunService::reportNodeResult(const JVActivatorDeviceModelPtr& entry,
    const std::optional<NSError>& error)
{
    // A result goes to one place only: to the delegate of a custom interface, or else to the view.
    auto d = delegate();
    if (m_isCustomUI && d && d->respondsTo(JVSearchActivatorOp::DidReceiveDevice)) {
        d->searchActivator_didReceiveDevice_error(this, entry, error);
        return;
    }
    if (auto view = meshActivatorView())
        view->showActivatoredDevice(entry);
}

void JVASActivatorMeshRunService::nodeAdded(const JVActivatorDeviceModelPtr& node, const std::string& devId)
{
    std::string id = node->meshPeripheralId();
    if (!m_isCustomUI) {
        // The copy holds the same shared entries, so the changes below reach m_finished too, while
        // the loop stays valid should reloadView lead to a change of the member list.
        JVActivatorDeviceModels copy = m_finished;
        for (const auto& entry : copy)
            if (entry->meshPeripheralId() == id && entry->deviceStatus == JVActivatorStatusRetry) {
                entry->deviceModel = cloudModelOf(devId);
                entry->deviceStatus = JVActivatorStatusAdded;
                entry->deviceModelType = nodeKind();
                if (auto view = meshActivatorView())
                    view->reloadView(copy);
                return;
            }
    }
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->deviceModelType = nodeKind();
    entry->activatorType = m_activatorType;
    entry->bleMeshDeviceModel = node->bleMeshDeviceModel;
    entry->sigMeshDeviceModel = node->sigMeshDeviceModel;
    entry->deviceModel = cloudModelOf(devId);
    entry->deviceStatus = JVActivatorStatusAdded;
    // Compared by device id, since the node is in the cloud now. A repeated success is not stored
    // again, yet it is still reported.
    bool known = std::any_of(m_finished.begin(), m_finished.end(),
        [&](const auto& e) { return e->deviceModel && e->deviceModel->devId() == devId; });
    if (!known)
        m_finished.push_back(entry);
    reportNodeResult(entry, std::nullopt);
}

void JVASActivatorMeshRunService::nodeFailed(const JVActivatorDeviceModelPtr& node, const NSError& error,
    std::uint64_t status)
{
    std::string id = node->meshPeripheralId();
    // Without a custom interface, a node already in the list had its outcome before, so its row is
    // changed in place and nothing new is reported.
    if (!m_isCustomUI && !m_finished.empty()) {
        JVActivatorDeviceModels copy = m_finished;
        if (auto entry = samePeripheral(copy, id)) {
            // A node that fails again is not offered another retry.
            entry->deviceStatus = JVActivatorStatusFailed;
            if (auto view = meshActivatorView())
                view->reloadView(copy);
            return;
        }
    }
    // Copies the whole node, then drops its group members and cloud device, so the entry stands
    // for one node that was not added.
    auto entry = std::make_shared<JVActivatorDeviceModel>(*node);
    entry->deviceModelType = nodeKind();
    entry->activatorType = m_activatorType;
    entry->deviceLists.clear();
    entry->deviceModel.reset();
    entry->deviceStatus = status;
    entry->error = error;
    // This matters with a custom interface, where the branch above is skipped: a node that fails
    // twice keeps its first row, and the new failure is only reported.
    if (!samePeripheral(m_finished, id))
        m_finished.push_back(entry);
    reportNodeResult(entry, error);
}

void JVASActivatorMeshRunService::lookUpProduct(const std::string& productId, const std::string& mac,
    std::function<void(const std::optional<JVDeviceConfigInfo>&)> done)
{
    // A lookup function set from outside takes the place of the subclass's own request. Either
    // way, done is passed to just one of them.
    if (m_productLookup)
        return m_productLookup(productId, mac, std::move(done));
    askProductInfo(productId, mac, std::move(done));
}

void JVASActivatorMeshRunService::stopConfigRun()
{
    stopRun();
    // Makes the next startConfig show the stored results instead of pairing again.
    m_hasActivated = true;
}

void JVASActivatorMeshRunService::finishAction()
{
    // Stopping first takes the manager's delegate away, so no further node result should change
    // the list while it is judged.
    stopConfigRun();
    bool added = std::any_of(m_finished.begin(), m_finished.end(),
        [](const auto& e) { return e->deviceStatus == JVActivatorStatusAdded; });
    // One added node is enough to report the whole list, failed nodes included.
    if (added) {
        reportResults(m_finished, std::nullopt);
        return;
    }
    // Reached only when nothing was added. With three nodes scanned and one failed, 1 is less than
    // 3, so the two without an outcome are appended below as Retry. Nothing is reported on this
    // path; the rows wait in m_finished until startConfig passes them to the view.
    if (m_finished.size() >= m_scanned.size())
        return;
    for (const auto& scanned : m_scanned) {
        if (samePeripheral(m_finished, scanned->meshPeripheralId()))
            continue;
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = nodeKind();
        entry->activatorType = m_activatorType;
        entry->bleMeshDeviceModel = scanned->bleMeshDeviceModel;
        entry->sigMeshDeviceModel = scanned->sigMeshDeviceModel;
        entry->name = scanned->name;
        entry->iconUrl = scanned->iconUrl;
        entry->deviceStatus = JVActivatorStatusRetry;
        m_finished.push_back(entry);
    }
}

// Proprietary mesh ------------------------------------------------------------

bool JVASActivatorBleMeshService::isGateway(const JVBleMeshDeviceModel& node)
{
    if (node.type == kGatewayType)
        return true;
    // Without two characters there is no full byte to read, so the node counts as a plain one.
    if (node.vendorInfo.size() < 2)
        return false;
    // Takes the first two characters as one hexadecimal byte and tests its bit 0x08: "08" and "1A"
    // (16 + 8 + 2) mark a gateway, "04" does not. Text that is not hexadecimal parses as 0 and so
    // gives a plain node.
    unsigned long first = std::strtoul(node.vendorInfo.substr(0, 2).c_str(), nullptr, 16);
    return (first & 0x08) != 0;
}

void JVASActivatorBleMeshService::startSearchDevice()
{
    std::int64_t homeId = currentHomeId();
    if (homeId <= 0)
        return;
    // A mesh in the cache lets the scan start at once. Otherwise it is requested, and the scan
    // begins when the answer arrives, if the service still exists.
    if (auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, false)) {
        scanInMesh(mesh);
        return;
    }
    auto weak = weakFromThis<JVASActivatorBleMeshService>();
    JVAtivatorUtil::getMeshModelWithType(JVAtivatorUtil::kBleMesh, homeId,
        [weak](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) {
            if (auto self = weak.lock())
                self->scanInMesh(mesh);
        });
}

void JVASActivatorBleMeshService::scanInMesh(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)
{
    // Pairing registers new nodes through the current mesh.
    JVCurrentMesh::setMeshModel(mesh);
    JarvoSmartBleMesh::setCurrent(JarvoSmartBleMesh::bleMeshWithMeshId(mesh->meshId(), mesh->homeId()));
    JVBLEMeshManager::start();
    auto manager = JVBLEMeshManager::sharedInstance();
    // Set before the scan starts, so that the first nodes found already reach didScanDevice.
    manager->setDelegate(weakFromThis<JVASActivatorBleMeshService>());
    manager->startScanWithName(kBLEMeshUnpairedName, JVBLEMeshSettings::factoryPassword(), true, 0, 0);
}

JVActivatorDeviceModelPtr JVASActivatorBleMeshService::nodeEntry(const std::shared_ptr<JVBleMeshDeviceModel>& node) const
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->bleMeshDeviceModel = node;
    entry->deviceModelType = isGateway(*node) ? JVActivatorKindBleMeshWifi : JVActivatorKindBleMesh;
    entry->activatorType = m_activatorType;
    // Only a product that was looked up before gives a name here; for others the name stays empty
    // until describe has its answer.
    if (auto it = m_meshInfo.find(node->productId); it != m_meshInfo.end()) {
        entry->name = it->second.name;
        entry->iconUrl = it->second.icon;
    }
    return entry;
}

void JVASActivatorBleMeshService::askProductInfo(const std::string& productId, const std::string&, ProductDone done)
{
    // Success and failure both end in done, a failure as an empty optional, so describe has a
    // single path to continue on.
    infoViewModel()->getProductInfoByProductId(productId, "", "",
        [done, productId](const JVActivatorDeviceModelPtr& product) {
            done(JVDeviceConfigInfo { .name = product->name, .icon = product->iconUrl, .productId = productId });
        },
        [done](const NSError&) { done(std::nullopt); });
}

void JVASActivatorBleMeshService::didScanDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node)
{
    // nodeEntry dereferences the node, so a null one has to stop here.
    if (node)
        describe(nodeEntry(node));
}

void JVASActivatorBleMeshService::describe(const JVActivatorDeviceModelPtr& entry)
{
    const std::string productId = entry->bleMeshDeviceModel->productId;
    // A cached product with an empty name does not count as known and is asked for again.
    if (auto it = m_meshInfo.find(productId); it != m_meshInfo.end() && !it->second.name.empty()) {
        list(entry);
        return;
    }
    auto weak = weakFromThis<JVASActivatorBleMeshService>();
    // Repeats are filtered only in list, after the answer, so a node heard twice meanwhile asks
    // twice but is reported once. A failed lookup still lists the node, without a name.
    lookUpProduct(productId, "", [weak, entry, productId](const std::optional<JVDeviceConfigInfo>& info) {
        auto self = weak.lock();
        if (!self)
            return;
        if (info) {
            entry->name = info->name;
            entry->iconUrl = info->icon;
            self->m_meshInfo[productId] = *info;
        }
        self->list(entry);
    });
}

void JVASActivatorBleMeshService::list(const JVActivatorDeviceModelPtr& entry)
{
    // Gateways go to a list of their own. They stay out of m_scanned, so finishAction weighs only
    // plain nodes against the finished ones.
    if (entry->deviceModelType == JVActivatorKindBleMeshWifi) {
        if (samePeripheral(m_gateways, entry->meshPeripheralId()))
            return;
        m_gateways.push_back(entry);
    } else if (!listScanned(entry)) {
        return;
    }
    reportFound(entry);
}

void JVASActivatorBleMeshService::startBatch(const JVActivatorDeviceModels&)
{
    // The manager pairs every plain node of its current scan in one batch.
    auto manager = JVBLEMeshManager::sharedInstance();
    // Set anew for each batch, because stopRun takes the delegate away and the results would then
    // reach nobody.
    manager->setDelegate(weakFromThis<JVASActivatorBleMeshService>());
    manager->activeMeshDeviceIncludeGateway(false);
}

void JVASActivatorBleMeshService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    if (entry->deviceModelType == JVActivatorKindBleMesh) {
        startBatch(entry->members());
        return;
    }
    if (entry->deviceModelType == JVActivatorKindBleMeshWifi)
        activeMeshGateWay(entry);
}

// Pairs just the given node, where startBatch leaves the choice to the manager.
void JVASActivatorBleMeshService::configDeivce(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry || !entry->bleMeshDeviceModel)
        return;
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->setDelegate(weakFromThis<JVASActivatorBleMeshService>());
    manager->activeMeshDevice(entry->bleMeshDeviceModel);
}

void JVASActivatorBleMeshService::stopRun()
{
    auto manager = JVBLEMeshManager::sharedInstance();
    // The delegate is removed before the stop, so nodes broken off by it do not come back as
    // failures.
    manager->setDelegate({});
    manager->stopActiveDevice();
}

void JVASActivatorBleMeshService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    if (!(mask & JVASActivatorBleMesh))
        return;
    // A gateway in the middle of its run stops with the search.
    if (m_gatewayEntry)
        endGatewayRun();
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->setDelegate({});
    // Ends the scan; ending a pairing batch is a separate call, made in stopRun.
    manager->stopScan();
}

void JVASActivatorBleMeshService::didActiveSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node,
    const std::string& devId)
{
    if (!node)
        return;
    auto entry = nodeEntry(node);
    // nodeEntry may have classed the node as a gateway from its data, but a batch row must carry
    // the plain kind, which startConfig compares with nodeKind().
    entry->deviceModelType = JVActivatorKindBleMesh;
    nodeAdded(entry, devId);
}

void JVASActivatorBleMeshService::didFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node,
    const NSError& error)
{
    // A gateway's failure ends its own run (activeWifiDevice), not a batch row.
    if (!node || (m_gatewayEntry && node->isGateway()))
        return;
    auto entry = nodeEntry(node);
    entry->deviceModelType = JVActivatorKindBleMesh;
    nodeFailed(entry, error, retryStatusOfCode(error.code()));
}

// SIG mesh --------------------------------------------------------------------

void JVASActivatorSigMeshService::startSearchDevice()
{
    std::int64_t homeId = currentHomeId();
    if (homeId <= 0)
        return;
    // The last argument selects the SIG mesh of the home; the proprietary service passes false.
    if (auto mesh = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, true)) {
        scanInMesh(mesh);
        return;
    }
    auto weak = weakFromThis<JVASActivatorSigMeshService>();
    JVAtivatorUtil::getMeshModelWithType(JVAtivatorUtil::kSigMesh, homeId,
        [weak](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) {
            if (auto self = weak.lock())
                self->scanInMesh(mesh);
        });
}

void JVASActivatorSigMeshService::scanInMesh(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh)
{
    // Kept for startBatch, which has to name the mesh the nodes will join. A batch therefore
    // relies on a scan having been set up first.
    m_mesh = mesh;
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    manager->setDelegate(weakFromThis<JVASActivatorSigMeshService>());
    manager->startScanWithScanType(0, mesh);
}

JVActivatorDeviceModelPtr JVASActivatorSigMeshService::nodeEntry(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) const
{
    auto entry = std::make_shared<JVActivatorDeviceModel>();
    entry->sigMeshDeviceModel = info;
    entry->deviceModelType = JVActivatorKindSigMesh;
    entry->activatorType = m_activatorType;
    // The key joins product id and mac, because the lookup takes both; the proprietary service
    // keys by product id alone.
    if (auto it = m_meshInfo.find(info.productId + info.mac); it != m_meshInfo.end()) {
        entry->name = it->second.name;
        entry->iconUrl = it->second.icon;
    }
    return entry;
}

void JVASActivatorSigMeshService::sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager&,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info)
{
    if (info.provisionType != 1)
        return;
    auto entry = nodeEntry(info);
    // Listed before the lookup, so a node heard again while the answer is pending neither asks nor
    // reports twice. The listed entry is the same object that the callback names later.
    if (!listScanned(entry))
        return;
    std::string key = info.productId + info.mac;
    // nodeEntry has already filled in name and icon from this cached record, so the entry can be
    // reported at once.
    if (m_meshInfo.count(key)) {
        reportFound(entry);
        return;
    }
    auto weak = weakFromThis<JVASActivatorSigMeshService>();
    // The key is captured by value, as the scanned info is only a reference and may be gone when
    // the answer comes. Inside the block, info means the product found, not the node.
    lookUpProduct(info.productId, info.mac, [weak, entry, key](const std::optional<JVDeviceConfigInfo>& info) {
        auto self = weak.lock();
        if (!self)
            return;
        if (info && !info->name.empty()) {
            entry->name = info->name;
            entry->iconUrl = info->icon;
            self->m_meshInfo[key] = *info;
        } else {
            // The fallback name is not cached, so the same key is looked up again if it turns up
            // under another peripheral id.
            entry->name = kUnnamedNode;
        }
        self->reportFound(entry);
    });
}

const std::shared_ptr<JVAddDeviceService>& JVASActivatorSigMeshService::addService()
{
    if (!m_addService)
        m_addService = std::make_shared<JVAddDeviceService>();
    return m_addService;
}

void JVASActivatorSigMeshService::askProductInfo(const std::string& productId, const std::string& mac, ProductDone done)
{
    // Both callbacks hold the lookup service, which keeps it alive until the answer is in, even if
    // this object is destroyed first.
    auto service = addService();
    service->getProductInfoWithProductId(productId, "", mac,
        [done, service](const std::optional<JVDeviceConfigInfo>& info) { done(info); },
        [done, service](const NSError&) { done(std::nullopt); });
}

void JVASActivatorSigMeshService::startBatch(const JVActivatorDeviceModels& nodes)
{
    std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices;
    // Entries without SIG mesh data are left out, so the manager gets only nodes it can address.
    for (const auto& node : nodes)
        if (node && node->sigMeshDeviceModel)
            devices.push_back(*node->sigMeshDeviceModel);
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    manager->setDelegate(weakFromThis<JVASActivatorSigMeshService>());
    manager->startActive(devices, m_mesh);
}

void JVASActivatorSigMeshService::activeDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (entry && entry->deviceModelType == JVActivatorKindSigMesh)
        startBatch(entry->members());
}

void JVASActivatorSigMeshService::configDeivce(const JVActivatorDeviceModelPtr& entry)
{
    // A list of one sends a single node through the same batch path; here the data decides, not
    // the entry's kind.
    if (entry && entry->sigMeshDeviceModel)
        startBatch({ entry });
}

void JVASActivatorSigMeshService::stopRun()
{
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    manager->setDelegate({});
    manager->stopActiveDevice();
}

void JVASActivatorSigMeshService::stopConfig(std::int64_t mask, const JVSearchActivatorConfig&, bool)
{
    if (!(mask & JVASActivatorSigMesh))
        return;
    // Calls stopRun and not stopConfigRun, so m_hasActivated keeps its value and a later
    // startConfig can still begin a batch.
    stopRun();
}

void JVASActivatorSigMeshService::sigMeshManager_didActiveSubDevice(JarvoSmartSIGMeshManager&,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const std::string& devId)
{
    nodeAdded(nodeEntry(info), devId);
}

void JVASActivatorSigMeshService::sigMeshManager_didFailToActiveDevice(JarvoSmartSIGMeshManager&,
    const JarvoSmartSIGMeshDiscoverDeviceInfo& info, const NSError& error)
{
    // The code is not put through retryStatusOfCode: a failed SIG node is final here, and Retry
    // rows come only from finishAction.
    nodeFailed(nodeEntry(info), error, JVActivatorStatusFailed);
}
