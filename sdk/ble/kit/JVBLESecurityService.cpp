#include "sdk/ble/kit/JVBLESecurityService.h"

#include <atomic>


#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/AwaitedAnswer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBLEReportService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLETimeStamp.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

std::mutex g_secureLock;
std::shared_ptr<JVBLESecurityService>& secureShared()
{
    static std::shared_ptr<JVBLESecurityService>& shared = *new std::shared_ptr<JVBLESecurityService>();
    return shared;
}

// A 16-bit UUID on the Bluetooth base, short or long, in upper case.
std::string secureShortUUID(const std::string& uuid)
{
    std::string up;
    for (char c : uuid)
        up.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    static const std::string kBase = "-0000-1000-8000-00805F9B34FB";
    if (up.size() == 36 && up.ends_with(kBase) && up.starts_with("0000"))
        return up.substr(4, 4);
    return up;
}

// Waits, off the main queue, for one answer that the main queue delivers.
// The writer's own time-out (5 s on the platform clock) ends every command;
// the real-time bound only guards against a main queue that stalls.
class SecureWait {
public:
    void settle(bool value) { m_answer.give(value); }
    bool wait(double seconds) { return m_answer.waitFor(seconds).value_or(false); }

private:
    AwaitedAnswer<bool> m_answer;
};

NSError secureNoService() { return jvsdk_BLEErrorWithErrorCode(1501, "the device is not connected"); }
// An information answer the kit cannot read: the SDK's own error, in the user's words.
NSError secureSystemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

} // namespace

std::shared_ptr<JVBLESecurityService> JVBLESecurityService::sharedInstance()
{
    std::lock_guard guard(g_secureLock);
    auto& shared = secureShared();
    if (!shared) {
        shared = std::make_shared<JVBLESecurityService>();
        std::weak_ptr<JVBLESecurityService> weak = shared;
        NSNotificationCenter::defaultCenter().addObserver(shared, "kNotificationGatewayRemoved",
            [weak](const NSNotification& n) {
                auto self = weak.lock();
                if (!self)
                    return;
                // The device tools post {"gwId", "homeId"} as the object.
                std::string gwId = JVNotificationPayload::valueOf(n)["gwId"].stringValue();
                if (gwId.empty())
                    gwId = n.userInfo["gwId"].stringValue();
                self->gatewayRemoved(gwId);
            });
    }
    return shared;
}

void JVBLESecurityService::resetShared()
{
    std::shared_ptr<JVBLESecurityService> old;
    {
        std::lock_guard guard(g_secureLock);
        old.swap(secureShared());
    }
    if (old) {
        NSNotificationCenter::defaultCenter().removeObserver(old.get());
        std::lock_guard guard(old->m_lock);
        if (old->m_agent)
            old->m_agent->removeDelegate(old.get());
        old->m_queue.clear();
    }
    forgetForeignDrops();
}

std::shared_ptr<JVBLEAgent> JVBLESecurityService::agent()
{
    std::lock_guard guard(m_lock);
    if (!m_agent) {
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
        m_agent->addDelegate(shared_from_this());
        m_request = std::make_shared<JarvoSmartRequest>();
    }
    return m_agent;
}

void JVBLESecurityService::setKeyFetch(KeyFetch fetch)
{
    std::lock_guard guard(m_lock);
    m_keyFetch = std::move(fetch);
}

void JVBLESecurityService::connectPeripheral(const JVBLEAdvModel& adv, std::function<void()> success, Failure failure)
{
    auto p = JVBLEStatusService::sharedInstance()->getUnactivedDeviceWithKey(adv.uuid);
    if (!p) {
        if (failure)
            failure(jvsdk_BLEErrorWithErrorCode(121));
        return;
    }
    connectPeripheral(adv, p, std::move(success), std::move(failure));
}

