#include "sdk/ble/kit/JVBLEActiveService.h"

#include "sdk/ble/kit/JVSmartBLEAPMService.h"

#include "sdk/ble/kit/JVBLEActiveRun.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::string JVBLEActiveError::message(long code)
{
    switch (code) {
    case Cancel:
        return "JARVO_BLE_CONFIG_CANCEL";
    case Connect:
        return "JARVO_BLE_CONNECT_FAILURE";
    case DeviceInfo:
        return "JARVO_BLE_QRY_DEV_INFO_FAILURE";
    case Pair:
        return "JARVO_BLE_PAIR_FAILURE";
    case Timeout:
        return "JARVO_BLE_TIMEOUT";
    case GetKey:
        return "JARVO_BLE_GET_KEY_FAILURE";
    case Register:
        return "JARVO_BLE_REGISTER_FAILURE";
    case Active:
        return "JARVO_BLE_ACTIVE_FAILTURE";
    case AlreadyBound:
        return "JARVO_BLE_ALREADY_BIND";
    case BluetoothOff:
        return "JARVO_BLE_CHECK_FAILURE";
    case Password:
        return "JARVO_BLE_PWD_FAILURE";
    default:
        return {};
    }
}

std::string JVBLEActiveError::stepName(long code)
{
    switch (code) {
    case DeviceInfo:
        return "ble_get_devinfo";
    case Pair:
        return "ble_pair";
    case Timeout:
        return "ble_timeout";
    case GetKey:
        return "ble_get_key";
    case Register:
        return "ble_register";
    case Active:
        return "ble_active";
    case AlreadyBound:
        return "ble_active_bind";
    case BluetoothOff:
        return "ble_check";
    case Password:
        return "ble_set_pwd";
    default:
        return "ble_connect";
    }
}


namespace {

void activeOnMain(std::function<void()> task)
{
    if (DispatchQueue::isMainThread())
        task();
    else
        DispatchQueue::main()->async(std::move(task));
}

} // namespace

JVBLEActiveService::JVBLEActiveService()
    : m_request(std::make_shared<JarvoSmartRequest>())
    , m_observer(std::make_shared<int>(0))
{
}

JVBLEActiveService::~JVBLEActiveService()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

std::shared_ptr<JVBLEActiveService> JVBLEActiveService::keyFetcher()
{
    static auto& shared = *new auto(std::make_shared<JVBLEActiveService>());
    return shared;
}

std::shared_ptr<JVBLEActiveService::Run> JVBLEActiveService::begin(const std::string& uuid,
    const std::string& productKey, int family, Success success, Failure failure, bool recorded)
{
    auto run = std::make_shared<Run>();
    run->uuid = uuid;
    run->productKey = productKey;
    run->family = family;
    run->recorded = recorded;
    if (recorded)
        m_logEvent->startRun(kBLEActivationEvent,
            family == 2 ? "ble_config_ble" : family == 3 ? "ble_config_ble_plus" : "ble_config_ble_security", productKey, uuid);
    run->success = std::move(success);
    run->failure = std::move(failure);
    m_timeout = false;
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    {
        std::lock_guard guard(m_lock);
        m_run = run;
    }
    // Bluetooth going off ends the run.
    NSNotificationCenter::defaultCenter().removeObserver(m_observer.get(), kNotificationBLEBluetoothClose);
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationBLEBluetoothClose,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->onActiveBluetoothClose();
        });
    return run;
}

void JVBLEActiveService::armTimeout(const std::shared_ptr<Run>& run)
{
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    std::weak_ptr<Run> weakRun = run;
    DispatchQueue::main()->after(kTimeoutSeconds, [weak, weakRun] {
        auto self = weak.lock();
        auto run = weakRun.lock();
        if (!self || !run || run->ended.load())
            return;
        {
            std::lock_guard guard(self->m_lock);
            if (self->m_run != run)
                return;
        }
        self->onActiveTimeOut();
    });
}

void JVBLEActiveService::disconnect(int family, const std::string& uuid)
{
    if (family == 2)
        JVBLEBaseService::sharedInstance()->disconnectDevice(uuid);
    else if (family == 3)
        JVBLEPlusService::sharedInstance()->disconnectDevice(uuid);
    else
        JVBLESecurityService::sharedInstance()->disconnectDevice(uuid);
}

