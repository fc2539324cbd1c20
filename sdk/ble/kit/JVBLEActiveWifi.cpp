// JVBLEActiveService's secure BLE+Wi-Fi road: the device gets the Wi-Fi
// name, password and pairing token over the secure channel (command 33)
// and then activates itself over Wi-Fi with the token. It is never paired
// with an empty id and password: an unbound device takes the credentials
// under key 2, a bound one is paired with the account's own password
// first. An answer other than 00 fails the run at once.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/kit/JVBLEActiveRun.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

namespace {

// The body is the JSON text as raw bytes with one zero byte after it, so a text of 40 characters
// gives 41 bytes. The zero is added after the text has been copied, so it counts in the length
// that is sent.
Bytes wifiCredentialsBody(const std::string& ssid, const std::string& passwd, const std::string& token)
{
    // The JSON writer escapes whatever the names hold.
    std::string json = Value::dict({ { "ssid", ssid }, { "pwd", passwd }, { "token", token } }).toJSON();
    Bytes body(json.begin(), json.end());
    body.push_back(0);
    return body;
}

} // namespace

// The steps are nested callbacks: fetch the key, connect, read the device info, pair if the device
// is bound, send the credentials. Each step holds the service weakly and the run strongly, and
// starts by checking that the service still lives and the run has not ended, so a run that timed
// out is not carried further by a late answer. The order matters, since the device info step needs
// the key and random from the first one, and its bond flag decides whether to pair.
void JVBLEActiveService::activeBLEWifiSecurity(const JVBLEAdvModel& adv, std::int64_t homeId, const std::string& ssid,
    const std::string& passwd, const std::string& token, Success success, Failure failure)
{
    // An open network has no password; a name and a token are needed.
    if (ssid.empty() || token.empty()) {
        // No run exists yet, so failure is called directly on the caller's thread and there is no
        // timeout or link to undo.
        if (failure)
            failure(jvsdk_BLEErrorWithErrorCode(JVBLEActiveError::WifiEmpty));
        return;
    }
    // The callbacks move into the run here. From this line on the outcome must go through run or
    // fail(), because success and failure are empty.
    auto run = begin(adv.uuid, adv.productId, 5, std::move(success), std::move(failure), false);
    run->homeId = homeId;
    armTimeout(run);
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    auto sec = JVBLESecurityService::sharedInstance();
    Bytes body = wifiCredentialsBody(ssid, passwd, token);
    {
        // Removing and adding under one lock makes a second activation replace the observer of the
        // first one. Without the removal a single disconnect could start the reconnect twice.
        std::lock_guard guard(m_lock);
        std::weak_ptr<JVBLEActiveService> observer = weak;
        NSNotificationCenter::defaultCenter().removeObserver(m_observer.get(), kNotificationBLESecretEDeviceDisconnect);
        NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationBLESecretEDeviceDisconnect,
            [observer](const NSNotification& n) {
                // The notification center holds only a weak reference through this block, so the
                // registration does not keep the service alive.
                if (auto self = observer.lock())
                    self->reconnectDualModuleDevice(n.userInfo["uuid"].stringValue());
            });
    }
    fetchEncryptionKeyFromServe(adv, homeId,
        [weak, run, sec, adv, body](const Value& keys) {
            auto self = weak.lock();
            if (!self || run->ended.load())
                return;
            // This error arrives inside a successful reply, so it has to be checked before the key
            // fields are read. No link has been opened by this run at that point, and alreadyBound
            // takes the run over.
            if (keys["errorCode"].stringValue() == "DEVICE_ALREADY_BIND")
                return self->alreadyBound(run, keys);
            std::string key1 = keys["encryptedAuthKey"].stringValue();
            std::string iv = keys["random"].stringValue();
            sec->connectPeripheral(adv,
                [weak, run, sec, adv, body, key1, iv] {
                    auto self = weak.lock();
                    if (!self || run->ended.load())
                        return;
                    sec->getDevInfoWithUUID(adv.uuid, key1, iv,
                        [weak, run, sec, adv, body](const JVBLESecurityDevInfo& info) {
                            auto self = weak.lock();
                            if (!self || run->ended.load())
                                return;
                            // pair returns its result directly instead of through a callback, so
                            // the rest of the work moves to a global queue and does not hold up
                            // the thread that delivered the device info.
                            DispatchQueue::global()->async([weak, run, sec, adv, body, bond = info.bond] {
                                if (bond) {
                                    // Only the account's own device is paired again.
                                    auto model = JVBLEBaseMethod::getDeviceModelWithUUID(adv.uuid);
                                    // Without a cached record the key stays empty and the length
                                    // test fails the run. The test comes before substr and pair: a
                                    // key of 16 characters pairs with its first 6, one of 5 fails
                                    // without asking the device.
                                    std::string key = model ? model->localKey() : std::string();
                                    if (key.size() < 6 || !sec->pair(adv.uuid, key.substr(0, 6))) {
                                        sec->disconnectDevice(adv.uuid);
                                        if (auto self = weak.lock())
                                            self->fail(run, JVBLEActiveError::Pair);
                                        return;
                                    }
                                }
                                // Pairing takes time, so the run may have ended meanwhile. The
                                // check is repeated before the credentials leave.
                                auto self = weak.lock();
                                if (!self || run->ended.load())
                                    return;
                                {
                                    // The advert is stored before the command goes out, because
                                    // reconnectDualModuleDevice ignores a disconnect whose uuid is
                                    // not remembered here.
                                    std::lock_guard guard(self->m_lock);
                                    self->m_reconnect = adv;
                                }
                                // Only that they go: the password and the token never reach the log.
                                JVBLE_LOG(1, "BLE-WIFI Security send wifi info");
                                sec->publishCommandWithUUID(adv.uuid, JVBLESecureCommand::WifiCredentials, body,
                                    [weak, run, sec, adv](const Bytes& answer) {
                                        auto self = weak.lock();
                                        if (!self)
                                            return;
                                        // The link is dropped on any answer, before the answer is
                                        // judged. The device leaves for Wi-Fi, and the later
                                        // reconnect opens a link of its own.
                                        sec->disconnectDevice(adv.uuid);
                                        // Only a single zero byte counts as accepted. An empty
                                        // answer, 01, or 00 00 all end as WifiRefused.
                                        if (answer.size() == 1 && answer[0] == 0x00) {
                                            // An answer that loses the claim, for instance after
                                            // the timeout has ended the run, calls nothing, so the
                                            // app does not hear two outcomes.
                                            if (!run->claim())
                                                return;
                                            // Success gets null, since the device has only taken
                                            // the credentials so far and has not yet activated
                                            // itself over Wi-Fi.
                                            if (run->success)
                                                run->success(nullptr);
                                            return;
                                        }
                                        self->fail(run, JVBLEActiveError::WifiRefused);
                                    },
                                    [weak, run, sec, adv](const NSError&) {
                                        sec->disconnectDevice(adv.uuid);
                                        if (auto self = weak.lock())
                                            self->fail(run, JVBLEActiveError::WifiRefused);
                                    });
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
                    // This stage hands the underlying error on along with its code; the other
                    // stages report their code alone.
                    if (auto self = weak.lock())
                        self->fail(run, JVBLEActiveError::Connect, error);
                });
        },
        [weak, run, sec, adv](const NSError&) {
            sec->disconnectDevice(adv.uuid);
            if (auto self = weak.lock())
                self->fail(run, JVBLEActiveError::GetKey);
        });
}

// Forgets the remembered device only when the uuid matches, so ending one device's activation
// leaves another's reconnect in place. It also cancels a reconnect that is still waiting for its
// delay.
void JVBLEActiveService::cleanReconnectDevice(const std::string& uuid)
{
    std::lock_guard guard(m_lock);
    if (!uuid.empty() && m_reconnect && m_reconnect->uuid == uuid)
        m_reconnect.reset();
}

void JVBLEActiveService::reconnectDualModuleDevice(const std::string& uuid)
{
    {
        // This early look keeps disconnects of other devices from scheduling a timer. It takes
        // nothing, as the decision is made after the delay.
        std::lock_guard guard(m_lock);
        if (!m_reconnect || m_reconnect->uuid != uuid)
            return;
    }
    std::weak_ptr<JVBLEActiveService> weak = weak_from_this();
    // Back on the link while the device joins Wi-Fi, so a network error
    // it reports still reaches the app.
    DispatchQueue::main()->after(kReconnectSeconds, [weak, uuid] {
        auto self = weak.lock();
        if (!self)
            return;
        JVBLEAdvModel adv;
        {
            // Checking and taking happen under one lock. If two disconnects scheduled two timers
            // for the same uuid, the first takes the advert and the second finds nothing.
            std::lock_guard guard(self->m_lock);
            if (!self->m_reconnect || self->m_reconnect->uuid != uuid)
                return;
            adv = *self->m_reconnect;
            self->m_reconnect.reset();
        }
        auto status = JVBLEStatusService::sharedInstance();
        // With no peripheral on record the attempt ends here, and it is not repeated because the
        // advert has already been taken.
        auto p = status->getReconnectDeviceWithKey(uuid);
        if (!p)
            return;
        JVBLE_LOG(1, "BLE-WIFI Security reconnecting");
        auto sec = JVBLESecurityService::sharedInstance();
        sec->connectPeripheral(adv, p,
            [weak, sec, adv] {
                JVBLE_LOG(1, "BLE-WIFI Security send wifi info success,reconnect success");
                auto self = weak.lock();
                if (!self)
                    return;
                // Only the advert was remembered, so the key and random are fetched anew, with 0
                // in place of the home id.
                self->fetchEncryptionKeyFromServe(adv, 0,
                    [sec, adv](const Value& keys) {
                        // The device info itself is not used. On success the link simply stays up,
                        // while a failure closes it.
                        sec->getDevInfoWithUUID(adv.uuid, keys["encryptedAuthKey"].stringValue(),
                            keys["random"].stringValue(),
                            [](const JVBLESecurityDevInfo&) {},
                            [sec, adv](const NSError&) { sec->disconnectDevice(adv.uuid); });
                    },
                    [sec, adv](const NSError&) { sec->disconnectDevice(adv.uuid); });
            },
            [adv](const NSError&) {
                JVBLE_LOG(2, "BLE-WIFI Security send wifi info success,reconnect fail");
                JVBLEStatusService::sharedInstance()->removeDevice(adv.uuid);
            });
    });
}
