// JVBLESecurityService's queue of advertising secure peripherals: one entry
// taken at a time; unpaired ones are listed, the account's own reconnected
// and paired, a foreign binding dropped only when the cloud says the device
// is free. Every road ends by taking the next entry.

#include "sdk/ble/kit/JVBLELogEventService.h"
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"

namespace {

// Devices whose foreign binding is being dropped: a scan report that still
// shows the old binding must not start a second check and key fetch. A
// device leaves once it advertises unbound, or when the attempt failed.
std::mutex g_foreignLock;
std::set<std::string> g_foreignDropping;

bool foreignBegin(const std::string& uuid)
{
    std::lock_guard guard(g_foreignLock);
    return g_foreignDropping.insert(uuid).second;
}

void foreignEnd(const std::string& uuid)
{
    std::lock_guard guard(g_foreignLock);
    g_foreignDropping.erase(uuid);
}


constexpr double kForeignDisconnectSeconds = 5;

} // namespace

void JVBLESecurityService::forgetForeignDrops()
{
    std::lock_guard guard(g_foreignLock);
    g_foreignDropping.clear();
}

void JVBLESecurityService::handlerPeripheral(const std::map<std::string, std::shared_ptr<JVBLEPeripheral>>& queue)
{
    {
        std::lock_guard guard(m_lock);
        for (const auto& [uuid, p] : queue)
            if (p)
                m_queue[uuid] = p;
        m_running = false;
    }
    handleNext();
}

std::size_t JVBLESecurityService::queuedCount() const
{
    std::lock_guard guard(m_lock);
    return m_queue.size();
}

void JVBLESecurityService::stopListening(bool clear)
{
    if (!clear)
        return;
    JVBLEStatusService::sharedInstance()->removeBLEServiceThatDeviceModelHasRemoved();
    std::lock_guard guard(m_lock);
    m_queue.clear();
}

void JVBLESecurityService::continueQueue()
{
    {
        std::lock_guard guard(m_lock);
        m_running = false;
    }
    handleNext();
}

void JVBLESecurityService::requeue(const std::shared_ptr<JVBLEPeripheral>& p)
{
    {
        std::lock_guard guard(m_lock);
        m_queue[p->UUIDString()] = p;
        m_running = false;
    }
    handleNext();
}

void JVBLESecurityService::handleNext()
{
    std::shared_ptr<JVBLEPeripheral> p;
    {
        std::lock_guard guard(m_lock);
        if (m_queue.empty()) {
            m_running = false;
            return;
        }
        if (m_running)
            return;
        m_running = true;
        auto first = m_queue.begin();
        p = first->second;
        m_queue.erase(first);
    }
    auto adv = p ? JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(p->advertisingData(), p->RSSI()) : std::nullopt;
    if (!adv || adv->productId.empty() || adv->uuid.empty() || (adv->bleType != 5 && adv->bleType != 6))
        return continueQueue();
    // Advertising unbound ends a drop, even while the dropping link is
    // still held: the device is free whatever comes next.
    if (!adv->isActive)
        foreignEnd(adv->uuid);
    auto status = JVBLEStatusService::sharedInstance();
    if (status->getActivedDeviceWithKey(adv->uuid) || status->getUnstableDeviceWithKey(adv->uuid))
        return continueQueue();
    if (!adv->isActive) {
        status->addUnactivedDevice(p, *adv, adv->uuid);
        Value list = Value::array();
        for (const auto& a : status->getUnActivedListInfo())
            list.append(jvBLEAdvRecord(a));
        jvBLEPost(kNotificationBLEUnActiveDeviceUpdate, list);
        return continueQueue();
    }
    auto model = JVBLEBaseMethod::getDeviceModelWithUUID(adv->uuid);
    if (model) {
        // A dual-mode device the cloud already reaches over Wi-Fi is left there.
        if (JVBLEBaseMethod::isDualModeDevice(*model) && JVBLEOnlineStatus::sharedInstance()->isBLECloudOnline(model->devId()))
            return continueQueue();
        return reconnectOwn(p, *adv);
    }
    if (adv->bleType != 6 && foreignBegin(adv->uuid))
        return removeForeignBinding(p, *adv);
    continueQueue();
}