void JVBLESecurityService::connectPeripheral(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p,
    std::function<void()> success, Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    if (!p)
        return failed(jvsdk_BLEErrorWithErrorCode(121));
    auto a = agent();
    std::weak_ptr<JVBLEAgent> weakAgent = a;
    a->connectPeripheral(p, "", "", kConnectTimeout,
        [adv, p, weakAgent, ok, failed](const std::shared_ptr<JVBLEPeripheral>& connected, const std::optional<NSError>& error) {
            auto agent = weakAgent.lock();
            if (error || !connected) {
                if (agent)
                    agent->disconnectPeripheral(p);
                return failed(jvsdk_BLEErrorWithErrorCode(101));
            }
            DispatchQueue::global()->async([adv, p, connected, weakAgent, ok, failed] {
                auto agent = weakAgent.lock();
                auto services = connected->services();
                if (services.empty()) {
                    if (agent)
                        agent->disconnectPeripheral(connected, nullptr, kConnectTimeout);
                    return failed(jvsdk_BLEErrorWithErrorCode(102));
                }
                std::vector<std::shared_ptr<JVBLECharacteristic>> candidates;
                for (const auto& service : services) {
                    std::string id = secureShortUUID(service->UUIDString());
                    if (id == "1910" || id == "1912") {
                        for (const auto& c : service->characteristics())
                            candidates.push_back(c);
                    } else if (id == "1920") {
                        bool notify = false, write = false;
                        for (const auto& c : service->characteristics()) {
                            notify |= secureShortUUID(c->UUIDString()) == "2B23";
                            write |= secureShortUUID(c->UUIDString()) == "2B24";
                        }
                        if (notify && write)
                            NSNotificationCenter::defaultCenter().post(kNotificationDiscoverChannelServices, nullptr,
                                Value::dict({ { "uuid", adv.uuid } }));
                    }
                }
                std::shared_ptr<JVBLECharacteristic> notifyC, writeC, otaC;
                for (const auto& c : candidates) {
                    std::string id = secureShortUUID(c->UUIDString());
                    if (id == "2B10")
                        notifyC = c;
                    else if (id == "2B11")
                        writeC = c;
                    else if (id == "2B12")
                        otaC = c;
                    if (notifyC && writeC && otaC)
                        break;
                }
                if (!writeC || !notifyC) {
                    if (agent)
                        agent->disconnectPeripheral(connected, nullptr, kConnectTimeout);
                    return failed(jvsdk_BLEErrorWithErrorCode(103));
                }
                auto wns = std::make_shared<JVBLEWriteNotifyService>(5);
                wns->setProductKey(adv.productId);
                wns->setBleProtocolV(std::uint32_t(adv.bleProtocolV));
                wns->setOtaCharacteristic(otaC);
                wns->attach(adv.uuid, p, writeC, notifyC, [wns, adv, ok, failed](const std::optional<NSError>& error) {
                    if (error)
                        return failed(jvsdk_BLEErrorWithErrorCode(103));
                    JVBLEStatusService::sharedInstance()->addUnstableDevice(wns, adv.uuid);
                    DispatchQueue::main()->after(kReadySeconds, [ok] { ok(); });
                });
                p->readRSSIValueCompletion(nullptr);
            });
        });
}

void JVBLESecurityService::disconnectDevice(const std::string& uuid)
{
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService(uuid);
    auto p = wns ? wns->peripheral() : nullptr;
    if (!p)
        return;
    agent()->disconnectPeripheral(p, nullptr, kConnectTimeout);
    status->addReconnectDevice(p, uuid);
}

void JVBLESecurityService::publishCommandWithUUID(const std::string& uuid, std::uint16_t type, const Bytes& data,
    Answer success, Failure failure, double timeout)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const Bytes&>(std::move(success), std::move(failure));
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    if (!wns || !wns->secureSession())
        return failed(secureNoService());
    std::weak_ptr<JVBLESecurityService> weak = weak_from_this();
    // The service keeps the request: the answer holds the service weakly.
    std::weak_ptr<JVBLEWriteNotifyService> weakWns = wns;
    wns->publishSecureCommand(type, data,
        [weak, weakWns, type, ok, failed](const Bytes& answer) {
            auto wns = weakWns.lock();
            if (!wns)
                return failed(secureNoService());
            if (type == JVBLESecureCommand::DeviceInfo) {
                auto info = answer.empty() ? std::nullopt : JVBLESecurityDevInfo::parse(answer);
                if (!info)
                    return failed(secureSystemError());
                wns->secureSession()->applyDeviceInfo(*info, false);
            }
            if (type == JVBLESecureCommand::Unbind || type == JVBLESecureCommand::Reset) {
                if (auto self = weak.lock(); self && wns->peripheral())
                    self->agent()->disconnectPeripheral(wns->peripheral(), nullptr, kConnectTimeout);
            }
            ok(answer);
        },
        failed, timeout);
}

