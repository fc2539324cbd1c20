/*
 * Scans for Bluetooth LE devices and routes each one by its advert: unactivated ones go to a list
 * the app is told about, secure and plus devices to their own services, and the account's own
 * devices of type 2 are linked here. A new device is activated in two calls, connectPeripheral and
 * then pairBLE, which move its writer from the unstable to the active records of the status
 * service. Commands and data points look the writer up there. The agent's callbacks for
 * disconnects, lost devices and radio state keep those records true.
 */
#include "sdk/ble/kit/JVBLEBaseService.h"

#include "sdk/ble/kit/JVBLELogEventService.h"
#include "sdk/ble/kit/JVBLETimeStamp.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"

#include "platform/foundation/AwaitedAnswer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

std::mutex g_baseLock;
std::shared_ptr<JVBLEBaseService>& baseShared()
{
    // The holder is allocated once and not freed, so no destructor runs on it at process exit
    // while other threads may still ask for the service.
    static std::shared_ptr<JVBLEBaseService>& shared = *new std::shared_ptr<JVBLEBaseService>();
    return shared;
}

constexpr const char* kBaseService = "1910";
constexpr const char* kBaseNotify = "2B10";
constexpr const char* kBaseWrite = "2B11";

// A report passes the schema's checks before the cache takes it.
void baseReport(const std::string& devId, const Value& dps)
{
    // A device that no cached home holds has no schema to check against, so its report is dropped.
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    if (!record)
        return;
    std::optional<NSError> error;
    Value checked = JVDpFilterService::filter(dps, devId, record->schemaArray(), false, &error);
    // Points the schema does not know are dropped; the rest stand.
    if (checked.count() == 0)
        return;
    JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(devId, devId, checked, true);
}

} // namespace

// Creates the service on first use, and again on the first use after resetShared. Callers that
// still hold the old pointer keep the old service alive.
std::shared_ptr<JVBLEBaseService> JVBLEBaseService::sharedInstance()
{
    std::lock_guard guard(g_baseLock);
    auto& shared = baseShared();
    if (!shared)
        shared = std::make_shared<JVBLEBaseService>();
    return shared;
}

void JVBLEBaseService::resetShared()
{
    // The old service is swapped out under the lock and taken down after it is released. A
    // concurrent sharedInstance call then gets a new service instead of one that is being stopped.
    std::shared_ptr<JVBLEBaseService> old;
    {
        std::lock_guard guard(g_baseLock);
        old.swap(baseShared());
    }
    if (old && old->m_agent) {
        old->m_agent->stopDiscovering();
        old->m_agent->removeDelegate(old.get());
    }
    JVBLESecurityService::resetShared();
    JVBLEStatusService::sharedInstance()->clear();
    // A device once seen bound elsewhere is asked about again by new services.
    JVBLEBaseMethod::clearUnbindDeviceFlags();
}

// The agent is fetched on first use and the service registers as its delegate that one time. This
// cannot move into the constructor, because shared_from_this needs a shared_ptr that already owns
// the object.
std::shared_ptr<JVBLEAgent> JVBLEBaseService::agent()
{
    std::lock_guard guard(m_lock);
    if (!m_agent) {
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
        m_agent->addDelegate(shared_from_this());
    }
    return m_agent;
}

bool JVBLEBaseService::isListening() const
{
    std::lock_guard guard(m_lock);
    return m_listening;
}

