#include "sdk/ble/kit/JVBLEUpdateOTAService.h"

#include <future>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/kit/JVBLELog.h"
#include "sdk/ble/kit/JVBLEStatusService.h"
#include "sdk/ble/kit/JVBLEUpgradeSignals.h"

namespace {

// One frame's answer, waited for off the main queue. The writer ends
// every frame within its time-out; the wait only guards it.
std::optional<Bytes> updateAsk(const std::function<void(JVBLEWriteNotifyService::Success, JVBLEWriteNotifyService::Failure)>& send)
{
    return jvBLEAnswerWithin(JVBLEUpdateOTAService::kFrameWait, [&](auto answered, auto failed) {
        send(std::move(answered), std::move(failed));
    });
}

const char* fileInfoRefusal(int state)
{
    switch (state) {
    case 1:
        return "the device's check of the file information failed";
    case 2:
        return "the device's product is not the image's";
    case 3:
        return "the image is older than the device's firmware";
    case 4:
        return "the image is larger than the device can store";
    default:
        return "the device refused the file information";
    }
}

} // namespace

std::optional<std::string> JVBLEUpdateOTAService::transfer(const std::string& uuid,
    const std::shared_ptr<JVBLEWriteNotifyService>& wns, const std::string& pid, const Bytes& image,
    const JVBLEUpdateOTAStart& start, const std::string& key, const std::function<void(int)>& progress)
{
    using R = JVBLEUpdateOTARecords;
    std::size_t size = start.packetSize;
    // A packet goes as one frame of at most 4096 bytes, sealed or not.
    if (size == 0 || size > 1024)
        return "the device's packet size is not one the app sends";
    if (image.empty() || image.size() > 0xFFFF * size)
        return "the image is empty or too large";
    if ((R::sealsFileInfo(start) || R::sealsPackets(start)) && key.empty())
        return "the device's session key is not there";
    Bytes info = R::fileInfo(image, pid);
    if (R::sealsFileInfo(start)) {
        auto sealed = R::seal(info, key);
        if (!sealed)
            return "the file information cannot be sealed";
        info = std::move(*sealed);
    }
    // Commands go as the family's frames: sealed plus frames or base frames.
    auto command = [&](std::uint8_t code, const Bytes& data, JVBLEWriteNotifyService::Success ok,
                       JVBLEWriteNotifyService::Failure failed) {
        wns->publishCommand(code, data, std::move(ok), std::move(failed));
    };
    std::uint8_t infoCommand = R::fileInfoCommand(start);
    auto infoAnswer = updateAsk([&](auto ok, auto failed) { command(infoCommand, info, ok, failed); });
    auto ack = infoAnswer ? R::parseFileInfoAck(*infoAnswer) : std::nullopt;
    if (!ack)
        return "the device did not answer the file information";
    if (ack->state != 0) {
        JVBLE_LOG(3, "【=====》 BLE OTA 2.0 upgrade fail BLE device upgrade file information ack：%s",
            jvBLEFileInfoAckReason(ack->state));
        return fileInfoRefusal(ack->state);
    }
    auto proposed = R::proposedOffset(*ack, image);
    if (!proposed) {
        JVBLE_LOG(3, "【=====》 BLE OTA 2.0 upgrade fail reason : Failed while APP check the upgrade infomation：%s",
            ack->fileInfoLength != ack->body.size() ? "file length wrong" : "crc32 wrong");
        return "the device's answer to the file information does not check";
    }
    if (*proposed == 0 && ack->storageFileLength > 0) {
        if (ack->storageFileMd5 != jvsdk_md5String(image))
            JVBLE_LOG(2, "【=====》 BLE OTA 2.0 upgrade fail reason : Failed while APP check the upgrade infomation： md5 wrong");
        else
            JVBLE_LOG(2, "【=====》 BLE OTA 2.0 upgrade fail reason : APP：crc32 error");
    }
    JVBLE_LOG(1, "【=====》 file information check success");
    auto offsetAnswer = updateAsk([&](auto ok, auto failed) {
        command(R::kOffsetCommand, R::offsetRequest(*proposed), ok, failed);
    });
    auto confirmed = offsetAnswer ? R::parseOffset(*offsetAnswer) : std::nullopt;
    if (!confirmed) {
        JVBLE_LOG(3, "【=====》 BLE OTA 2.0 upgrade fail,reason : BLE upgrade file initial transmission offset fail");
        return "the device refused the resume offset";
    }
    JVBLE_LOG(1, "【=====》  BLE upgrade file initial transmission offset success, offset is %ld", long(*confirmed));
    // A device may resume only from less than the app checked, never more.
    if (*confirmed > *proposed)
        return "the device's offset does not check";
    auto status = JVBLEStatusService::sharedInstance();
    std::size_t total = (image.size() + size - 1) / size;
    std::size_t held = *confirmed / size;
    std::size_t offset = *confirmed;
    // Where the transfer starts: the offset, what the device holds, the packet size, what is left.
    JVBLE_LOG(1, "11111 %ld %ld %d %lu", long(offset), long(ack->storageFileLength), int(size),
        static_cast<unsigned long>(image.size() - offset));
    wns->setIsSendOTAData(true);
    int published = -1;
    for (std::uint16_t number = 0; offset < image.size(); ++number) {
        if (status->getOTAStatus(uuid) == 3)
            return "the upgrade was stopped";
        std::size_t n = std::min(size, image.size() - offset);
        Bytes packet = R::packet(number, Bytes(image.begin() + std::ptrdiff_t(offset),
                                             image.begin() + std::ptrdiff_t(offset + n)));
        // Debug level, as the writes: the image's bytes stay out of the log file.
        JVBLE_LOG(0, "pack: %d -- %s", int(number) + 1, hexEncode(packet).c_str());
        if (R::sealsPackets(start)) {
            auto sealed = R::seal(packet, key);
            if (!sealed)
                return "a packet cannot be sealed";
            packet = std::move(*sealed);
        }
        auto answer = updateAsk([&](auto ok, auto failed) { wns->publishUpgradeFrame(R::kDataFrame, packet, ok, failed); });
        if (!answer || !R::packetTaken(*answer, number)) {
            if (auto p = wns->peripheral(); !p || !p->isConnected())
                JVBLE_LOG(3, "【=====》 BLE OTA 2.0 upgrade :disconnect");
            return "the device did not take a packet";
        }
        offset += n;
        int percent = int(std::min<double>(100.0, double(held + number + 1) * 100.0 / double(total)));
        if (progress && (published < 0 || percent >= published + 1)) {
            published = percent;
            progress(percent);
        }
    }
    if (status->getOTAStatus(uuid) == 3)
        return "the upgrade was stopped";
    auto verdict = updateAsk([&](auto ok, auto failed) {
        wns->publishUpgradeFrame(R::kEndFrame, Bytes { kModuleType }, ok, failed);
    });
    if (verdict)
        JVBLE_LOG(1, "end data %s", hexEncode(*verdict).c_str());
    if (!verdict || !R::endSucceeded(*verdict, kModuleType))
        return "the device did not take the image";
    return std::nullopt;
}
