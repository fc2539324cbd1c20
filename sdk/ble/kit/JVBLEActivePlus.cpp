// JVBLEActiveService's plus road: the cloud's auth key and random first
// (an already-bound answer ends the run so), the 20 s time-out armed once
// they are there, the connection with them, the device's information, its
// registration under its auth key, the login key from the local key, and
// the pair on a background queue. The keys never reach a log line.

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/kit/JVBLEActiveRun.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

void JVBLEActiveService::activeBLEPlus(const JVBLEAdvModel& adv, std::int64_t homeId, Success success, Failure failure)
{
    auto run = begin(adv.uuid, adv.productId, 3, std::move(success), std::move(failure));
    run->homeId = homeId;
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    auto plus = JVBLEPlusService::sharedInstance();
    JVBLEAdvModel keyed;
    keyed.uuid = adv.uuid;
    keyed.productId = adv.productId;
    keyed.bleType = 3;
    fetchEncryptionKeyFromServe(keyed, homeId,
        [weak, run, plus, adv, homeId](const Value& keys) {
            auto self = weak.lock();
            if (!self || run->ended.load())
                return;
            if (keys["errorCode"].stringValue() == "DEVICE_ALREADY_BIND")
                return self->alreadyBound(run, keys);
            self->armTimeout(run);
            JVBLE_LOG(1, "BLE plus: the auth key and the server random came");
            std::string authKey = keys["encryptedAuthKey"].stringValue();
            std::string serverRand = keys["random"].stringValue();
            plus->connectPeripheral(adv.uuid, adv.productId, authKey, serverRand,
                [weak, run, plus, adv, homeId] {
                    auto self = weak.lock();
                    if (!self || run->ended.load())
                        return;
                    plus->getDevInfo(adv.uuid,
                        [weak, run, plus, adv, homeId](const JVBLEPlusDevInfo& info) {
                            auto self = weak.lock();
                            if (!self || run->ended.load())
                                return;
                            JVBLE_LOG(1, "BLE plus device info sv: %s pv: %s", info.sv.c_str(), info.pv.c_str());
                            // Nothing to register under: the run ends at once, and it is
                            // no activation step of the record.
                            if (info.authKey.empty()) {
                                plus->disconnectDevice(adv.uuid);
                                return self->failRecorded(run, JVBLEActiveError::DeviceInfo, std::nullopt, 0);
                            }
                            self->registerDeviceToServe(adv.uuid, homeId, info.authKey, adv.productId, info.pv, info.sv,
                                true,
                                [weak, run, plus, adv, homeId](const Value& answer) {
                                    auto self = weak.lock();
                                    if (!self)
                                        return;
                                    auto registration = self->takeRegistration(run, answer);
                                    if (!registration)
                                        return;
                                    std::string devId = registration->devId;
                                    std::string pwd = registration->password;
                                    if (auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(adv.uuid);
                                        wns && wns->plusSession())
                                        wns->plusSession()->setPassword(pwd);
                                    DispatchQueue::global()->async([weak, run, plus, adv, devId, pwd, homeId] {
                                        bool accepted = plus->activeBLE(adv.uuid, devId, pwd);
                                        if (auto self = weak.lock())
                                            self->confirmed(run, accepted, devId, homeId);
                                    });
                                },
                                [weak, run, plus, adv](const NSError& error, long eventCode) {
                                    plus->disconnectDevice(adv.uuid);
                                    if (auto self = weak.lock())
                                        self->failRecorded(run, eventCode, error, eventCode);
                                });
                        },
                        [weak, run, plus, adv](const NSError&) {
                            JVBLE_LOG(3, "FRM_QRY_DEV_INFO_REQ failure");
                            plus->disconnectDevice(adv.uuid);
                            if (auto self = weak.lock())
                                self->fail(run, JVBLEActiveError::DeviceInfo);
                        });
                },
                [weak, run](const NSError& error) {
                    if (auto self = weak.lock())
                        self->fail(run, error.code() == JVBLEActiveError::NoSuchDevice ? JVBLEActiveError::NoSuchDevice
                                                                                        : JVBLEActiveError::Connect);
                });
        },
        [weak, run](const NSError& error) {
            // The plus road's key comes over the network before any link:
            // recorded as a connection that could not be made.
            if (auto self = weak.lock())
                self->failRecorded(run, JVBLEActiveError::GetKey, error, JVBLEActiveError::Connect,
                    "JARVO_BLE_NETWORK_CONNECT_FAILURE");
        });
}
