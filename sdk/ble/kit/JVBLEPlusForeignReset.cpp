// JVBLEPlusService's stale-binding reset: a plus device bound to an
// account whose homes no longer hold it. The cloud must first report it
// free (JVBLEBaseMethod::unbindDeviceHandle) and then hand out its keys;
// the reset goes as a sealed command 6 under the pair key made of the
// cloud's key and the device random, never as raw bytes anyone in range
// could write. docs/protocols.md 58.3.

#include "platform/foundation/Dispatch.h"
#include "sdk/ble/kit/JVBLEActiveService.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/kit/JVBLEPlusService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

void JVBLEPlusService::forgetForeign(const std::string& uuid)
{
    std::lock_guard guard(m_lock);
    m_resetting.erase(uuid);
}

void JVBLEPlusService::unbundWithItem(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p)
{
    if (!p || adv.uuid.empty() || adv.productId.empty())
        return;
    {
        std::lock_guard guard(m_lock);
        if (!m_resetting.insert(adv.uuid).second)
            return;
    }
    agent();
    std::weak_ptr<JVBLEPlusService> weak = weak_from_this();
    auto giveUp = [weak, uuid = adv.uuid] {
        if (auto self = weak.lock())
            self->forgetForeign(uuid);
    };
    JVBLEBaseMethod::unbindDeviceHandle(adv,
        [weak, adv, p, giveUp] {
            JVBLEActiveService::keyFetcher()->fetchEncryptionKeyFromServe(adv, 0,
                [weak, adv, p, giveUp](const Value& answer) {
                    auto self = weak.lock();
                    std::string key = answer["encryptedAuthKey"].stringValue();
                    std::string random = answer["random"].stringValue();
                    if (!self || key.size() < 32 || random.size() != 12)
                        return giveUp();
                    self->foreignReset(adv, p, key.substr(0, 32), random);
                },
                [giveUp](const NSError&) { giveUp(); });
        },
        giveUp);
}

void JVBLEPlusService::foreignReset(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p,
    const std::string& authKey, const std::string& serverRand)
{
    std::weak_ptr<JVBLEPlusService> weak = weak_from_this();
    std::string uuid = adv.uuid;
    // Whatever the device answers, the link is let go; the device is tried
    // again only once the scan shows it still bound after a failure.
    auto release = [weak, uuid, p](bool reset) {
        auto self = weak.lock();
        if (!self)
            return;
        JVBLEStatusService::sharedInstance()->removeUnstableDeviceWithKey(uuid);
        self->agent()->disconnectPeripheral(p, nullptr, kConnectTimeout);
        if (!reset)
            self->forgetForeign(uuid);
    };
    connectWith(p, uuid, adv.productId, authKey, serverRand,
        [weak, uuid, release] {
            auto self = weak.lock();
            if (!self)
                return;
            self->getDevInfo(uuid,
                [weak, uuid, release](const JVBLEPlusDevInfo&) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    self->publishCommand(uuid, JVBLEPlusCommand::Reset, {},
                        [release](const Bytes& answer) { release(answer.size() == 1 && answer[0] == 0x00); },
                        [release](const NSError&) { release(false); });
                },
                [release](const NSError&) { release(false); });
        },
        [release](const NSError&) { release(false); });
}
