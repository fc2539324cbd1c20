/*
 * Packs a command record into one checksummed frame and unpacks it again. decode accepts just the
 * layout that encode writes, and gives nothing rather than a partial record.
 */
#include "sdk/ble/codec/JVBLEBaseFrame.h"

#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLETransmitter.h"

Bytes JVBLEBaseFrame::encode(const JVBLEBaseFrameRecord& record)
{
    if (record.data.size() + kOverhead > JVBLESubpackage::kMaxFrame)
        return {};
    Bytes out;
    out.reserve(record.data.size() + kOverhead);
    out.push_back(std::uint8_t(record.sequence >> 8));
    out.push_back(std::uint8_t(record.sequence));
    out.push_back(record.command);
    // Three data bytes give the length 00 03 and a frame of 10 bytes, the 7 bytes of overhead
    // included.
    out.push_back(std::uint8_t(record.data.size() >> 8));
    out.push_back(std::uint8_t(record.data.size()));
    out.insert(out.end(), record.data.begin(), record.data.end());
    std::uint16_t crc = OTACalcCRC(out.data(), int(out.size()));
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    return out;
}

std::optional<JVBLEBaseFrameRecord> JVBLEBaseFrame::decode(const Bytes& frame)
{
    if (frame.size() < kOverhead)
        return std::nullopt;
    std::size_t length = (std::size_t(frame[3]) << 8) | frame[4];
    // The sizes must match exactly, so cut-off frames and trailing bytes are both refused before
    // the CRC is computed.
    if (frame.size() != length + kOverhead)
        return std::nullopt;
    std::uint16_t crc = OTACalcCRC(frame.data(), int(frame.size() - 2));
    if (frame[frame.size() - 2] != std::uint8_t(crc >> 8) || frame.back() != std::uint8_t(crc))
        return std::nullopt;
    JVBLEBaseFrameRecord record;
    record.sequence = std::uint16_t((frame[0] << 8) | frame[1]);
    record.command = frame[2];
    record.data.assign(frame.begin() + 5, frame.end() - 2);
    return record;
}
