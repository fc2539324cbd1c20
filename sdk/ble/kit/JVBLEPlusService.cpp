#include "sdk/ble/kit/JVBLEPlusService.h"

#include <atomic>

#include "sdk/ble/kit/JVBLELogEventService.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"

#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/AwaitedAnswer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBLEReportService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

std::mutex g_plusLock;

std::shared_ptr<JVBLEPlusService>& plusShared()
{
    static std::shared_ptr<JVBLEPlusService>& shared = *new std::shared_ptr<JVBLEPlusService>();
    return shared;
}

class PlusWait {
public:
    void settle(bool value) { m_answer.give(value); }
    bool wait(double seconds) { return m_answer.waitFor(seconds).value_or(false); }

private:
    AwaitedAnswer<bool> m_answer;
};

NSError plusNoService() { return jvsdk_BLEErrorWithErrorCode(1501, "the device is not connected"); }
// An information answer the kit cannot read: the SDK's own error, in the user's words.
NSError plusSystemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

std::string plusShortUUID(std::string id)
{
    for (auto& c : id)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The 16-bit id on the Bluetooth base UUID, in either form.
    if (id.size() == 36 && id.substr(8) == "-0000-1000-8000-00805F9B34FB")
        return id.substr(4, 4);
    return id;
}

} // namespace

std::shared_ptr<JVBLEPlusService> JVBLEPlusService::sharedInstance()
{
    std::lock_guard guard(g_plusLock);
    auto& shared = plusShared();
    if (!shared)
        shared = std::make_shared<JVBLEPlusService>();
    return shared;
}

void JVBLEPlusService::resetShared()
{
    std::shared_ptr<JVBLEPlusService> old;
    {
        std::lock_guard guard(g_plusLock);
        old.swap(plusShared());
    }
    if (old) {
        std::lock_guard guard(old->m_lock);
        if (old->m_agent)
            old->m_agent->removeDelegate(old.get());
    }
}

std::shared_ptr<JVBLEAgent> JVBLEPlusService::agent()
{
    std::lock_guard guard(m_lock);
    if (!m_agent) {
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
        m_agent->addDelegate(shared_from_this());
        m_request = std::make_shared<JarvoSmartRequest>();
    }
    return m_agent;
}

std::shared_ptr<JVBLEWriteNotifyService> JVBLEPlusService::plusService(const std::string& uuid) const
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    return wns && wns->plusSession() ? wns : nullptr;
}

void JVBLEPlusService::connectPeripheral(const std::string& uuid, const std::string& productKey,
    const std::string& authKey, const std::string& serverRand, std::function<void()> success, Failure failure)
{
    auto p = JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(uuid);
    if (!p)
        return JVOnceOnMain::fail(failure, jvsdk_BLEErrorWithErrorCode(121));
    connectWith(p, uuid, productKey, authKey, serverRand, std::move(success), std::move(failure));
}

void JVBLEPlusService::connectWith(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid,
    const std::string& productKey, const std::string& authKey, const std::string& serverRand,
    std::function<void()> success, Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto a = agent();
    std::weak_ptr<JVBLEAgent> weakAgent = a;
    a->connectPeripheral(p, "", "", kConnectTimeout,
        [uuid, productKey, authKey, serverRand, p, weakAgent, ok, failed](
            const std::shared_ptr<JVBLEPeripheral>& connected, const std::optional<NSError>& error) {
            auto agent = weakAgent.lock();
            if (error || !connected) {
                if (agent)
                    agent->disconnectPeripheral(p);
                return failed(jvsdk_BLEErrorWithErrorCode(101));
            }
            DispatchQueue::global()->async([uuid, productKey, authKey, serverRand, p, connected, weakAgent, ok, failed] {
                auto agent = weakAgent.lock();
                auto services = connected->services();
                if (services.empty()) {
                    if (agent)
                        agent->disconnectPeripheral(connected, nullptr, kConnectTimeout);
                    return failed(jvsdk_BLEErrorWithErrorCode(102));
                }
                std::shared_ptr<JVBLECharacteristic> notifyC, writeC, otaC;
                for (const auto& service : services) {
                    std::string id = plusShortUUID(service->UUIDString());
                    if (id != "1910" && id != "1912")
                        continue;
                    for (const auto& c : service->characteristics()) {
                        std::string cid = plusShortUUID(c->UUIDString());
                        if (cid == "2B10" && !notifyC)
                            notifyC = c;
                        else if (cid == "2B11" && !writeC)
                            writeC = c;
                        else if (cid == "2B12" && !otaC)
                            otaC = c;
                    }
                }
                if (!writeC || !notifyC) {
                    if (agent)
                        agent->disconnectPeripheral(connected, nullptr, kConnectTimeout);
                    return failed(jvsdk_BLEErrorWithErrorCode(103));
                }
                auto wns = std::make_shared<JVBLEWriteNotifyService>(3);
                wns->setProductKey(productKey);
                wns->setOtaCharacteristic(otaC);
                wns->plusSession()->setServerKeys(authKey, serverRand);
                wns->attach(uuid, p, writeC, notifyC, [wns, uuid, ok, failed](const std::optional<NSError>& error) {
                    if (error)
                        return failed(jvsdk_BLEErrorWithErrorCode(103));
                    JVBLEStatusService::sharedInstance()->addUnstableDevice(wns, uuid);
                    DispatchQueue::main()->after(kReadySeconds, [ok] { ok(); });
                });
            });
        });
}