void JVBLESecurityService::publishDpsWithUUID(const std::string& uuid, const Value& dps, std::function<void()> success,
    Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    if (!wns || !wns->secureSession())
        return failed(secureNoService());
    if (wns->isSendOTAData())
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "the device is taking an upgrade"));
    auto record = JVBLEBaseMethod::getDeviceModelWithUUID(uuid);
    JVBLEKlv::SchemaTypes types = record ? JVBLEBaseMethod::schemaTypesOf(*record) : JVBLEKlv::SchemaTypes {};
    wns->publishDps(dps, types, [ok](const Bytes&) { ok(); }, failed);
}

void JVBLESecurityService::getDevInfoWithUUID(const std::string& uuid,
    std::function<void(const JVBLESecurityDevInfo&)> success, Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<const JVBLESecurityDevInfo&>(std::move(success), std::move(failure));
    publishCommandWithUUID(uuid, JVBLESecureCommand::DeviceInfo, {},
        [uuid, ok, failed](const Bytes& answer) {
            auto info = JVBLESecurityDevInfo::parse(answer);
            auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
            if (!info || !wns)
                return failed(secureSystemError());
            info->uuid = uuid;
            wns->secureSession()->applyDeviceInfo(*info, true);
            ok(*info);
        },
        failed);
}

void JVBLESecurityService::getDevInfoWithUUID(const std::string& uuid, const std::string& secretKey,
    const std::string& ivString, std::function<void(const JVBLESecurityDevInfo&)> success, Failure failure)
{
    if (auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid); wns && wns->secureSession())
        wns->secureSession()->setSecretKey1(secretKey, ivString);
    getDevInfoWithUUID(uuid, std::move(success), std::move(failure));
}

void JVBLESecurityService::getAdvancedSecretKeyWithUUID(const std::string& uuid,
    std::function<void(const std::string&)> success, Failure failure)
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    if (!wns || !wns->secureSession()) {
        if (failure)
            failure(secureNoService());
        return;
    }
    auto session = wns->secureSession();
    if (session->encryptType() == 1 && !session->secretKey2().empty())
        return success ? success(session->secretKey2()) : void();
    if (session->encryptType() == 2 && !session->secretKey3().empty())
        return success ? success(session->secretKey3()) : void();
    getDevInfoWithUUID(uuid,
        [session, success, failure](const JVBLESecurityDevInfo&) {
            if (session->encryptType() == 1) {
                session->makeKey2();
                if (success)
                    success(session->secretKey2());
            } else if (failure) {
                // No key 3 is known for this device: it cannot be paired.
                failure(jvsdk_BLEErrorWithErrorCode(105));
            }
        },
        failure);
}