void JVBLEActiveService::recordFailure(const std::shared_ptr<Run>& run, long code, const std::string& given)
{
    // The hand-over's refusals and a failed refresh are no activation step.
    if (!run->recorded || code == 0 || code == JVBLEActiveError::WifiRefused || code == JVBLEActiveError::Refresh
        || code == JVBLEActiveError::WifiEmpty)
        return;
    std::string message = given.empty() ? JVBLEActiveError::message(code) : given;
    m_logEvent->fail(JVBLEActiveError::stepName(code), message.empty() ? std::to_string(code) : message);
}

void JVBLEActiveService::fail(const std::shared_ptr<Run>& run, long code, const std::optional<NSError>& passed)
{
    failRecorded(run, code, passed, code);
}

void JVBLEActiveService::failRecorded(const std::shared_ptr<Run>& run, long code, const std::optional<NSError>& passed,
    long eventCode, const std::string& eventMessage)
{
    if (!run->claim())
        return;
    recordFailure(run, eventCode, eventMessage);
    NSError error = passed ? *passed : jvsdk_BLEErrorWithErrorCode(code);
    Failure failure = run->failure;
    activeOnMain([failure, error] {
        if (failure)
            failure(error);
    });
}

void JVBLEActiveService::alreadyBound(const std::shared_ptr<Run>& run, const Value& answer)
{
    if (!run->claim())
        return;
    // The caller hears success; the record tells the binding was there.
    recordFailure(run, JVBLEActiveError::AlreadyBound);
    auto record = std::make_shared<JarvoSmartDeviceModel>();
    record->setName(answer["name"].stringValue());
    record->setDevId(answer["devId"].stringValue());
    record->setIconUrl(answer["iconUrl"].stringValue());
    record->setOriginJson(answer);
    disconnect(run->family, run->uuid);
    Success success = run->success;
    activeOnMain([success, record] {
        if (success)
            success(record);
    });
}

void JVBLEActiveService::rollBack(const std::shared_ptr<Run>& run)
{
    disconnect(run->family, run->uuid);
    std::string devId = run->own();
    if (devId.empty() || run->confirmed.load())
        return;
    std::int64_t homeId = run->homeId;
    // The cloud took the device, the device did not: the cloud lets it go.
    JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId,
        [devId] {
            if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
                device->remove(nullptr, nullptr);
        },
        nullptr);
}

std::optional<JVBLEActiveService::Registration> JVBLEActiveService::takeRegistration(const std::shared_ptr<Run>& run,
    const Value& answer)
{
    if (run->ended.load()) {
        dropLate(run, answer);
        return std::nullopt;
    }
    if (answer["errorCode"].stringValue() == "DEVICE_ALREADY_BIND") {
        alreadyBound(run, answer);
        return std::nullopt;
    }
    std::string devId = answer["devId"].stringValue();
    std::string localKey = answer["localKey"].stringValue();
    if (!answer["preexisting"].boolValue())
        run->setOwnDevId(devId);
    return Registration { devId, localKey.size() >= 6 ? localKey.substr(0, 6) : std::string() };
}

void JVBLEActiveService::dropLate(const std::shared_ptr<Run>& run, const Value& answer)
{
    // The cloud took the device after the run had ended: this run's own
    // device leaves the home again.
    std::string devId = answer["devId"].stringValue();
    if (devId.empty() || answer["preexisting"].boolValue() || answer["errorCode"].stringValue() == "DEVICE_ALREADY_BIND")
        return;
    run->setOwnDevId(devId);
    activeOnMain([run] {
        std::string devId = run->own();
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, run->homeId,
            [devId] {
                if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
                    device->remove(nullptr, nullptr);
            },
            nullptr);
    });
}

void JVBLEActiveService::earlyEnd(long code)
{
    activeOnMain([self = shared_from_this(), code] {
        self->m_timeout = true;
        std::shared_ptr<Run> run;
        {
            std::lock_guard guard(self->m_lock);
            run = self->m_run;
        }
        if (!run || !run->claim())
            return;
        self->recordFailure(run, code);
        self->rollBack(run);
        if (run->failure)
            run->failure(jvsdk_BLEErrorWithErrorCode(code, JVBLEActiveError::message(code)));
    });
}

void JVBLEActiveService::onActiveCancel() { earlyEnd(JVBLEActiveError::Cancel); }
void JVBLEActiveService::onActiveTimeOut() { earlyEnd(JVBLEActiveError::Timeout); }
void JVBLEActiveService::onActiveBluetoothClose() { earlyEnd(JVBLEActiveError::BluetoothOff); }