void JVBLEPlusService::reconnectOwn(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid,
    const std::string& productKey)
{
    auto model = JVBLEBaseMethod::getDeviceModelWithUUID(uuid);
    auto status = JVBLEStatusService::sharedInstance();
    if (!p || !model || status->getActivedDeviceWithKey(uuid) || status->getUnstableDeviceWithKey(uuid))
        return;
    {
        std::lock_guard guard(m_lock);
        if (!m_reconnecting.insert(uuid).second)
            return;
    }
    std::string devId = model->devId();
    std::string localKey = model->localKey();
    jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECTING" } }));
    auto record = std::make_shared<JVBLELogEventService>();
    record->startRun(kBLEConnectionEvent, "ble_connect_ble_plus", model->productId(), uuid);
    std::weak_ptr<JVBLEPlusService> weak = weak_from_this();
    // `failedStep`: where a failed reconnect broke, by the activation's
    // codes (101 the link, 104 the information, 105 the pair); 0 records
    // nothing, as for a device without a login key.
    auto settle = [weak, uuid, devId, record](bool paired, long failedStep) {
        auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard guard(self->m_lock);
            self->m_reconnecting.erase(uuid);
        }
        jvBLEPost(kNotificationBLEDeviceConnecting,
            Value::dict({ { "devId", devId }, { "state", paired ? "CONNECTED" : "CONNECT_BREAK" } }));
        if (paired)
            record->succeed();
        else if (failedStep)
            record->fail(JVBLEActiveError::stepName(failedStep), JVBLEActiveError::message(failedStep));
    };
    connectWith(p, uuid, productKey, "", "",
        [weak, uuid, devId, localKey, settle] {
            DispatchQueue::global()->async([weak, uuid, devId, localKey, settle] {
                auto self = weak.lock();
                if (!self)
                    return;
                // The device was bonded to this account: the login key opens it.
                std::string pwd = localKey.size() >= 6 ? localKey.substr(0, 6) : std::string();
                if (auto wns = JVBLEStatusService::sharedInstance()->getUnstableDeviceWithKey(uuid); wns && wns->plusSession()) {
                    wns->plusSession()->setBonded(true);
                    wns->plusSession()->setPassword(pwd);
                }
                long failedStep = 0;
                bool paired = self->activeBLE(uuid, devId, pwd, &failedStep);
                if (!paired) {
                    JVBLEStatusService::sharedInstance()->removeDevice(uuid);
                    self->disconnectDevice(uuid);
                }
                settle(paired, failedStep);
            });
        },
        [uuid, settle](const NSError&) {
            JVBLEStatusService::sharedInstance()->removeDevice(uuid);
            settle(false, JVBLEActiveError::Connect);
        });
}

void JVBLEPlusService::disconnectDevice(const std::string& uuid)
{
    auto wns = plusService(uuid);
    auto p = wns ? wns->peripheral() : nullptr;
    if (p)
        agent()->disconnectPeripheral(p, nullptr, kConnectTimeout);
}

void JVBLEPlusService::publishCommand(const std::string& uuid, std::uint8_t type, const Bytes& data, Answer success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const Bytes&>(std::move(success), std::move(failure));
    auto wns = plusService(uuid);
    if (!wns)
        return failed(plusNoService());
    std::weak_ptr<JVBLEPlusService> weak = weak_from_this();
    wns->publishPlusCommand(type, data,
        [weak, wns, type, ok, failed](const Bytes& answer) {
            if (type == JVBLEPlusCommand::DeviceInfo) {
                auto info = JVBLEPlusDevInfo::parse(answer);
                if (!info)
                    return failed(plusSystemError());
                wns->plusSession()->applyDeviceInfo(*info);
            }
            if (type == JVBLEPlusCommand::Reset) {
                if (auto self = weak.lock(); self && wns->peripheral())
                    self->agent()->disconnectPeripheral(wns->peripheral(), nullptr, kConnectTimeout);
            }
            ok(answer);
        },
        failed);
}

void JVBLEPlusService::getDevInfo(const std::string& uuid, std::function<void(const JVBLEPlusDevInfo&)> success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const JVBLEPlusDevInfo&>(std::move(success), std::move(failure));
    publishCommand(uuid, JVBLEPlusCommand::DeviceInfo, {},
        [uuid, ok, failed](const Bytes& answer) {
            auto info = JVBLEPlusDevInfo::parse(answer);
            if (!info)
                return failed(plusSystemError());
            info->uuid = uuid;
            ok(*info);
        },
        failed);
}

