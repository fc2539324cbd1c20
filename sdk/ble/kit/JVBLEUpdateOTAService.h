#pragma once
// JVBLEUpdateOTAService: the image transfer of the newer upgrade protocol
// (3 or later) of base and plus devices, once the device has allowed the
// upgrade: the file information (sealed when the device asks so), the
// check of what the device says it already holds, the agreed resume
// offset, the numbered packets as raw frames of type 14, each answered
// before the next, and the end frame of type 15, whose answer must be
// exactly [type][00]. docs/protocols.md 58.2.
//
//   auto why = JVBLEUpdateOTAService::transfer(uuid, wns, pid, image, start, progress);
//   if (!why) ... the device took the image
//
// A device may resume only from less than the app checked; every wait is
// bounded by the writer's 5 s a frame; a registry status of 3 (the device
// went, the app went to the background) stops it before the next packet.
//
// Thread-safety: blocks its thread; never call it on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

class JVBLEUpdateOTAService {
public:
    static constexpr double kFrameWait = 6;
    static constexpr std::uint8_t kModuleType = 0;

    // Nothing on success, else why the transfer failed. `progress` hears
    // whole percentages. `sessionKeyHex` seals the records a device asks
    // sealed (the paired device's upgrade session key; may be empty).
    static std::optional<std::string> transfer(const std::string& uuid, const std::shared_ptr<JVBLEWriteNotifyService>& wns,
        const std::string& pid, const Bytes& image, const JVBLEUpdateOTAStart& start, const std::string& sessionKeyHex,
        const std::function<void(int percent)>& progress);
};
