// JVBLESecurityService's firmware upgrade: start (12), file information
// (13) with the part the device already holds checked against the image,
// the agreed offset (14), one packet (15) at a time with its answer, and
// the end (16): an answer of exactly [type][00] marks the upgrade taken,
// another one not, no answer leaves it to the device's own word. How it
// ended is the registry's status (2 or 3), which the driver waits for. A
// device of upgrade protocol below 3 takes the older road: base packets on
// 0x2B12, paced on the platform clock, the end packet, then the same wait.
// Every wait is bounded; the screen stays awake while packets go.

#include <cstdio>
#include <future>

#include "foundation/crypto/NSDataJVSDKCrypto.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/agent/JVBLEErrors.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureUpgradeRecords.h"
#include "sdk/ble/codec/JVBLEUtils.h"
#include "sdk/ble/kit/JVBLEBaseMethod.h"
#include "sdk/ble/codec/JVBLEOTAService.h"
#include "sdk/ble/kit/JVBLEBaseService.h"
#include "sdk/ble/kit/JVBLEBaseUpgrade.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLEUpgradeSignals.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

constexpr double kUpgradePacketWait = 5;
// A device may take its time to get ready for an upgrade.
constexpr double kUpgradeStartWait = 20;
constexpr double kUpgradeListenAgain = 5;
// How long the driver waits for the registry to hear how the upgrade
// ended, once the image is with the device.
constexpr double kUpgradeEndWait = 60;

bool upgradeLinkGone(const std::weak_ptr<JVBLEWriteNotifyService>& weakWns)
{
    auto wns = weakWns.lock();
    auto p = wns ? wns->peripheral() : nullptr;
    return !p || !p->isConnected();
}

// One command's answer, waited for off the main queue.
std::optional<Bytes> upgradeAsk(const std::shared_ptr<JVBLESecurityService>& sec, const std::string& uuid,
    std::uint16_t command, const Bytes& data, double seconds)
{
    return jvBLEAnswerWithin(seconds, [&](auto answered, auto failed) {
        sec->publishCommandWithUUID(uuid, command, data, std::move(answered), std::move(failed), seconds);
    });
}

// The older road (upgrade protocol below 3): base packets written to 0x2B12
// without response, paced on the platform clock, the end packet, then the
// device's own verdict through the registry.
struct SecureOlderRun {
    std::shared_ptr<JVBLESecurityService> service;
    std::string uuid;
    std::shared_ptr<JVBLEWriteNotifyService> wns;
    JVBLEOTAService packets;
    unsigned otaType { 0 };
    std::size_t total { 0 };
    std::size_t sent { 0 };
    int published { -1 };
    std::function<void(const char* failure)> done;
};

void secureOlderNext(const std::shared_ptr<SecureOlderRun>& run)
{
    auto p = run->wns->peripheral();
    auto ota = run->wns->otaCharacteristic();
    if (JVBLEStatusService::sharedInstance()->getOTAStatus(run->uuid) == 3 || !p || !p->isConnected() || !ota)
        return run->done("the upgrade was stopped");
    auto packet = run->packets.getSubPack();
    if (!packet) {
        ota->writeData(run->packets.getStopOTAData(), nullptr);
        run->packets.stopOTA();
        std::weak_ptr<JVBLEWriteNotifyService> weakWns = run->wns;
        return jvBLEUpgradeAwaitEnd(run->uuid, [weakWns] { return upgradeLinkGone(weakWns); }, kUpgradeEndWait,
            [run](int status) {
                if (status != 2)
                    return run->done(status == 3 ? "the device did not take the image" : "the device gave no verdict");
                jvBLEUpgradeProgress(run->uuid, 100);
                run->done(nullptr);
            });
    }
    ota->writeData(*packet, nullptr);
    std::size_t number = run->sent++;
    int percent = int(std::min<double>(100.0, double(number) * 100.0 / double(run->total)));
    if (run->published < 0 || percent >= run->published + 1) {
        run->published = percent;
        jvBLEUpgradeProgress(run->uuid, percent);
    }
    double pause = JVBLEBaseUpgrade::kBeforePacket + (number % 5 == 0 ? JVBLEBaseUpgrade::kAfterFifth : 0);
    DispatchQueue::main()->after(pause, [run] { secureOlderNext(run); });
}

} // namespace