// Starts a scan that ends by itself after kListenSeconds. With clear set, the unactivated devices
// found so far and the memory of the last posted list are dropped first.
void JVBLEBaseService::startListening(bool clear)
{
    // agent() takes m_lock itself, so it is called before the locked block below.
    auto a = agent();
    if (clear)
        JVBLEStatusService::sharedInstance()->removeAllUnactivedDevices();
    std::uint64_t generation;
    {
        std::lock_guard guard(m_lock);
        m_listening = true;
        // Each start gets its own number, which its timer carries. If the first start has 1 and a
        // second start follows with 2, the first timer finds 1 against 2 and leaves the newer scan
        // running.
        generation = ++m_listenGeneration;
        if (clear)
            m_postedList.clear();
    }
    // This post goes out even when the list has not changed, so a page that has just started
    // listening gets the current state. postUnactiveList would skip it.
    jvBLEPost(kNotificationBLEUnActiveDeviceUpdate, [] {
        Value list = Value::array();
        for (const auto& adv : JVBLEStatusService::sharedInstance()->getUnActivedListInfo())
            list.append(jvBLEAdvRecord(adv));
        return list;
    }());
    // An Unknown state is not reported as off, since the radio may simply not have told its state
    // yet.
    if (!a->isPoweredOn() && a->state() != CBManagerState::Unknown)
        jvBLEPost(kNotificationBLEPoweredOff);
    std::weak_ptr<JVBLEBaseService> weak = weak_from_this();
    // Adverts without manufacturer data are filtered out before discovered sees them.
    a->discoverServiceUUID({}, [](const Value& adv, int) {
        return adv["kCBAdvDataManufacturerData"].isData();
    }, [weak](const std::shared_ptr<JVBLEPeripheral>& p) {
        if (auto self = weak.lock())
            self->discovered(p);
    });
    DispatchQueue::main()->after(kListenSeconds, [weak, generation] {
        if (auto self = weak.lock())
            self->stopAfter(generation);
    });
}

void JVBLEBaseService::stopAfter(std::uint64_t generation)
{
    {
        std::lock_guard guard(m_lock);
        if (generation != m_listenGeneration || !m_listening)
            return;
    }
    // Running out of time ends the scan but keeps the devices it found, hence false.
    stopListening(false);
}

void JVBLEBaseService::stopListening(bool clear)
{
    {
        std::lock_guard guard(m_lock);
        m_listening = false;
        // Raising the number also on a stop makes a timer that is still pending do nothing.
        ++m_listenGeneration;
    }
    if (m_agent)
        m_agent->stopDiscovering();
    if (clear) {
        JVBLEStatusService::sharedInstance()->removeAllUnactivedDevices();
        postUnactiveList();
    }
}

// Posts the unactivated list only if it differs from the last one posted here, as a scan can
// report the same devices many times. Comparing and storing happen under the lock, while the post
// comes after it, so an observer may call back into the service.
void JVBLEBaseService::postUnactiveList()
{
    auto list = JVBLEStatusService::sharedInstance()->getUnActivedListInfo();
    {
        std::lock_guard guard(m_lock);
        if (list == m_postedList)
            return;
        m_postedList = list;
    }
    Value records = Value::array();
    for (const auto& adv : list)
        records.append(jvBLEAdvRecord(adv));
    jvBLEPost(kNotificationBLEUnActiveDeviceUpdate, records);
}

// The order of the tests matters: unactivated devices leave first, then types 5 and 6, then type
// 3. What remains goes to connectPaired, which accepts type 2 only.
void JVBLEBaseService::discovered(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto adv = JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(p->advertisingData(), p->RSSI());
    if (!adv)
        return;
    auto status = JVBLEStatusService::sharedInstance();
    if (!adv->isActive) {
        if (adv->bleType == 3)
            JVBLEPlusService::sharedInstance()->forgetForeign(adv->uuid);
        status->addUnactivedDevice(p, *adv, adv->uuid);
        postUnactiveList();
        return;
    }
    // A bound secure device: the secure service's queue takes it.
    if (adv->bleType == 5 || adv->bleType == 6) {
        // A device that was listed as unactivated and now advertises a binding leaves the list, so
        // the app stops offering it.
        if (status->getUnactivedDeviceWithKey(adv->uuid)) {
            status->removeUnactivedDeviceWithKey(adv->uuid);
            postUnactiveList();
        }
        JVBLESecurityService::sharedInstance()->handlerPeripheral({ { adv->uuid, p } });
        return;
    }
    if (status->getUnactivedDeviceWithKey(adv->uuid)) {
        status->removeUnactivedDeviceWithKey(adv->uuid);
        postUnactiveList();
    }
    // A bound plus device of this account's: the plus service pairs it
    // again; one no home of the account holds may have a stale binding.
    if (adv->bleType == 3) {
        // A cached record is what marks the device as the account's own here.
        if (JVBLEBaseMethod::deviceIsActive(adv->uuid))
            return JVBLEPlusService::sharedInstance()->reconnectOwn(p, adv->uuid, adv->productId);
        return JVBLEPlusService::sharedInstance()->unbundWithItem(*adv, p);
    }
    connectPaired(p, *adv);
}

