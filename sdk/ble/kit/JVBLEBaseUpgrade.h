#pragma once
// JVBLEBaseUpgrade: the base family's firmware upgrade (docs/protocols.md
// 43.10): start (command 0x0A); a device that answers with upgrade
// protocol 3 or later takes the newer transfer (JVBLEUpdateOTAService,
// 58.2); else the image in 20-byte packets written to
// 0x2B12 without answers, paced on the platform clock (30 ms before each,
// 80 ms more after every fifth), the end packet, then the verdict asked
// with command 0x0B. Progress as kNotificationBLEUpgradeProgress. One run
// per device; it ends once, with a failure when the device goes, refuses
// or gives no verdict within the writer's time-out.
//
//   JVBLEBaseUpgrade::sendOTAPack(uuid, pid, image, success, failure);
//
// Thread-safety: any thread; the blocks run on the main queue.

#include <functional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVBLEBaseUpgrade {
public:
    static constexpr double kBeforePacket = 0.030;
    static constexpr double kAfterFifth = 0.080;

    static void sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image,
        std::function<void()> success, std::function<void(const NSError&)> failure);
};