bool JVBLESecurityService::pair(const std::string& uuid, const std::string& pwd, long* failedStep)
{
    if (DispatchQueue::isMainThread() || uuid.empty())
        return false;
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(uuid);
    if (!wns || !wns->secureSession())
        return false;
    auto session = wns->secureSession();
    auto wait = std::make_shared<SecureWait>();
    // Only a bonded device's reconnect tells where its pairing failed.
    auto step = std::make_shared<std::atomic<long>>(0);
    bool bonded = session->bond();
    std::weak_ptr<JVBLESecurityService> weak = weak_from_this();
    auto sendPair = [weak, uuid, wait, step, bonded](const Bytes& payload) {
        auto self = weak.lock();
        if (!self)
            return wait->settle(false);
        self->publishCommandWithUUID(uuid, JVBLESecureCommand::Pair, payload,
            [wait, step, bonded](const Bytes& answer) {
                if (bonded && answer.size() == 1 && answer[0] == 1)
                    *step = JVBLEActiveError::Pair;
                wait->settle(answer.size() == 1 && (answer[0] == 0 || answer[0] == 2));
            },
            [wait, step, bonded](const NSError&) {
                if (bonded)
                    *step = JVBLEActiveError::Pair;
                wait->settle(false);
            });
    };
    if (bonded) {
        session->makeKey4(pwd);
        getDevInfoWithUUID(uuid,
            [session, pwd, uuid, sendPair, wait](const JVBLESecurityDevInfo& info) {
                session->makeSessionKey(pwd);
                auto payload = JVBLESecureKeys::pairRequest(info.pv, pwd, session->devId(), uuid);
                sendPair(payload.value_or(Bytes {}));
            },
            [wait, step](const NSError&) {
                *step = JVBLEActiveError::DeviceInfo;
                wait->settle(false);
            });
    } else {
        getAdvancedSecretKeyWithUUID(uuid,
            [session, pwd, uuid, sendPair](const std::string& key) {
                session->setSecretKey2(key);
                auto payload = JVBLESecureKeys::pairRequest(session->pv(), pwd, session->devId(), uuid);
                session->makeSessionKey(pwd);
                sendPair(payload.value_or(Bytes {}));
            },
            [wait](const NSError&) { wait->settle(false); });
    }
    // The pairing may take 15 s on the platform clock; the real-time bound
    // only guards against a main queue that stalls.
    DispatchQueue::main()->after(kPairWaitSeconds, [wait] { wait->settle(false); });
    bool paired = wait->wait(kPairWaitSeconds * 4);
    if (!paired && failedStep)
        *failedStep = step->load();
    return paired;
}

void JVBLESecurityService::wireReports(const std::shared_ptr<JVBLEWriteNotifyService>& wns, const std::string& devId)
{
    auto reporter = std::make_shared<JVBLEReportService>(devId);
    wns->setTimedReportHandler([reporter, devId](const Value& dps, const Value& dpsTime) {
        // The app shows the state at once; the cloud hears it in order.
        if (auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId)) {
            std::optional<NSError> error;
            Value checked = JVDpFilterService::filter(dps, devId, record->schemaArray(), false, &error);
            if (checked.isDictionary() && checked.count() > 0)
                JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(devId, devId, checked, true);
        }
        reporter->reportDps(dps, dpsTime, nullptr);
    });
    std::weak_ptr<JVBLEWriteNotifyService> weakWns = wns;
    wns->setDeviceRequestHandler([weakWns](std::uint16_t command, const Bytes& data) {
        if (command == JVBLESecureCommand::NetworkError) {
            NSNotificationCenter::defaultCenter().post(kNotificationBLENotificationErrorNetworkReport, nullptr,
                Value::dict({ { "error", Value(data) }, { "uuid", weakWns.lock() ? weakWns.lock()->uuid() : "" } }));
            return;
        }
        // The device has no clock: it gets the cloud's time.
        JVBLETimeStamp::getCloudTimeStampWithSuccess([weakWns, command] {
            auto wns = weakWns.lock();
            if (!wns)
                return;
            Bytes body = command == JVBLESecureCommand::TimeRequestMillis
                ? JVBLETimeStamp::sendMilliUnixTimeStampCommand()
                : JVBLETimeStamp::sendCalendarTimeCommandWhetherIsZeroZone(true);
            wns->sendSecureFrame(command, body);
        });
    });
}

