// The SIG mesh manager's data-point, group and reset roads: commands go
// through the logged-in proxy node, statuses come back to the report
// service, and the online manager watches that nodes answer.

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JVSmartSIGMeshAPMUtil.h"
#include "sdk/mesh/sig/JVSIGMeshLightMath.h"
#include "sdk/mesh/sig/JVSIGMeshPublishService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshErrors.h"

// Sends data-point writes, status queries, group changes and node resets to mesh nodes, and passes
// their statuses on. Outgoing work checks the proxy connection, asks a planner or message factory
// for messages and hands them to the proxy node; status queries can go through a gateway instead.
// Incoming statuses enter by the proxyNode callbacks and reach the report service or the delegate.
// Publishing and status queries enter a node in the online manager's record, and the report
// service's callback takes it out. Group changes share one queue and run one at a time.
#define ROAD_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace sigroad {

// High byte first, and only the low 16 bits survive: 0xC001 becomes C0 01.
Bytes be16(std::uint32_t value) { return Bytes { std::uint8_t(value >> 8), std::uint8_t(value) }; }

// The mask limits the text to four digits plus the terminator, so it fits the buffer; 0xC001 gives
// "c001".
std::string hex4(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// Picks the gateway call only when the device names a parent and that parent is in the home cache;
// a parent id with no cached device takes the direct call. Either way the two callbacks fold into
// a single done, with an empty status for success.
void cloudRemoval(const JarvoSmartBleMeshModel& mesh, const JarvoSmartDeviceModel& device,
    JarvoSmartSIGMeshManager::Done done)
{
    auto road = JarvoSmartBleMesh::bleMeshWithMeshId(mesh.meshId(), mesh.homeId());
    auto ok = [done] { done({}); };
    auto failed = [done](const NSError& e) { done(std::unexpected(e)); };
    bool underGateway = !device.parentId().empty()
        && JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(device.parentId());
    if (underGateway)
        road->removeMeshSubDeviceWithGatewayId(device.parentId(), device.devId(), ok, failed);
    else
        road->removeMeshSubDevice(device.devId(), ok, failed);
}

}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartSIGMeshManager::sigDevices() const
{
    // A supplied device source replaces the cache lookup entirely, so neither the mesh check nor
    // the type filter below applies to it.
    if (m_devices)
        return m_devices();
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> out;
    if (!m_mesh)
        return out;
    for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(m_mesh->homeId()))
        if (device->deviceType() == 12)
            out.push_back(device);
    return out;
}

// Built on first use. The manager is owned by this object, so its hooks hold weak pointers; strong
// ones would form a cycle and keep both alive. Once this object is gone the hooks answer not
// logged in, no devices, and send nothing.
const std::shared_ptr<JVSIGMeshNodeOnlineManager>& JarvoSmartSIGMeshManager::onlineManager()
{
    if (!m_onlineManager) {
        std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
        JVSIGMeshNodeOnlineManager::Hooks hooks;
        hooks.isLogin = [weak] {
            auto self = weak.lock();
            return self && self->proxyReady();
        };
        hooks.devices = [weak] {
            auto self = weak.lock();
            return self ? self->sigDevices() : std::vector<std::shared_ptr<JarvoSmartDeviceModel>> {};
        };
        hooks.sendOnOffGet = [weak](const Bytes& address) {
            if (auto self = weak.lock())
                self->getOnoffState(address);
        };
        m_onlineManager = JVSIGMeshNodeOnlineManager::create(std::move(hooks), m_scheduler);
    }
    return m_onlineManager;
}

// Also built on first use with weak captures. Its second callback closes the loop opened by
// publishDps and getDeviceStatus: a node that reports is dropped from the online manager's operate
// record.
JVSIGMeshReportService& JarvoSmartSIGMeshManager::reportService()
{
    if (!m_reportService) {
        std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
        m_reportService = std::make_unique<JVSIGMeshReportService>(
            [weak] {
                auto self = weak.lock();
                return self ? self->sigDevices() : std::vector<std::shared_ptr<JarvoSmartDeviceModel>> {};
            },
            [weak](const std::string& nodeId) {
                if (auto self = weak.lock())
                    self->onlineManager()->removeFromOperateRecordListWhenNodeReport(nodeId);
            });
    }
    return *m_reportService;
}

// Login alone is not enough: the proxy node must exist and still be connected, so a dropped link
// makes this false even while m_isLogin stays set.
bool JarvoSmartSIGMeshManager::proxyReady() const { return m_isLogin && m_proxyNode && m_proxyNode->isConnected(); }