void JVBLESecurityService::reconnectOwn(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv)
{
    auto model = JVBLEBaseMethod::getDeviceModelWithUUID(adv.uuid);
    std::string devId = model ? model->devId() : std::string();
    std::string localKey = model ? model->localKey() : std::string();
    jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECTING" } }));
    auto record = std::make_shared<JVBLELogEventService>();
    record->startRun(kBLEConnectionEvent, "ble_connect_ble_security", model ? model->productId() : adv.productId, adv.uuid);
    std::weak_ptr<JVBLESecurityService> weak = weak_from_this();
    connectPeripheral(adv, p,
        [weak, p, adv, devId, localKey, record] {
            auto self = weak.lock();
            if (!self)
                return;
            {
                std::lock_guard guard(self->m_lock);
                self->m_running = false;
            }
            DispatchQueue::global()->async([weak, p, adv, devId, localKey, record] {
                auto self = weak.lock();
                if (!self)
                    return;
                auto status = JVBLEStatusService::sharedInstance();
                if (auto wns = status->getUnstableDeviceWithKey(adv.uuid))
                    wns->secureSession()->setBond(true);
                std::string pwd = localKey.size() >= 6 ? localKey.substr(0, 6) : std::string();
                long failedStep = 0;
                bool paired = !devId.empty() && !pwd.empty() && self->activeBLE(adv.uuid, devId, pwd, true, &failedStep);
                if (paired) {
                    jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECTED" } }));
                    record->succeed();
                } else {
                    if (failedStep)
                        record->fail(JVBLEActiveError::stepName(failedStep), JVBLEActiveError::message(failedStep));
                    jvBLEPost(kNotificationBLEDeviceConnecting,
                        Value::dict({ { "devId", devId }, { "state", "CONNECT_BREAK" } }));
                    status->removeDevice(adv.uuid);
                    self->agent()->disconnectPeripheral(p, nullptr, kConnectTimeout);
                }
                self->handleNext();
            });
        },
        [weak, adv, devId, record](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            record->fail("ble_connect", "JARVO_BLE_CONNECT_FAILURE");
            jvBLEPost(kNotificationBLEDeviceConnecting, Value::dict({ { "devId", devId }, { "state", "CONNECT_BREAK" } }));
            JVBLEStatusService::sharedInstance()->removeDevice(adv.uuid);
            self->continueQueue();
        });
}

void JVBLESecurityService::removeForeignBinding(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv)
{
    std::weak_ptr<JVBLESecurityService> weak = weak_from_this();
    JVBLEBaseMethod::unbindDeviceHandle(adv,
        [weak, p, adv] {
            auto self = weak.lock();
            if (!self)
                return;
            KeyFetch fetch;
            {
                std::lock_guard guard(self->m_lock);
                fetch = self->m_keyFetch;
            }
            if (!fetch)
                fetch = [](const JVBLEAdvModel& a, std::function<void(const Value&)> ok, Failure failed) {
                    JVBLEActiveService::keyFetcher()->fetchEncryptionKeyFromServe(a, 0, std::move(ok), std::move(failed));
                };
            fetch(adv,
                [weak, p, adv](const Value& answer) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    std::string key = answer["encryptedAuthKey"].stringValue();
                    std::string iv = answer["random"].stringValue();
                    // Whatever happens, the link is let go after a while
                    // and the device comes through the queue again.
                    std::weak_ptr<JVBLEPeripheral> weakP = p;
                    DispatchQueue::main()->after(kForeignDisconnectSeconds, [weak, weakP] {
                        auto self = weak.lock();
                        auto peripheral = weakP.lock();
                        if (!self || !peripheral)
                            return;
                        self->agent()->disconnectPeripheral(peripheral,
                            [weak, weakP](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>&) {
                                auto self = weak.lock();
                                if (auto peripheral = weakP.lock(); self && peripheral)
                                    self->requeue(peripheral);
                            },
                            kConnectTimeout);
                    });
                    self->connectPeripheral(adv, p,
                        [weak, adv, key, iv] {
                            auto self = weak.lock();
                            if (!self)
                                return;
                            auto wns = JVBLEStatusService::sharedInstance()->getWriteNotifyService(adv.uuid);
                            if (!wns) {
                                foreignEnd(adv.uuid);
                                return self->continueQueue();
                            }
                            wns->secureSession()->setSecretKey1(key, iv);
                            self->publishCommandWithUUID(adv.uuid, JVBLESecureCommand::UnbindUnderKey1, {},
                                [weak](const Bytes&) {
                                    if (auto self = weak.lock())
                                        self->continueQueue();
                                },
                                [weak, adv](const NSError&) {
                                    foreignEnd(adv.uuid);
                                    if (auto self = weak.lock())
                                        self->continueQueue();
                                });
                        },
                        [weak, adv](const NSError&) {
                            foreignEnd(adv.uuid);
                            auto self = weak.lock();
                            if (!self)
                                return;
                            JVBLEStatusService::sharedInstance()->removeDevice(adv.uuid);
                            self->continueQueue();
                        });
                },
                [weak, adv](const NSError&) {
                    foreignEnd(adv.uuid);
                    if (auto self = weak.lock())
                        self->continueQueue();
                });
        },
        [weak, adv] {
            foreignEnd(adv.uuid);
            if (auto self = weak.lock())
                self->continueQueue();
        });
}
