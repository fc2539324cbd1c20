#pragma once
// JVBLEOTAService: cuts a firmware image into the base family's upgrade
// packets: [packet number u16 BE][16 image bytes, the last filled with
// 0xFF][CRC-16 BE of the 18 before], then one end packet: aa 55 ff 00,
// packet count u16 BE, image length u32 BE, image CRC-32 u32 BE, CRC-16 BE
// of those 14 bytes. docs/protocols.md 26.6.
//
//   auto ota = std::make_shared<JVBLEOTAService>();
//   std::size_t n = ota->startOTA(image);        // 0: empty or too large
//   while (auto p = ota->getSubPack()) write(*p);
//   write(ota->getStopOTAData());
//
// Thread-safety: none; one upgrade at a time per instance.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Bytes.h"

class JVBLEOTAService {
public:
    static constexpr std::size_t kPacketData = 16;
    static constexpr std::size_t kPacketSize = 20;
    static constexpr std::size_t kEndSize = 16;
    // Packet numbers are 16 bits.
    static constexpr std::size_t kMaxImage = 0xFFFF * kPacketData;

    static std::shared_ptr<JVBLEOTAService> sharedInstance();

    std::size_t startOTA(Bytes image);
    std::optional<Bytes> getSubPack();
    // Empty before startOTA.
    Bytes getStopOTAData() const;
    void stopOTA();

private:
    Bytes m_image;
    std::size_t m_next { 0 };
    std::size_t m_count { 0 };
};