void JVBLESecurityService::sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image,
    unsigned otaType, const std::string& version, std::function<void()> success, Failure failure)
{
    auto [ok, failed] = JVOnceOnMain::wrap<>(std::move(success), std::move(failure));
    auto status = JVBLEStatusService::sharedInstance();
    auto wns = status->getWriteNotifyService(uuid);
    if (status->isOTA(uuid))
        return failed(jvsdk_BLEErrorWithErrorCode(1501, "an upgrade of this device is under way"));
    if (!wns || !wns->secureSession())
        return failed(jvBLEAgentError(JVBLEAgentError::NotConnected, "the device is not connected"));
    status->addOtaStatusDevice(1, uuid);
    auto self = shared_from_this();
    // Going to the background ends the transfer at its next packet.
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, UIApplicationDidEnterBackgroundNotification,
        [uuid](const NSNotification&) {
            auto status = JVBLEStatusService::sharedInstance();
            if (status->isOTA(uuid))
                status->addOtaStatusDevice(3, uuid);
        });
    DispatchQueue::global()->async([self, uuid, pid, image, otaType, version, ok, failed, observer, wns] {
        auto status = JVBLEStatusService::sharedInstance();
        auto end = [uuid, observer, wns](bool succeeded) {
            wns->setIsSendOTAData(false);
            wns->setIsOTA(false);
            JVBLEStatusService::sharedInstance()->removeOtaStatusDeviceWithKey(uuid);
            NSNotificationCenter::defaultCenter().removeObserver(observer.get());
            jvBLEUpgradeKeepAwake(false);
            (void)succeeded;
        };
        auto fail = [end, failed](const char* why) {
            end(false);
            failed(jvsdk_BLEErrorWithErrorCode(1501, why));
        };
        auto start = upgradeAsk(self, uuid, JVBLESecureCommand::OtaStart, Bytes { std::uint8_t(otaType) },
            kUpgradeStartWait);
        auto req = start ? JVBLESecureUpgradeRecords::parseStart(*start, otaType) : std::nullopt;
        if (!req || !req->isAllowUpdate)
            return fail("the device did not start the upgrade");
        if (req->otaVersion < 3) {
            auto run = std::make_shared<SecureOlderRun>();
            run->service = self;
            run->uuid = uuid;
            run->wns = wns;
            run->otaType = otaType;
            run->total = run->packets.startOTA(image);
            if (run->total == 0 || !wns->otaCharacteristic())
                return fail("the image is empty or too large");
            run->done = [end, ok, fail](const char* failure) {
                if (failure)
                    return fail(failure);
                end(true);
                // The device restarts with its new firmware: the app listens again.
                DispatchQueue::main()->after(kUpgradeListenAgain, [] { JVBLEBaseService::sharedInstance()->startListening(false); });
                ok();
            };
            wns->setIsOTA(true);
            return DispatchQueue::main()->after(JVBLEBaseUpgrade::kBeforePacket, [run] { secureOlderNext(run); });
        }
        if (req->packetSize == 0)
            return fail("the device's upgrade protocol is not one the app speaks");
        jvBLEUpgradeKeepAwake(true);
        JVBLE_LOG(1, "JVBLE Start %s OTA, Version : %s", otaType ? "MCU" : "Firmware", version.c_str());
        auto info = JVBLESecureUpgradeRecords::fileInfo(otaType, pid, version, image);
        if (!info)
            return fail("the version does not fit the upgrade record");
        char length[9];
        std::snprintf(length, sizeof length, "%08zx", image.size());
        JVBLE_LOG(1, "BLE SECRET ==>pidHexStr %s", hexEncode(Bytes(pid.begin(), pid.end())).c_str());
        JVBLE_LOG(1, "BLE SECRET ==>softwareVersionHexStr %s",
            version.empty() ? "ffffffff" : JVBLEUtils::versionStringToHexString(version).value_or("").c_str());
        JVBLE_LOG(1, "BLE SECRET ==>md5HexStr %s", jvsdk_md5String(image).c_str());
        JVBLE_LOG(1, "BLE SECRET ==>lengthHexStr %s", length);
        JVBLE_LOG(1, "BLE SECRET ==>mulData %s", hexEncode(*info).c_str());
        auto infoAnswer = upgradeAsk(self, uuid, JVBLESecureCommand::OtaInfo, *info, kUpgradePacketWait);
        if (!infoAnswer)
            return fail("the device did not answer the file information");
        auto ack = JVBLESecureUpgradeRecords::parseFileInfoAck(*infoAnswer);
        if (!ack || ack->state != 0) {
            JVBLE_LOG(3, "BLE SECRET ==>【=====》 BLE SECRET OTA 2.0 upgrade fail BLE device upgrade file information ack：%s",
                jvBLEFileInfoAckReason(ack ? ack->state : 5));
            return fail("the device refused the file information");
        }
        JVBLE_LOG(1, "BLE SECRET ==>【=====》 file information check success");
        std::uint32_t proposed = JVBLESecureUpgradeRecords::resumeOffset(*ack, image);
        if (proposed == 0 && ack->storageFileLength > 0)
            JVBLE_LOG(2, "【=====》 BLE SECRET OTA 2.0 upgrade fail reason : APP：crc32 error");
        auto offsetAnswer = upgradeAsk(self, uuid, JVBLESecureCommand::OtaOffset,
            JVBLESecureUpgradeRecords::offsetRequest(otaType, proposed), kUpgradePacketWait);
        auto confirmed = offsetAnswer ? JVBLESecureUpgradeRecords::parseOffset(*offsetAnswer, otaType) : std::nullopt;
        // A device may only resume from less than the app checked, never more.
        if (!confirmed || *confirmed > proposed || *confirmed > image.size()) {
            JVBLE_LOG(3, "BLE SECRET ==>【=====》 BLE SECRET OTA 2.0 upgrade fail,reason : BLE upgrade file initial "
                         "transmission offset fail");
            return fail("the device's offset does not check");
        }
        JVBLE_LOG(1, "BLE SECRET ==>【=====》  BLE upgrade file initial transmission offset success, offset is %ld",
            long(*confirmed));
        std::size_t size = req->packetSize;
        std::size_t total = (image.size() + size - 1) / size;
        std::size_t held = *confirmed / size;
        std::size_t offset = *confirmed;
        wns->setIsSendOTAData(true);
        int published = -1;
        for (std::uint16_t number = 0; offset < image.size(); ++number) {
            if (status->getOTAStatus(uuid) == 3)
                return fail("the upgrade was stopped");
            std::size_t n = std::min(size, image.size() - offset);
            Bytes data(image.begin() + std::ptrdiff_t(offset), image.begin() + std::ptrdiff_t(offset + n));
            Bytes packet = JVBLESecureUpgradeRecords::packet(otaType, number, data);
            // Debug level: the image's bytes stay out of the log file.
            JVBLE_LOG(0, "BLE SECRET ==>pack: %d -- %s", int(number) + 1, hexEncode(packet).c_str());
            auto answer = upgradeAsk(self, uuid, JVBLESecureCommand::OtaData, packet, kUpgradePacketWait);
            if (!answer || !JVBLESecureUpgradeRecords::packetTaken(*answer))
                return fail("the device did not take a packet");
            int percent = int(std::min<double>(100.0, double(held + number) * 100.0 / double(total)));
            if (published < 0 || percent >= published + 1 || percent == 100) {
                published = percent;
                jvBLEUpgradeProgress(uuid, percent);
            }
            offset += n;
        }
        wns->setIsSendOTAData(false);
        wns->setIsOTA(true);
        auto verdict = upgradeAsk(self, uuid, JVBLESecureCommand::OtaEnd, Bytes { std::uint8_t(otaType) },
            kUpgradePacketWait);
        // No answer changes nothing: the device may still tell the registry.
        if (verdict && status->getOTAStatus(uuid) == 1)
            status->addOtaStatusDevice(JVBLESecureUpgradeRecords::endSucceeded(*verdict, otaType) ? 2 : 3, uuid);
        std::weak_ptr<JVBLEWriteNotifyService> weakWns = wns;
        int ended = jvBLEUpgradeEndWithin(uuid, [weakWns] { return upgradeLinkGone(weakWns); }, kUpgradeEndWait);
        if (ended != 2)
            return fail(ended == 3 ? "the device did not take the image" : "the device gave no verdict");
        jvBLEUpgradeProgress(uuid, 100);
        if (otaType == 1) {
            auto record = JVBLEBaseMethod::getDeviceModelWithUUID(uuid);
            auto session = wns->secureSession();
            auto request = std::make_shared<JarvoSmartRequest>();
            request->requestWithApiName("jarvo.m.device.update",
                Value::dict({ { "softVer", session->sv() }, { "protocolVer", session->pv() },
                    { "devId", record ? record->devId() : wns->devId() }, { "mcuVer", version } }),
                "1.0", nullptr, nullptr);
        } else {
            // The module restarts with its new firmware: the app listens again.
            self->disconnectDevice(uuid);
            DispatchQueue::main()->after(kUpgradeListenAgain, [] { JVBLEBaseService::sharedInstance()->startListening(true); });
        }
        end(true);
        ok();
    });
}