void JVBLEActiveService::activeBLE(const JVBLEAdvModel& adv, std::int64_t homeId, Success success, Failure failure)
{
    switch (adv.bleType) {
    case 2:
        return activeBLE(adv.uuid, homeId, adv.productId, std::move(success), std::move(failure));
    case 3:
        return activeBLEPlus(adv, homeId, std::move(success), std::move(failure));
    case 5:
        return activeBLESecurity(adv, homeId, std::move(success), std::move(failure));
    default:
        return;
    }
}

void JVBLEActiveService::activeBLE(const std::string& uuid, std::int64_t homeId, const std::string& productKey,
    Success success, Failure failure)
{
    auto run = begin(uuid, productKey, 2, std::move(success), std::move(failure));
    run->homeId = homeId;
    armTimeout(run);
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    auto base = JVBLEBaseService::sharedInstance();
    base->connectPeripheral(uuid, productKey,
        [weak, run, base, uuid, homeId, productKey] {
            auto self = weak.lock();
            if (!self || run->ended.load())
                return;
            base->getDevInfo(uuid,
                [weak, run, base, uuid, homeId, productKey](const JVBLEDevInfo& info) {
                    auto self = weak.lock();
                    // No key: the device cannot be registered; the time-out ends the run.
                    if (!self || run->ended.load() || info.authKey.empty())
                        return;
                    std::string key = JVBLESecureKeys::baseRegistrationKey(info.authKey);
                    self->registerDeviceToServe(uuid, homeId, key, productKey, info.pv, info.sv, false,
                        [weak, run, base, uuid, homeId](const Value& answer) {
                            auto self = weak.lock();
                            if (!self)
                                return;
                            auto registration = self->takeRegistration(run, answer);
                            if (!registration)
                                return;
                            std::string devId = registration->devId;
                            std::string pwd = registration->password;
                            DispatchQueue::global()->async([weak, run, base, uuid, devId, pwd, homeId] {
                                auto outcome = base->pairBLE(uuid, devId, pwd, false);
                                if (auto self = weak.lock())
                                    self->confirmed(run, outcome == JVBLEBaseService::PairOutcome::Accepted, devId,
                                        homeId, outcome == JVBLEBaseService::PairOutcome::Unanswered);
                            });
                        },
                        [weak, run, base, uuid](const NSError& error, long eventCode) {
                            base->disconnectDevice(uuid);
                            if (auto self = weak.lock())
                                self->failRecorded(run, eventCode, error, eventCode);
                        });
                },
                [weak, run](const NSError&) {
                    JVBLE_LOG(3, "FRM_QRY_DEV_INFO_REQ failure");
                    if (auto self = weak.lock())
                        self->fail(run, JVBLEActiveError::DeviceInfo);
                });
        },
        [weak, run](const NSError& error) {
            if (auto self = weak.lock())
                self->fail(run, error.code() == JVBLEActiveError::NoSuchDevice ? JVBLEActiveError::NoSuchDevice
                                                                                : JVBLEActiveError::Connect);
        });
}

void JVBLEActiveService::activeBLESecurity(const JVBLEAdvModel& adv, std::int64_t homeId, Success success,
    Failure failure)
{
    auto run = begin(adv.uuid, adv.productId, 5, std::move(success), std::move(failure));
    run->homeId = homeId;
    JVBLE_LOG(1, "  --- ble config start");
    armTimeout(run);
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    auto sec = JVBLESecurityService::sharedInstance();
    fetchEncryptionKeyFromServe(adv, homeId,
        [weak, run, sec, adv, homeId](const Value& keys) {
            auto self = weak.lock();
            if (!self || run->ended.load())
                return;
            if (keys["errorCode"].stringValue() == "DEVICE_ALREADY_BIND")
                return self->alreadyBound(run, keys);
            std::string key1 = keys["encryptedAuthKey"].stringValue();
            std::string iv = keys["random"].stringValue();
            sec->connectPeripheral(adv,
                [weak, run, sec, adv, homeId, key1, iv] {
                    auto self = weak.lock();
                    if (!self || run->ended.load())
                        return;
                    sec->getDevInfoWithUUID(adv.uuid, key1, iv,
                        [weak, run, sec, adv, homeId](const JVBLESecurityDevInfo& info) {
                            auto self = weak.lock();
                            if (!self || run->ended.load())
                                return;
                            std::string key = JVBLESecureKeys::secureRegistrationKey(info.authKey, info.isSupportRegisterKey);
                            if (!info.devId.empty())
                                seedDevId(adv.uuid, adv.productId, info.devId);
                            if (key.empty())
                                return;
                            self->registerDeviceToServe(adv.uuid, homeId, key, adv.productId, info.pv, info.sv,
                                info.isSupportRegisterKey,
                                [weak, run, sec, adv, homeId](const Value& answer) {
                                    auto self = weak.lock();
                                    if (!self)
                                        return;
                                    auto registration = self->takeRegistration(run, answer);
                                    if (!registration)
                                        return;
                                    std::string devId = registration->devId;
                                    std::string pwd = registration->password;
                                    DispatchQueue::global()->async([weak, run, sec, adv, devId, pwd, homeId] {
                                        bool accepted = !devId.empty() && !pwd.empty()
                                            && sec->activeBLE(adv.uuid, devId, pwd, false);
                                        if (auto self = weak.lock())
                                            self->confirmed(run, accepted, devId, homeId);
                                    });
                                },
                                [weak, run](const NSError& error, long eventCode) {
                                    if (auto self = weak.lock())
                                        self->failRecorded(run, eventCode, error, eventCode);
                                });
                        },
                        [weak, run, sec, adv](const NSError&) {
                            JVBLE_LOG(3, "FRM_QRY_DEV_INFO_REQ failure");
                            sec->disconnectDevice(adv.uuid);
                            if (auto self = weak.lock())
                                self->fail(run, JVBLEActiveError::DeviceInfo);
                        });
                },
                [weak, run](const NSError& error) {
                    if (auto self = weak.lock())
                        self->fail(run, JVBLEActiveError::Connect, error);
                });
        },
        [weak, run](const NSError&) {
            if (auto self = weak.lock())
                self->fail(run, JVBLEActiveError::GetKey);
        });
}

