/*
 * Runs one firmware transfer to a base device, from the start command to the device's verdict.
 * sendOTAPack marks the device in the status service and sends the start command, whose answer
 * selects one of two roads. The packet road is a chain of main queue timers: baseUpgradeNext sends
 * a packet and schedules itself again until none is left, then baseUpgradeVerdict asks for the
 * result. The newer road does its work in one block on a global queue. Both share a BaseUpgradeRun
 * and finish in baseUpgradeEnd, which takes the mark off again.
 */
#include "sdk/ble/kit/JVBLEBaseUpgrade.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/codec/JVBLEOTAService.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLEUpdateOTAService.h"
#include "sdk/ble/kit/JVBLEUpgradeSignals.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

// State of one run, kept alive by the callbacks and timers that capture it. total is the packet
// count from startOTA and is never zero once packets flow, since sendOTAPack refuses a zero count;
// baseUpgradeNext divides by it.
struct BaseUpgradeRun {
    std::string uuid;
    std::shared_ptr<JVBLEWriteNotifyService> wns;
    JVBLEOTAService packets;
    std::size_t total { 0 };
    std::size_t sent { 0 };
    // Last percentage posted; -1 means none yet, so the first packet still posts 0.
    int published { -1 };
    std::function<void()> ok;
    std::function<void(const NSError&)> failed;
};

// The status entry is removed before the caller's block is called, so a block that begins another
// upgrade is not turned away by the isOTA check in sendOTAPack.
void baseUpgradeEnd(const std::shared_ptr<BaseUpgradeRun>& run, std::optional<NSError> error)
{
    run->wns->setIsOTA(false);
    JVBLEStatusService::sharedInstance()->removeOtaStatusDeviceWithKey(run->uuid);
    if (error)
        run->failed(*error);
    else
        run->ok();
}

// Only a single zero byte counts as success: 00 posts 100 and ends well, while 01, 00 00 or an
// empty answer ends with error 1501.
void baseUpgradeVerdict(const std::shared_ptr<BaseUpgradeRun>& run)
{
    run->wns->setIsOTA(false);
    run->wns->publishCommand(JVBLEBaseCommand::UpgradeResult, {},
        [run](const Bytes& answer) {
            if (answer.size() != 1 || answer[0] != 0x00)
                return baseUpgradeEnd(run, jvsdk_BLEErrorWithErrorCode(1501, "the device did not take the image"));
            // The packet loop stops short of 100, so it is posted here: with 200 packets the last
            // one is number 199, which gives 99.
            jvBLEUpgradeProgress(run->uuid, 100);
            baseUpgradeEnd(run, std::nullopt);
        },
        [run](const NSError& e) { baseUpgradeEnd(run, e); });
}

// Sends one packet per call. The packets are written without a completion block, so the link is
// checked again before each one; status 3 on the device's entry also ends the run here.
void baseUpgradeNext(const std::shared_ptr<BaseUpgradeRun>& run)
{
    auto status = JVBLEStatusService::sharedInstance();
    auto p = run->wns->peripheral();
    auto ota = run->wns->otaCharacteristic();
    if (status->getOTAStatus(run->uuid) == 3 || !p || !p->isConnected() || !ota)
        return baseUpgradeEnd(run, jvBLEAgentError(JVBLEAgentError::NotConnected, "the device went during the upgrade"));
    auto packet = run->packets.getSubPack();
    // With no packet left, the end packet goes out and the device gets 80 ms before the verdict is
    // asked.
    if (!packet) {
        ota->writeData(run->packets.getStopOTAData(), nullptr);
        return DispatchQueue::main()->after(JVBLEBaseUpgrade::kAfterFifth, [run] { baseUpgradeVerdict(run); });
    }
    ota->writeData(*packet, nullptr);
    // Counted from zero: with 200 packets, numbers 0 and 1 both give 0 percent and number 2 gives
    // 1, so progress is posted for 0 and 2 but not for 1.
    std::size_t number = run->sent++;
    int percent = int(std::min<double>(100.0, double(number) * 100.0 / double(run->total)));
    if (run->published < 0 || percent >= run->published + 1) {
        run->published = percent;
        jvBLEUpgradeProgress(run->uuid, percent);
    }
    // Packets 0, 5, 10 and so on are followed by 110 ms, the others by 30 ms.
    double pause = JVBLEBaseUpgrade::kBeforePacket + (number % 5 == 0 ? JVBLEBaseUpgrade::kAfterFifth : 0);
    DispatchQueue::main()->after(pause, [run] { baseUpgradeNext(run); });
}