void JVBLEPlusService::getRandom(const std::string& uuid, std::function<void(const std::string&)> success,
    Failure failure)
{
    auto wns = plusService(uuid);
    if (wns && !wns->plusSession()->randomHex().empty()) {
        if (success)
            success(wns->plusSession()->randomHex());
        return;
    }
    getDevInfo(uuid, [success](const JVBLEPlusDevInfo& info) {
        if (success)
            success(info.randomHex);
    },
        std::move(failure));
}

void JVBLEPlusService::publishDps(const std::string& uuid, const Value& dps, std::function<void()> success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto wns = plusService(uuid);
    if (!wns)
        return failed(plusNoService());
    auto record = JVBLEBaseMethod::getDeviceModelWithUUID(uuid);
    JVBLEKlv::SchemaTypes types = record ? JVBLEBaseMethod::schemaTypesOf(*record) : JVBLEKlv::SchemaTypes {};
    wns->publishDps(dps, types, [ok](const Bytes&) { ok(); }, failed);
}

bool JVBLEPlusService::pair(const std::string& uuid, const std::string& pwd, long* failedStep)
{
    if (DispatchQueue::isMainThread() || uuid.empty() || pwd.size() != 6)
        return false;
    auto wns = plusService(uuid);
    if (!wns)
        return false;
    auto wait = std::make_shared<PlusWait>();
    auto step = std::make_shared<std::atomic<long>>(0);
    std::weak_ptr<JVBLEPlusService> weak = weak_from_this();
    getRandom(uuid,
        [weak, wns, uuid, pwd, wait, step](const std::string& random) {
            auto self = weak.lock();
            if (!self || random.size() != 12) {
                *step = JVBLEActiveError::DeviceInfo;
                return wait->settle(false);
            }
            wns->plusSession()->setPassword(pwd);
            self->publishCommand(uuid, JVBLEPlusCommand::Pair, JVBLEPlusKeys::pairRequest(uuid, pwd),
                [wait](const Bytes&) { wait->settle(true); },
                [wait, step](const NSError&) {
                    *step = JVBLEActiveError::Pair;
                    wait->settle(false);
                });
        },
        [wait, step](const NSError&) {
            *step = JVBLEActiveError::DeviceInfo;
            wait->settle(false);
        });
    // Two commands, each ended by the writer's time-out.
    bool paired = wait->wait(kPairWaitSeconds * 2);
    if (!paired && failedStep)
        *failedStep = step->load();
    return paired;
}

bool JVBLEPlusService::activeBLE(const std::string& uuid, const std::string& devId, const std::string& pwd,
    long* failedStep)
{
    auto status = JVBLEStatusService::sharedInstance();
    auto entry = status->getUnstableDeviceWithKey(uuid);
    // A device is never paired with an empty id or password.
    if (DispatchQueue::isMainThread() || uuid.empty() || devId.empty() || pwd.empty() || !entry || !entry->plusSession()) {
        status->removeUnstableDeviceWithKey(uuid);
        return false;
    }
    bool paired = pair(uuid, pwd, failedStep);
    status->removeUnstableDeviceWithKey(uuid);
    entry->setDevId(devId);
    if (!paired)
        return false;
    auto session = entry->plusSession();
    session->setBonded(true);
    std::shared_ptr<JarvoSmartRequest> request;
    {
        std::lock_guard guard(m_lock);
        request = m_request;
    }
    if (request)
        request->requestWithApiName("jarvo.m.device.update",
            Value::dict({ { "softVer", session->sv() }, { "protocolVer", session->pv() }, { "devId", devId } }), "1.0",
            nullptr, nullptr);
    if (auto user = JarvoSmartUser::sharedInstance())
        JVBLEBaseMethod::removeUnbindDeviceFlag(user->uid() + uuid + entry->productKey());
    status->removeUnactivedDeviceWithKey(uuid);
    auto reporter = std::make_shared<JVBLEReportService>(devId);
    entry->setReportHandler([reporter, devId](const Value& dps) {
        // The app shows the state at once; the cloud hears it in order.
        if (auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId)) {
            std::optional<NSError> error;
            Value checked = JVDpFilterService::filter(dps, devId, record->schemaArray(), false, &error);
            if (checked.isDictionary() && checked.count() > 0)
                JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(devId, devId, checked, true);
        }
        reporter->reportDps(dps, Value(), nullptr);
    });
    JVBLETimeStamp::answerTimeRequestsOf(entry);
    status->addActivedDevice(entry, uuid);
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
    // Reachable, whether first paired or back after a cut.
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, 2, "", Value(), Value());
    jvBLEPost(kNotificationBLEActiveDeviceUpdate, Value::dict({ { "uuid", uuid }, { "devId", devId }, { "online", true } }));
    entry->publishPlusCommand(JVBLEPlusCommand::QueryAllDps, {}, nullptr, nullptr);
    return true;
}

void JVBLEPlusService::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto adv = JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(p->advertisingData(), p->RSSI());
    if (!adv)
        return;
    auto wns = plusService(adv->uuid);
    if (!wns)
        return;
    wns->disconnected();
    auto status = JVBLEStatusService::sharedInstance();
    if (status->getActivedDeviceWithKey(adv->uuid) || status->getUnstableDeviceWithKey(adv->uuid))
        status->removeDevice(adv->uuid);
}