void JVBLEActiveService::confirmed(const std::shared_ptr<Run>& run, bool accepted, const std::string& devId,
    std::int64_t homeId, bool passwordLost)
{
    activeOnMain([self = shared_from_this(), run, accepted, devId, homeId, passwordLost] {
        if (run->ended.load()) {
            // The run ended meanwhile (time-out, cancel) and its device was
            // let go in the cloud: the device lets its binding go too.
            if (accepted) {
                std::uint16_t unbind = run->family == 2 ? JVBLEBaseCommand::Unbind
                    : run->family == 3                  ? JVBLEPlusCommand::Reset
                                                        : JVBLESecureCommand::Unbind;
                auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(run->uuid);
                if (wns && !run->own().empty())
                    wns->publishCommand(std::uint8_t(unbind), {}, nullptr, nullptr);
                else
                    self->disconnect(run->family, run->uuid);
            }
            return;
        }
        if (!accepted) {
            // Either way the device is not paired: what this run put in
            // the cloud goes.
            self->rollBack(run);
            return self->fail(run, passwordLost ? JVBLEActiveError::Password : JVBLEActiveError::Pair);
        }
        run->confirmed = true;
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId,
            [self, run, devId] { self->finish(run, devId); },
            [self, run](const NSError&) { self->fail(run, JVBLEActiveError::Refresh); });
    });
}

void JVBLEActiveService::finish(const std::shared_ptr<Run>& run, const std::string& devId)
{
    if (!run->claim())
        return;
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(devId, true);
    if (run->recorded) {
        m_logEvent->succeed();
        JVSmartBLEAPMService::sharedInstance()->putBLEAPMInDevId(devId, 1, "", Value(), Value());
    }
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto record = device ? device->deviceModel() : nullptr;
    if (!record)
        record = std::make_shared<JarvoSmartDeviceModel>();
    Success success = run->success;
    std::string uuid = run->uuid;
    int family = run->family;
    auto handOver = [success, record, uuid, family] {
        // The device tells all its points once it is in the home.
        JVBLE_LOG(1, family == 5 ? "BLE SECRET ==> ACTIVE SUCCESS FRM_ALL_DP_QUERY" : "BLE ACTIVE SUCCESS FRM_ALL_DP_QUERY");
        if (family == 2)
            JVBLEBaseService::sharedInstance()->publishCommand(uuid, JVBLEBaseCommand::QueryDps, {}, nullptr, nullptr);
        else if (family == 3)
            JVBLEPlusService::sharedInstance()->publishCommand(uuid, JVBLEPlusCommand::QueryAllDps, {}, nullptr, nullptr);
        else
            JVBLESecurityService::sharedInstance()->publishCommandWithUUID(uuid, JVBLESecureCommand::QueryAllDps, {},
                nullptr, nullptr);
        if (success)
            success(record);
    };
    // The plus road's session is up already: no pause before the query.
    if (family == 3)
        DispatchQueue::main()->async(handOver);
    else
        DispatchQueue::main()->after(kQueryDelaySeconds, handOver);
}