// Checks only that a proxy node exists; callers that need a live, logged-in link test proxyReady
// first. Done may be empty here, as it is for the status queries.
void JarvoSmartSIGMeshManager::send(const Bytes& address, const JVSIGMeshCommondModel& message, bool, Done done)
{
    if (!m_proxyNode) {
        if (done)
            done(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the SIG mesh is not connected")));
        return;
    }
    m_proxyNode->createSessionWithDestinationAddress(address, message, std::move(done));
}

// Done must be callable, because the early exits invoke it without a test. It is called once for
// the whole write, however many messages the plan holds. Afterwards the target is put in the
// online manager's record only if its first address byte is below 0x80; an id that does not decode
// falls back to C0 and is not watched.
void JarvoSmartSIGMeshManager::publishDps(const std::string& nodeId, const std::vector<JarvoSmartSchemaModel>& schema,
    const Value& dps, const std::string& pcc, bool useUnacknowledged, Done done)
{
    // Recorded before the connection check, so attempts that fail for lack of a proxy are counted
    // too.
    JVSmartSIGMeshAPMUtil::putPublish(nodeId, dps, useUnacknowledged, JVSIGMeshLightMath::needUseVendor(pcc));
    if (!proxyReady())
        return done(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the SIG mesh is not connected")));
    auto sends = JVSIGMeshPublishService::plan(nodeId, pcc, schema, dps, useUnacknowledged);
    if (!sends)
        return done(std::unexpected(sends.error()));
    ROAD_LOG(1, "use ble to publish %zu message(s) to %s", sends->size(), nodeId.c_str());
    // With nothing to send no completion would ever arrive, so success has to be reported here.
    if (sends->empty())
        return done({});
    struct Pending {
        std::size_t left;
        Done done;
    };
    // The completions share this one countdown. With three messages, three successes finish on the
    // third; if the second fails, done gets that error at once and the third completion finds done
    // empty and returns.
    auto pending = std::make_shared<Pending>(Pending { sends->size(), std::move(done) });
    for (const auto& s : *sends)
        send(s.address, s.message, useUnacknowledged, [pending](Status sent) {
            if (!pending->done)
                return;
            if (!sent || --pending->left == 0) {
                // Done is moved out and cleared before the call, so a completion that arrives
                // while it runs cannot call it a second time.
                auto finish = std::move(pending->done);
                pending->done = nullptr;
                finish(sent);
            }
        });
    // Groups have no single node to watch.
    if (hexDecode(nodeId).value_or(Bytes { 0xC0, 0 })[0] < 0x80)
        onlineManager()->addToOperateRecordList(nodeId, useUnacknowledged);
}

// Passes no completion: the state comes back later through proxyNode_receivedGenericOnOffStatus.
// The online manager uses this as its probe.
void JarvoSmartSIGMeshManager::getOnoffState(const Bytes& address)
{
    send(address, JVSIGMeshCommondModel::genericOnOffGet(), false);
}

namespace {

constexpr std::int64_t kGatewayQueryProtocol = 31;

// The points a status query asks a gateway for: every point of a vendor
// product, else the ones its standard models carry.
std::vector<std::int64_t> statusDpIds(const JarvoSmartDeviceModel& device)
{
    static const std::vector<std::string> lightCodes { "switch_led", "bright_value", "temp_value", "colour_data",
        "work_mode" };
    const std::string& pcc = device.pcc();
    // A vendor product takes every point. Otherwise a code starting with '2' takes switch_1 to
    // switch_7, so switch_8 and switch_led are left out, and one starting with '1' takes the light
    // codes listed above. Other codes yield an empty list.
    bool vendor = JVSIGMeshLightMath::needUseVendor(pcc);
    std::vector<std::int64_t> ids;
    for (const auto& schema : device.schemaArray()) {
        bool wanted = vendor;
        if (!vendor && pcc[0] == '2')
            wanted = schema.code.size() == 8 && schema.code.starts_with("switch_") && schema.code[7] >= '1'
                && schema.code[7] <= '7';
        else if (!vendor && pcc[0] == '1')
            wanted = std::find(lightCodes.begin(), lightCodes.end(), schema.code) != lightCodes.end();
        std::int64_t id = 0;
        // The whole id must be a number: "12" is kept, while "12a" parses as 12 but stops before
        // the end and is dropped.
        auto [end, ec] = std::from_chars(schema.dpId.data(), schema.dpId.data() + schema.dpId.size(), id);
        if (wanted && ec == std::errc() && end == schema.dpId.data() + schema.dpId.size())
            ids.push_back(id);
    }
    return ids;
}

// The gateway road has no answer of its own: the node's points come back as reports.
void queryThroughGateway(const JarvoSmartDeviceModel& device, const std::vector<std::int64_t>& ids)
{
    // An empty list sends nothing, so a device with no matching points causes no gateway traffic.
    if (ids.empty())
        return;
    Value dpIds = Value::array();
    for (std::int64_t id : ids)
        dpIds.append(id);
    if (auto object = JarvoSmartDevice::deviceWithDeviceId(device.devId()))
        object->publishCustomMessageWithData(Value::dict({ { "cid", Value::array({ device.nodeId() }) }, { "dpId", dpIds } }),
            kGatewayQueryProtocol, [] {}, [](const NSError&) {});
}

}

// Tries the gateway first: a cloud-online device is queried there and never over the proxy, even
// when no points match. The proxy road needs a two-byte node address and a ready proxy. Each
// refusal is silent, since there is no completion to tell.
void JarvoSmartSIGMeshManager::getDeviceStatus(const JarvoSmartDeviceModel& device)
{
    const std::string& pcc = device.pcc();
    if (pcc.size() <= 3 || device.nodeId().empty())
        return;
    if (device.isCloudOnline()) {
        queryThroughGateway(device, statusDpIds(device));
        return;
    }
    auto node = hexDecode(device.nodeId());
    if (!node || node->size() != 2 || !proxyReady())
        return;
    // A device that is online, but not over the BLE mesh, is skipped. One that is offline on both
    // counts is still asked, which lets an answer show that it is back.
    if (!device.isMeshBleOnline() && device.isOnline())
        return;
    std::uint16_t address = std::uint16_t((*node)[0] << 8 | (*node)[1]);
    if (pcc[0] == '2') {
        // Switch elements sit on consecutive addresses, each asked on its own: three elements from
        // 0x0005 means 0x0005, 0x0006 and 0x0007.
        for (int i = 0; i < JVSIGMeshLightMath::switchElementCount(pcc); ++i)
            getOnoffState(sigroad::be16(address + std::uint32_t(i)));
    } else if (pcc[0] == '1') {
        for (const auto& get : { JVSIGMeshCommondModel::lightLightnessGet(), JVSIGMeshCommondModel::vendorQuery({}),
                 JVSIGMeshCommondModel::lightCTLTemperatureGet(), JVSIGMeshCommondModel::lightHSLGet(),
                 JVSIGMeshCommondModel::genericOnOffGet() })
            send(*node, get, false);
    }
    // Sent after the standard reads for any product code; if the planner returns an error, this
    // query is left out and the node is still watched.
    if (auto query = JVSIGMeshPublishService::planQuery({ "0" }, device.nodeId(), pcc))
        for (const auto& s : *query)
            send(s.address, s.message, true);
    onlineManager()->addToOperateRecordList(device.nodeId(), false);
}

void JarvoSmartSIGMeshManager::queryDps(const JarvoSmartDeviceModel& device, const std::vector<std::string>& dpIds)
{
    if (device.pcc().size() <= 3 || dpIds.empty())
        return;
    // The gateway is used only while not logged in, and only if the parent is in the cache. Ids
    // that are not entirely numeric are dropped, as in statusDpIds.
    if (!m_isLogin) {
        std::vector<std::int64_t> ids;
        for (const auto& id : dpIds) {
            std::int64_t value = 0;
            if (auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
                ec == std::errc() && end == id.data() + id.size())
                ids.push_back(value);
        }
        if (!device.parentId().empty() && JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(device.parentId()))
            queryThroughGateway(device, ids);
        return;
    }
    if (!proxyReady())
        return;
    // "1120" always picks the vendor read.
    if (auto query = JVSIGMeshPublishService::planQuery(dpIds, device.nodeId(), "1120"))
        for (const auto& s : *query)
            send(s.address, s.message, true);
}

// Returns at once; the change waits its turn in the queue and its outcome reaches the delegate
// through groupDone.
void JarvoSmartSIGMeshManager::addDeviceToGroup(const std::string& devId, std::uint32_t groupAddress)
{
    m_groupChanges.push_back({ devId, groupAddress, true });
    nextGroupChange();
}

void JarvoSmartSIGMeshManager::deleteDeviceToGroup(const std::string& devId, std::uint32_t groupAddress)
{
    m_groupChanges.push_back({ devId, groupAddress, false });
    nextGroupChange();
}

void JarvoSmartSIGMeshManager::nextGroupChange()
{
    if (m_groupRunning || m_groupChanges.empty())
        return;
    // Set before the change starts, because a change that fails validation reaches groupDone
    // within this same call. Setting it afterwards would overwrite the cleared flag and stall the
    // queue.
    m_groupRunning = true;
    // Copied before pop_front, which destroys the element that front refers to.
    GroupChange change = m_groupChanges.front();
    m_groupChanges.pop_front();
    handleDeviceToGroup(std::move(change));
}

// Every refusal goes through groupDone rather than a plain return, since only that clears the
// running flag and lets the next change start.
void JarvoSmartSIGMeshManager::handleDeviceToGroup(GroupChange change)
{
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(change.devId);
    if (device && device->deviceType() != 12)
        device.reset();
    std::string nodeId = device ? device->nodeId() : "";
    using Sub = JVSIGMeshModelSubscriptionManager;
    auto key = device ? hexDecode(device->devKey()) : std::nullopt;
    auto node = hexDecode(nodeId);
    if (!device || !key || key->size() != 16 || !node || node->size() != 2)
        return groupDone(nodeId, change.groupAddress, Sub::error("invalid devId"));
    if (!proxyReady())
        return groupDone(nodeId, change.groupAddress, Sub::error("device is not connected in ble list!"));
    // The shift keeps the top two address bits: 0xBFFF gives 2 and is refused, 0xC000 gives 3 and
    // passes. 0x10000 gives 4, so the upper bound needs its own test.
    if ((change.groupAddress >> 14) <= 2 || change.groupAddress > 0xFFFF)
        return groupDone(nodeId, change.groupAddress,
            Sub::error("group address start from 0xC000, invalid group address " + std::to_string(change.groupAddress)));
    if (device->pcc().size() <= 3)
        return groupDone(nodeId, change.groupAddress, Sub::error("invalid device pcc " + device->pcc()));
    groupElements(device, change, 0, JVSIGMeshLightMath::groupElementCount(device->pcc()));
}

// Walks the elements one after another: each run's completion starts the next, and reaching count
// reports success. The first error ends the walk, leaving earlier elements as they were set.
void JarvoSmartSIGMeshManager::groupElements(std::shared_ptr<JarvoSmartDeviceModel> device, GroupChange change,
    int element, int count)
{
    if (element >= count)
        return groupDone(device->nodeId(), change.groupAddress, std::nullopt);
    if (!m_subscriptions) {
        std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
        m_subscriptions = std::make_shared<JVSIGMeshModelSubscriptionManager>(
            [weak](const Bytes& key, const Bytes& node, const JVSIGMeshCommondModel& message,
                MeshProxyConnection::StatusCompletion completion) {
                auto self = weak.lock();
                // The completion must be called even when the manager or proxy is gone; otherwise
                // the run would wait for an answer that cannot come.
                if (!self || !self->m_proxyNode)
                    return completion(std::unexpected(MeshErrors::make(MeshErrors::NotLoggedIn, "the SIG mesh is not connected")));
                self->m_proxyNode->sendConfigMessage(key, node, message, std::move(completion));
            });
    }
    // This decode and the key's below are dereferenced unchecked, relying on handleDeviceToGroup
    // having validated both strings.
    auto node = *hexDecode(device->nodeId());
    std::uint16_t base = std::uint16_t(node[0] << 8 | node[1]);
    std::uint16_t elementAddress = std::uint16_t(base + element);
    JVSIGMeshModelSubscriptionManager::Run run;
    run.nodeAddress = node;
    run.elementAddress = sigroad::be16(elementAddress);
    run.deviceKey = *hexDecode(device->devKey());
    // The group address moves along with the element. For node 0x0005 and group 0xC000, element 1
    // is address 0x0006 and subscribes to 0xC001.
    run.subscriptionAddress = sigroad::be16(change.groupAddress + std::uint32_t(element));
    for (Bytes model : JVSIGMeshLightMath::appModels(device->pcc(), elementAddress))
        run.models.push_back(std::move(model));
    ROAD_LOG(1, "add a sig mesh group %s", sigroad::hex4(change.groupAddress + std::uint32_t(element)).c_str());
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    m_subscriptions->start(std::move(run), [weak, device, change, element, count](std::optional<NSError> error) {
        auto self = weak.lock();
        if (!self)
            return;
        if (error)
            return self->groupDone(device->nodeId(), change.groupAddress, error);
        self->groupElements(device, change, element + 1, count);
    });
}

void JarvoSmartSIGMeshManager::groupDone(const std::string& nodeId, std::uint32_t groupAddress,
    std::optional<NSError> error)
{
    // The delegate is told while the running flag is still set, so a change it adds from inside
    // this callback is queued instead of starting at once. It gets the address first asked for,
    // not an element's shifted one.
    if (auto delegate = m_delegate.lock())
        delegate->sigMeshManager_didHandleGroup(*this, sigroad::hex4(groupAddress), nodeId, error);
    m_groupRunning = false;
    // The next change starts on a fresh turn of the queue, not inside this one's callback.
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    // If another change is added and starts before this turn comes, nextGroupChange sees the flag
    // and returns, so two never overlap.
    m_scheduler(0, [weak] {
        if (auto self = weak.lock())
            self->nextGroupChange();
    });
}

// Waits for no result here; vendor statuses beginning 82 02 are passed to the delegate in
// proxyNode_receivedCustomVendorStatus.
void JarvoSmartSIGMeshManager::queryGroupMember(std::uint32_t groupAddress)
{
    if (!proxyReady())
        return;
    send(sigroad::be16(groupAddress), JVSIGMeshCommondModel::vendorData(Bytes { 0x82, 0x00 }, true), true);
}

// The cloud removal comes first, and the node is reset only after it succeeds, so a refused
// removal leaves the node untouched.
void JarvoSmartSIGMeshManager::sendNodeReset(const std::shared_ptr<JarvoSmartDeviceModel>& device,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    if (!device || !m_mesh)
        return failure(MeshErrors::make(MeshErrors::InvalidArgument, "no SIG mesh device to remove"));
    auto removal = m_nodeRemoval ? m_nodeRemoval : sigroad::cloudRemoval;
    // Worked out before the removal starts, so the callback uses the parent as it was cached then,
    // whatever the removal does to the cache.
    bool underGateway = !device->parentId().empty()
        && JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(device->parentId());
    std::weak_ptr<JarvoSmartSIGMeshManager> weak = weak_from_this();
    removal(*m_mesh, *device, [weak, device, underGateway, success, failure](Status removed) {
        if (!removed)
            return failure(removed.error());
        auto self = weak.lock();
        auto node = hexDecode(device->nodeId());
        auto key = hexDecode(device->devKey());
        // The gateway resets its own nodes; without a proxy the node stays as it is until it is met again.
        if (self && !underGateway && self->proxyReady() && node && key)
            self->m_proxyNode->sendNodeResetToDestinationAddress(*node, *key);
        JVSmartSIGMeshAPMUtil::putRemoved(device->devId(), underGateway);
        // Success means the removal went through; it is reported even if no reset was sent or this
        // manager no longer exists, and it does not wait for the node to answer.
        success();
    });
}

void JarvoSmartSIGMeshManager::proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes& onOff,
    const Bytes& address)
{
    reportService().onOffStatus(onOff, address);
}

// Splits vendor data by its first two bytes: 82 02 goes to the delegate, everything else to the
// report service. Data under two bytes is dropped, as the prefix cannot be read.
void JarvoSmartSIGMeshManager::proxyNode_receivedCustomVendorStatus(ProvisionedMeshNode&, const Bytes& data,
    const Bytes& address)
{
    if (data.size() < 2)
        return;
    if (data[0] == 0x82 && data[1] == 0x02) {
        // The address takes bytes 2 and 3, high byte first, so C0 01 is passed on as 0xC001; a
        // shorter message is dropped.
        if (data.size() < 4)
            return;
        auto device = reportService().deviceAt(address);
        if (auto delegate = m_delegate.lock())
            delegate->sigMeshManager_queryDeviceModel(*this, device, std::uint32_t(data[2] << 8 | data[3]));
        return;
    }
    reportService().vendorStatus(data, address);
}

void JarvoSmartSIGMeshManager::proxyNode_receivedLightnessStatus(ProvisionedMeshNode&, const Bytes& lightness,
    const Bytes& address)
{
    reportService().lightnessStatus(lightness, address);
}

void JarvoSmartSIGMeshManager::proxyNode_receivedLightCTLStatus(ProvisionedMeshNode&, const Bytes& temperature,
    const Bytes& address)
{
    reportService().temperatureStatus(temperature, address);
}

void JarvoSmartSIGMeshManager::proxyNode_receivedLightHSLStatus(ProvisionedMeshNode&, const Bytes& hue,
    const Bytes& saturation, const Bytes& lightness, const Bytes& address)
{
    reportService().hslStatus(hue, saturation, lightness, address);
}

void JarvoSmartSIGMeshManager::proxyNode_receivedLightModelStatus(ProvisionedMeshNode&, const Bytes& mode,
    const Bytes& address)
{
    reportService().modeStatus(mode, address);
}