// A base device that asks for sealed records seals them under the upgrade
// session key of this link: the random its device information tells now
// and its pairing password (the local key's start). Off the main queue.
std::string baseUpgradeSessionKey(const std::shared_ptr<BaseUpgradeRun>& run, const JVBLEUpdateOTAStart& start)
{
    if (!JVBLEUpdateOTARecords::sealsFileInfo(start) && !JVBLEUpdateOTARecords::sealsPackets(start))
        return {};
    auto record = JVBLEBaseMethod::getDeviceModelWithUUID(run->uuid);
    // The password is the first six characters of the local key; a shorter key yields none.
    std::string pwd = record && record->localKey().size() >= 6 ? record->localKey().substr(0, 6) : std::string();
    if (pwd.empty())
        return {};
    // The command's callbacks are turned into a wait of at most kFrameWait, which is why this must
    // not run on the main queue.
    auto answer = jvBLEAnswerWithin(JVBLEUpdateOTAService::kFrameWait, [&](auto ok, auto failed) {
        run->wns->publishCommand(JVBLEBaseCommand::DeviceInfo, {}, std::move(ok), std::move(failed));
    });
    auto info = answer ? JVBLEDevInfoInterpreter::getBaseDevInfo(hexEncode(*answer), run->uuid) : std::nullopt;
    return info ? JVBLEPlusKeys::sessionKey(info->randomHex, pwd) : std::string();
}

// The newer road (protocol 3 or later), off the main queue; going to the
// background stops it before the next packet.
void baseUpgradeNewer(const std::shared_ptr<BaseUpgradeRun>& run, const std::string& pid, const Bytes& image,
    const JVBLEUpdateOTAStart& start)
{
    // The address of this shared int identifies the observer. The block below captures it, so it
    // stays valid until removeObserver is called.
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, UIApplicationDidEnterBackgroundNotification,
        [uuid = run->uuid](const NSNotification&) {
            auto status = JVBLEStatusService::sharedInstance();
            // Marks only a device still upgrading, so a notification that comes after the end does
            // not leave a new status entry behind.
            if (status->isOTA(uuid))
                status->addOtaStatusDevice(3, uuid);
        });
    DispatchQueue::global()->async([run, pid, image, start, observer] {
        std::string key = baseUpgradeSessionKey(run, start);
        // Returns the reason for a failure, or nothing when the transfer succeeded.
        auto why = JVBLEUpdateOTAService::transfer(run->uuid, run->wns, pid, image, start, key, [uuid = run->uuid](int percent) {
            jvBLEUpgradeProgress(uuid, percent);
        });
        NSNotificationCenter::defaultCenter().removeObserver(observer.get());
        run->wns->setIsSendOTAData(false);
        if (why)
            return baseUpgradeEnd(run, jvsdk_BLEErrorWithErrorCode(1501, *why));
        jvBLEUpgradeProgress(run->uuid, 100);
        baseUpgradeEnd(run, std::nullopt);
    });
}

} // namespace

// Refusals before the device is marked call failed directly, as there is nothing to undo yet.
void JVBLEBaseUpgrade::sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image,
    std::function<void()> success, std::function<void(const NSError&)> failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService(uuid);
    if (status->isOTA(uuid))
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "an upgrade of this device is under way"));
    // Only a writer without a secure session and with an upgrade characteristic can be used here.
    if (!wns || wns->secureSession() || !wns->otaCharacteristic())
        return failed(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    auto run = std::make_shared<BaseUpgradeRun>();
    run->uuid = uuid;
    run->wns = wns;
    run->ok = ok;
    run->failed = failed;
    run->total = run->packets.startOTA(image);
    if (run->total == 0)
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "the image is empty or too large"));
    // From this point on every outcome has to go through baseUpgradeEnd, or the device stays
    // marked and later upgrades are refused as already under way.
    status->addOtaStatusDevice(1, uuid);
    wns->publishCommand(JVBLEBaseCommand::UpgradeStart, {},
        [run, pid, image](const Bytes& answer) {
            // Tried before the one-byte check, because the newer road needs the parsed fields. An
            // answer that parses but does not allow the update, or names a version below 3, falls
            // through and must be a single zero byte to go on.
            auto start = JVBLEUpdateOTARecords::parseStart(answer);
            if (start && start->isAllowUpdate && start->otaVersion >= 3)
                return baseUpgradeNewer(run, pid, image, *start);
            if (answer.size() != 1 || answer[0] != 0x00)
                return baseUpgradeEnd(run, jvsdk_BLEErrorWithErrorCode(1501, "the device did not start the upgrade"));
            run->wns->setIsOTA(true);
            DispatchQueue::main()->after(JVBLEBaseUpgrade::kBeforePacket, [run] { baseUpgradeNext(run); });
        },
        [run](const NSError& e) { baseUpgradeEnd(run, e); });
}