// Links a device of the account again without pairing it. Devices with no cached record, of
// another type or already in the active records are left alone.
void JVBLEBaseService::connectPaired(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv)
{
    auto record = JVBLEBaseMethod::getDeviceModelWithUUID(adv.uuid);
    if (!record || adv.bleType != 2)
        return;
    auto status = JVBLEStatusService::sharedInstance();
    if (status->getActivedDeviceWithKey(adv.uuid))
        return;
    {
        std::lock_guard guard(m_lock);
        // A scan may report the device again while its link is still coming up, and a failed
        // insert ends that second attempt. The uuid has to be erased on every way out of the
        // callbacks below, or the device would not be tried again.
        if (!m_connecting.insert(adv.uuid).second)
            return;
    }
    std::string devId = record->devId();
    jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECTING" } }));
    auto event = std::make_shared<JVBLELogEventService>();
    event->startRun(kBLEConnectionEvent, "ble_connect_ble", adv.productId, adv.uuid);
    // A link that does not come up is a break the pages and analytics hear.
    auto broke = [event, devId] {
        event->fail("ble_connect", "JARVO_BLE_CONNECT_FAILURE");
        jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECT_BREAK" } }));
    };
    std::weak_ptr<JVBLEBaseService> weak = weak_from_this();
    std::string uuid = adv.uuid;
    agent()->connectPeripheral(p, "", "", kConnectTimeout,
        [weak, uuid, devId, event, broke](const std::shared_ptr<JVBLEPeripheral>& p, const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            if (error) {
                {
                    std::lock_guard guard(self->m_lock);
                    self->m_connecting.erase(uuid);
                }
                return broke();
            }
            // The attempt still counts as under way until the characteristics are attached, so the
            // uuid stays in m_connecting on this path.
            self->attachService(p, uuid, devId,
                [weak, uuid, devId, event, broke](std::shared_ptr<JVBLEWriteNotifyService> wns, const std::optional<NSError>& error) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    {
                        std::lock_guard guard(self->m_lock);
                        self->m_connecting.erase(uuid);
                    }
                    if (error)
                        return broke();
                    jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECTED" } }));
                    event->succeed();
                    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, 2, "", Value(), Value());
                    // The report handler and the time answers are set before the writer enters the
                    // active records and before the state query goes out, so the first report
                    // already has a receiver.
                    wns->setReportHandler([devId](const Value& dps) { baseReport(devId, dps); });
                    JVBLETimeStamp::answerTimeRequestsOf(wns);
                    JVBLEStatusService::sharedInstance()->addActivedDevice(wns, uuid);
                    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
                    jvBLEPost(kNotificationBLEActiveDeviceUpdate,
                        Value::dict({ { "uuid", uuid }, { "devId", devId }, { "online", true } }));
                    // The device tells its state once it is reachable again.
                    wns->publishCommand(JVBLEBaseCommand::QueryDps, {}, nullptr, nullptr);
                });
        });
}

// Builds a writer for the link and hands it to done, along with an error if attaching failed. The
// callback holds the writer, which has no other owner until done stores it. devId is empty during
// an activation and is filled in by pairBLE.
void JVBLEBaseService::attachService(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid,
    const std::string& devId,
    std::function<void(std::shared_ptr<JVBLEWriteNotifyService>, const std::optional<NSError>&)> done)
{
    auto wns = std::make_shared<JVBLEWriteNotifyService>(2);
    wns->setDevId(devId);
    wns->setOtaCharacteristic(p->characteristic(kBaseService, "2B12"));
    wns->attach(uuid, p, p->characteristic(kBaseService, kBaseWrite), p->characteristic(kBaseService, kBaseNotify),
        [wns, done](const std::optional<NSError>& error) { done(wns, error); });
}

