#pragma once
// JVBLEPlusUpgrade: a plus device's firmware upgrade. Command 12 starts
// it; a device of upgrade protocol 3 or later takes the newer transfer
// (JVBLEUpdateOTAService), an older one (a bare 00) the base packets on
// 0x2B12, 30 ms apart and 80 ms more after packets 0, 5, 10..., then the
// end packet, and sends its verdict on its own as plus command 16: exactly
// 00 is success. docs/protocols.md 58.1.
//
//   JVBLEPlusUpgrade::sendOTAPack(uuid, pid, image, [] { ... }, [](const NSError& e) { ... });
//
// One upgrade per device: a second start while one runs fails at once and
// leaves it alone. It ends once, on the main queue: success (progress 100,
// the app listens again 5 s later) or a failure when the device refuses,
// goes, lies about what it holds, gives no verdict within 20 s, or the app
// goes to the background. Progress as kNotificationBLEUpgradeProgress.
// Waits run on the platform clock; the idle timer stays off meanwhile.
//
// Thread-safety: any thread.

#include <functional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVBLEPlusUpgrade {
public:
    static constexpr std::uint8_t kVerdictCommand = 16;
    static constexpr double kBeforePacket = 0.030;
    static constexpr double kAfterFifth = 0.080;
    static constexpr double kVerdictWait = 20;
    static constexpr double kListenAgain = 5;

    static void sendOTAPack(const std::string& uuid, const std::string& pid, const Bytes& image,
        std::function<void()> success, std::function<void(const NSError&)> failure);
};
