#include "sdk/ble/kit/JVBLEPlusUpgrade.h"

#include <future>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLEOTAService.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLENotifications.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLEUpdateOTAService.h"
#include "sdk/ble/kit/JVBLEUpgradeSignals.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

constexpr double kVerdictTick = 0.5;

struct PlusUpgradeRun {
    std::string uuid;
    std::shared_ptr<JVBLEWriteNotifyService> wns;
    std::shared_ptr<int> observer;
    JVBLEOTAService packets;
    std::size_t total { 0 };
    std::size_t sent { 0 };
    int published { -1 };
    std::atomic<bool> ended { false };
    // The verdict the device sent on its own: 1 taken, 0 refused.
    std::atomic<int> verdict { -1 };
    std::function<void()> ok;
    std::function<void(const NSError&)> failed;
};

void plusUpgradeEnd(const std::shared_ptr<PlusUpgradeRun>& run, const char* failure)
{
    if (run->ended.exchange(true))
        return;
    run->wns->setDeviceRequestHandler(nullptr);
    run->wns->setIsSendOTAData(false);
    run->wns->setIsOTA(false);
    run->packets.stopOTA();
    JVBLEStatusService::sharedInstance()->removeOtaStatusDeviceWithKey(run->uuid);
    NSNotificationCenter::defaultCenter().removeObserver(run->observer.get());
    jvBLEUpgradeKeepAwake(false);
    if (failure)
        return run->failed(jvsdk_BLEErrorWithErrorCode(1501, failure));
    jvBLEUpgradeProgress(run->uuid, 100);
    // The device restarts with its new firmware: the app listens again.
    DispatchQueue::main()->after(JVBLEPlusUpgrade::kListenAgain, [] {
        JVBLEBaseService::sharedInstance()->startListening(false);
    });
    run->ok();
}

bool plusUpgradeGone(const std::shared_ptr<PlusUpgradeRun>& run)
{
    auto p = run->wns->peripheral();
    return JVBLEStatusService::sharedInstance()->getOTAStatus(run->uuid) == 3 || !p || !p->isConnected();
}

void plusAwaitVerdict(const std::shared_ptr<PlusUpgradeRun>& run, double waited)
{
    if (run->ended)
        return;
    if (run->verdict >= 0)
        return plusUpgradeEnd(run, run->verdict == 1 ? nullptr : "the device did not take the image");
    if (plusUpgradeGone(run))
        return plusUpgradeEnd(run, "the device went during the upgrade");
    if (waited >= JVBLEPlusUpgrade::kVerdictWait)
        return plusUpgradeEnd(run, "the device gave no verdict");
    DispatchQueue::main()->after(kVerdictTick, [run, waited] { plusAwaitVerdict(run, waited + kVerdictTick); });
}

// The older road: base packets without response, paced on the platform clock.
void plusOlderNext(const std::shared_ptr<PlusUpgradeRun>& run)
{
    if (run->ended)
        return;
    auto ota = run->wns->otaCharacteristic();
    // A verdict that comes while packets still go stops them: no end packet.
    if (run->verdict == 0)
        return plusUpgradeEnd(run, "the device did not take the image");
    if (plusUpgradeGone(run) || !ota)
        return plusUpgradeEnd(run, "the device went during the upgrade");
    auto packet = run->packets.getSubPack();
    if (!packet) {
        ota->writeData(run->packets.getStopOTAData(), nullptr);
        run->wns->setIsSendOTAData(false);
        return plusAwaitVerdict(run, 0);
    }
    ota->writeData(*packet, nullptr);
    std::size_t number = run->sent++;
    int percent = int(std::min<double>(100.0, double(number) * 100.0 / double(run->total)));
    if (run->published < 0 || percent >= run->published + 1) {
        run->published = percent;
        jvBLEUpgradeProgress(run->uuid, percent);
    }
    double pause = JVBLEPlusUpgrade::kBeforePacket + (number % 5 == 0 ? JVBLEPlusUpgrade::kAfterFifth : 0);
    DispatchQueue::main()->after(pause, [run] { plusOlderNext(run); });
}

std::optional<Bytes> plusStartAnswer(const std::shared_ptr<JVBLEWriteNotifyService>& wns)
{
    return jvBLEAnswerWithin(JVBLEUpdateOTAService::kFrameWait, [&](auto answered, auto failed) {
        wns->publishPlusCommand(JVBLEPlusCommand::OtaStart, {}, std::move(answered), std::move(failed));
    });
}

} // namespace

void JVBLEPlusUpgrade::sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService(uuid);
    if (status->isOTA(uuid))
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "an upgrade of this device is under way"));
    if (!wns || !wns->plusSession() || !wns->otaCharacteristic())
        return failed(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    auto run = std::make_shared<PlusUpgradeRun>();
    run->uuid = uuid;
    run->wns = wns;
    run->ok = ok;
    run->failed = failed;
    run->observer = std::make_shared<int>(0);
    status->addOtaStatusDevice(1, uuid);
    jvBLEUpgradeKeepAwake(true);
    // Going to the background ends the transfer at its next packet.
    NSNotificationCenter::defaultCenter().addObserver(run->observer, UIApplicationDidEnterBackgroundNotification,
        [uuid](const NSNotification&) {
            auto status = JVBLEStatusService::sharedInstance();
            if (status->isOTA(uuid))
                status->addOtaStatusDevice(3, uuid);
        });
    std::weak_ptr<PlusUpgradeRun> weakRun = run;
    wns->setDeviceRequestHandler([weakRun](std::uint16_t command, const Bytes& data) {
        if (auto run = weakRun.lock(); run && command == kVerdictCommand)
            run->verdict = data.size() == 1 && data[0] == 0x00 ? 1 : 0;
    });
    DispatchQueue::global()->async([run, pid, image] {
        auto answer = plusStartAnswer(run->wns);
        auto start = answer ? JVBLEUpdateOTARecords::parseStart(*answer) : std::nullopt;
        if (!start || !start->isAllowUpdate)
            return plusUpgradeEnd(run, "the device did not start the upgrade");
        if (start->otaVersion >= 3) {
            std::string key = run->wns->plusSession() ? run->wns->plusSession()->sessionKeyHex() : std::string();
            auto why = JVBLEUpdateOTAService::transfer(run->uuid, run->wns, pid, image, *start, key,
                [uuid = run->uuid](int percent) { jvBLEUpgradeProgress(uuid, percent); });
            return plusUpgradeEnd(run, why ? why->c_str() : nullptr);
        }
        run->total = run->packets.startOTA(image);
        if (run->total == 0)
            return plusUpgradeEnd(run, "the image is empty or too large");
        run->wns->setIsOTA(true);
        run->wns->setIsSendOTAData(true);
        DispatchQueue::main()->after(kBeforePacket, [run] { plusOlderNext(run); });
    });
}