// First half of an activation. The device must be among the unactivated ones a scan has found. On
// success it has a link and a writer in the unstable records but is not yet paired.
void JVBLEBaseService::connectPeripheral(const std::string& uuid, const std::string& productKey,
    std::function<void()> success, Failure failure)
{
    // The callbacks are moved into the wrapped pair, so the code below must use ok and failed and
    // not the parameters.
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto p = JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(uuid);
    if (!p)
        return failed(jvsdk_BLEErrorWithErrorCode(121, "no advertising device has this uuid"));
    std::weak_ptr<JVBLEBaseService> weak = weak_from_this();
    agent()->connectPeripheral(p, "", "", kConnectTimeout,
        [weak, uuid, productKey, ok, failed](const std::shared_ptr<JVBLEPeripheral>& p, const std::optional<NSError>& error) {
            auto self = weak.lock();
            // The caller is waiting for an outcome, so it is told even when the service is gone.
            if (!self)
                return failed(jvsdk_BLEErrorWithErrorCode(1501, "the Bluetooth kit went away"));
            if (error)
                return failed(*error);
            self->attachService(p, uuid, "",
                [uuid, productKey, ok, failed](std::shared_ptr<JVBLEWriteNotifyService> wns, const std::optional<NSError>& error) {
                    if (error)
                        return failed(*error);
                    wns->setProductKey(productKey);
                    // The writer is recorded before ok runs, so the caller can send commands or
                    // pair straight from its success callback.
                    JVBLEStatusService::sharedInstance()->addUnstableDevice(wns, uuid);
                    ok();
                });
        });
}

// Success means that the device answered, not that it agreed. The bytes are passed on as they came
// and the caller judges them, as pairBLE does with its status byte.
void JVBLEBaseService::publishCommand(const std::string& uuid, std::uint8_t type, const Bytes& data,
    std::function<void(const Bytes&)> success, Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const Bytes&>(std::move(success), std::move(failure));
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    if (!wns)
        return failed(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    wns->publishCommand(type, data, [ok](const Bytes& answer) { ok(answer); }, failed);
}

void JVBLEBaseService::getDevInfo(const std::string& uuid, std::function<void(const JVBLEDevInfo&)> success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const JVBLEDevInfo&>(std::move(success), std::move(failure));
    publishCommand(uuid, JVBLEBaseCommand::DeviceInfo, {},
        [uuid, ok, failed](const Bytes& answer) {
            // The interpreter takes hex text, so an answer of 20 bytes reaches it as 40
            // characters. An answer it cannot read becomes a failure.
            auto info = JVBLEDevInfoInterpreter::getBaseDevInfo(hexEncode(answer), uuid);
            if (!info)
                return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device information does not decode"));
            ok(*info);
        },
        failed);
}

// Second half of an activation, and a blocking call. It refuses the main thread because the answer
// is delivered there: waiting on it would hold back the very answer it waits for.
JVBLEBaseService::PairOutcome JVBLEBaseService::pairBLE(const std::string& uuid, const std::string& devId,
    const std::string& pwd, bool needAllDP)
{
    if (DispatchQueue::isMainThread() || uuid.empty() || devId.empty() || pwd.empty())
        return PairOutcome::Refused;
    // The holder is shared with both callbacks, so an answer that comes after the wait has given
    // up still has somewhere to go.
    auto answer = std::make_shared<AwaitedAnswer<PairOutcome>>();
    // One zero byte is Accepted and any other answer is Refused. No answer at all is Unanswered,
    // which lets the caller tell a device that said no from one that stayed silent.
    publishCommand(uuid, JVBLEBaseCommand::Pair, bytesFromString(pwd),
        [answer](const Bytes& a) { answer->give(a.size() == 1 && a[0] == 0 ? PairOutcome::Accepted : PairOutcome::Refused); },
        [answer](const NSError&) { answer->give(PairOutcome::Unanswered); });
    // The answer comes on the main queue and the writer's time-out on the
    // clock; the wait here is only a guard against a main queue that stalls.
    PairOutcome outcome = answer->waitFor(kActiveWaitSeconds * 4).value_or(PairOutcome::Unanswered);
    // After a refusal or silence the writer stays in the unstable records, with its link
    // untouched.
    if (outcome != PairOutcome::Accepted)
        return outcome;
    auto status = JVBLEStatusService::sharedInstance();
    // The writer gets its device id and handlers before it moves to the active records, where
    // others can find it by id. The local pointer keeps it alive between the removal and the
    // insertion.
    if (auto wns = status->getUnstableDeviceWithKey(uuid)) {
        wns->setDevId(devId);
        wns->setReportHandler([devId](const Value& dps) { baseReport(devId, dps); });
        JVBLETimeStamp::answerTimeRequestsOf(wns);
        status->removeUnstableDeviceWithKey(uuid);
        status->addActivedDevice(wns, uuid);
        if (needAllDP)
            wns->publishCommand(JVBLEBaseCommand::QueryDps, {}, nullptr, nullptr);
    }
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
    return PairOutcome::Accepted;
}

// A device without a writer, such as one whose link is still being set up, is looked for among the
// unactivated ones. The records are not changed here; that follows in the disconnect callback.
void JVBLEBaseService::disconnectDevice(const std::string& uuid)
{
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService(uuid);
    auto p = wns ? wns->peripheral() : status->getUnactivedDeviceWithKey(uuid);
    if (p)
        agent()->disconnectPeripheral(p, nullptr, 10);
}

// A writer on record is not enough, as its peripheral must exist and report a live link.
bool JVBLEBaseService::isDeviceConnected(const std::string& devId) const
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyServiceByDevId(devId);
    auto p = wns ? wns->peripheral() : nullptr;
    return p && p->isConnected();
}

