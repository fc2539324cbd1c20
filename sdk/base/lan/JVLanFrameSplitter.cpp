/*
 * Collects stream bytes in one buffer and walks it frame by frame, asking frameLength for each
 * size. Whole frames are cut off the front and returned, and the rest waits for the next append. A
 * negative length ends the walk and hands out the entire buffer, including whole frames ahead of
 * the bad bytes.
 */
#include "sdk/base/lan/JVLanFrameSplitter.h"

#include <algorithm>

#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JVCoreLanModel.h"

namespace {

constexpr std::size_t kHeaderLength = 24;
constexpr std::uint8_t kPrefix[4] = { 0x00, 0x00, 0x55, 0xAA };
constexpr std::uint8_t kFlagMAC = 2;

} // namespace

long JVLanFrameSplitter::frameLength(const std::uint8_t* data, std::size_t size)
{
    // Compares just the bytes present, so a wrong first byte is refused at once.
    if (!std::equal(data, data + std::min<std::size_t>(size, 4), kPrefix))
        return -1;
    if (size < kHeaderLength)
        return 0;
    std::size_t payload = JVCoreCrypto::readU32(data + 20);
    if (payload > JVCoreLanModel::kMaxPayload)
        return -1;
    std::size_t trailer = (data[17] & kFlagMAC) ? 32 : 4;
    // Payload 10 gives 24 + 10 + 32 + 4 = 70 with the flag, 42 without.
    return long(kHeaderLength + payload + trailer + 4);
}

Bytes JVLanFrameSplitter::append(const Bytes& data)
{
    m_buffer.insert(m_buffer.end(), data.begin(), data.end());
    std::size_t at = 0;
    while (at < m_buffer.size()) {
        long length = frameLength(m_buffer.data() + at, m_buffer.size() - at);
        if (length < 0) {
            Bytes out = std::move(m_buffer);
            m_buffer.clear();
            return out;
        }
        if (length == 0 || m_buffer.size() - at < std::size_t(length))
            break;
        at += std::size_t(length);
    }
    Bytes out(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(at));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(at));
    return out;
}