bool JVBLESecurityService::activeBLE(const std::string& uuid, const std::string& devId, const std::string& pwd,
    bool needAllDP, long* failedStep)
{
    auto status = JVBLEStatusService::sharedInstance();
    auto entry = status->getUnstableDeviceWithKey(uuid);
    // A device is never paired with an empty id or password: that would
    // bind it to no one.
    if (DispatchQueue::isMainThread() || uuid.empty() || devId.empty() || pwd.empty() || !entry) {
        status->removeUnstableDeviceWithKey(uuid);
        return false;
    }
    entry->setDevId(devId);
    entry->secureSession()->setDevId(devId);
    bool paired = pair(uuid, pwd, failedStep);
    status->removeUnstableDeviceWithKey(uuid);
    if (!paired)
        return false;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto model = device ? device->deviceModel() : nullptr;
    if (!model || !JVBLEBaseMethod::isDualModeDevice(*model)) {
        auto session = entry->secureSession();
        Value post = Value::dict({ { "softVer", session->sv() }, { "protocolVer", session->pv() }, { "devId", devId } });
        std::string mcu = session->mcuSv();
        if (!mcu.empty() && mcu != "0.0.0")
            post.set("mcuVer", mcu);
        std::shared_ptr<JarvoSmartRequest> request;
        {
            std::lock_guard guard(m_lock);
            request = m_request;
        }
        if (request)
            request->requestWithApiName("jarvo.m.device.update", post, "1.0", nullptr, nullptr);
    }
    if (auto user = JarvoSmartUser::sharedInstance())
        JVBLEBaseMethod::removeUnbindDeviceFlag(user->uid() + uuid + entry->productKey());
    status->removeUnactivedDeviceWithKey(uuid);
    wireReports(entry, devId);
    status->addActivedDevice(entry, uuid);
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
    // The device is reachable: the same event a reconnect records.
    JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, 2, "", Value(), Value());
    jvBLEPost(kNotificationBLEActiveDeviceUpdate, Value::dict({ { "uuid", uuid }, { "devId", devId }, { "online", true } }));
    if (needAllDP)
        entry->publishSecureCommand(JVBLESecureCommand::QueryAllDps, {}, nullptr, nullptr);
    return true;
}

bool JVBLESecurityService::isDeviceConnected(const std::string& devId) const
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyServiceByDevId(devId);
    auto p = wns ? wns->peripheral() : nullptr;
    return wns && wns->secureSession() && p && p->isConnected();
}

void JVBLESecurityService::publishDps(const std::string& devId, const Value& dps, std::function<void()> success,
    Failure failure)
{
    auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyServiceByDevId(devId);
    if (!wns || !isDeviceConnected(devId)) {
        JVOnceOnMain::fail(failure, jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not reachable over Bluetooth"));
        return;
    }
    publishDpsWithUUID(wns->uuid(), dps, std::move(success), std::move(failure));
}

void JVBLESecurityService::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p)
{
    auto adv = JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(p->advertisingData(), p->RSSI());
    auto status = JVBLEStatusService::sharedInstance();
    std::string uuid = adv ? adv->uuid : std::string();
    auto wns = status->getWriteNotifyService(uuid);
    if (!adv || !wns || !wns->secureSession())
        return;
    status->addReconnectDevice(p, uuid);
    NSNotificationCenter::defaultCenter().postOnMain(kNotificationBLESecretEDeviceDisconnect, nullptr,
        Value::dict({ { "uuid", uuid } }));
    wns->disconnected();
    if (!wns->devId().empty()) {
        JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(wns->devId(), false);
        jvBLEPost(kNotificationBLEActiveDeviceUpdate,
            Value::dict({ { "uuid", uuid }, { "devId", wns->devId() }, { "online", false } }));
    }
    if (status->isOTA(uuid))
        status->addOtaStatusDevice(3, uuid);
    status->removeUnstableDeviceWithKey(uuid);
    status->removeActivedDeviceWithKey(uuid);
}

void JVBLESecurityService::gatewayRemoved(const std::string& gwId)
{
    if (gwId.empty())
        return;
    auto status = JVBLEStatusService::sharedInstance();
    status->removeBLEServiceThatDeviceModelHasRemoved();
    auto wns = status->getWriteNotifyServiceByDevId(gwId);
    if (wns && !wns->uuid().empty() && status->getActivedDeviceWithKey(wns->uuid())) {
        disconnectDevice(wns->uuid());
        status->removeDevice(wns->uuid());
    }
}