void JVBLEBaseService::publishDps(const std::string& devId, const Value& dps, std::function<void()> success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyServiceByDevId(devId);
    auto p = wns ? wns->peripheral() : nullptr;
    if (!wns || !p || !p->isConnected()) {
        // Scanning starts again so that the device can be found and linked, but these data points
        // are not kept for later. The caller gets the failure at once and has to send them again.
        startListening(false);
        return failed(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not reachable over Bluetooth"));
    }
    auto record = JVBLEBaseMethod::getDeviceModelWithUUID(wns->uuid());
    // Without a cached record the points still go out, with an empty type map.
    JVBLEKlv::SchemaTypes types = record ? JVBLEBaseMethod::schemaTypesOf(*record) : JVBLEKlv::SchemaTypes {};
    wns->publishDps(dps, types,
        [ok, failed](const Bytes& answer) {
            // As with pairing, only a single zero byte is a yes.
            if (answer.size() == 1 && answer[0] == 0)
                ok();
            else
                failed(jvsdk_BLEErrorWithErrorCode(1501, "the device refused the data points"));
        },
        failed);
}

// Lets go of a plain device whose link ended, whether it was still being activated or already
// active. The writers are told and the app hears of it before the records are removed.
void JVBLEBaseService::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto status = JVBLEStatusService::sharedInstance();
    const std::string uuid = p->UUIDString();
    // The list holds its own shared pointers, so both writers stay valid for the whole loop.
    // Either may be null.
    for (auto wns : { status->getUnstableDeviceWithKey(uuid), status->getActivedDeviceWithKey(uuid) }) {
        if (!wns)
            continue;
        // Secure devices are the secure service's to let go.
        if (wns->secureSession())
            return;
        wns->disconnected();
        // A writer without a device id was linked but not paired, so there is no online state to
        // take back.
        if (!wns->devId().empty()) {
            JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(wns->devId(), false);
            JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(wns->devId(), 3, "", Value(), Value());
            jvBLEPost(kNotificationBLEActiveDeviceUpdate,
                Value::dict({ { "uuid", uuid }, { "devId", wns->devId() }, { "online", false } }));
        }
    }
    status->removeUnstableDeviceWithKey(uuid);
    status->removeActivedDeviceWithKey(uuid);
}

// Only unactivated devices are affected, since an active one may stop advertising while it is
// linked.
void JVBLEBaseService::onCentralDidLosePeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto status = JVBLEStatusService::sharedInstance();
    if (!status->getUnactivedDeviceWithKey(p->UUIDString()))
        return;
    status->removeUnactivedDeviceWithKey(p->UUIDString());
    postUnactiveList();
}

void JVBLEBaseService::onBLECentralDidUpdateState(int state)
{
    jvBLEPost(kNotificationBluetoothCentralStateChanged, Value::dict({ { "state", state } }));
    // Every state other than PoweredOn counts as no radio, including Unknown.
    if (state == int(CBManagerState::PoweredOn))
        return;
    if (isListening())
        jvBLEPost(kNotificationBLEPoweredOff);
    // An activation under way ends: the radio it needs is gone.
    NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLEBluetoothClose);
    auto status = JVBLEStatusService::sharedInstance();
    // What was found before the radio went away has to be discovered again, so the list is emptied
    // and the app is told if that changed it.
    status->removeAllUnactivedDevices();
    postUnactiveList();
}
