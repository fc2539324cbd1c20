#include "tools/devicesim/DeviceSimEZDecoder.h"

namespace {

std::uint8_t ezSimCrc8(const std::uint8_t* data, std::size_t length)
{
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

} // namespace

void DeviceSimEZDecoder::reset()
{
    *this = DeviceSimEZDecoder();
}

void DeviceSimEZDecoder::observeLength(std::size_t observed)
{
    long length = static_cast<long>(observed);
    // The guide: four lengths falling by one, the first standing for 515.
    m_recent.push_back(length);
    if (m_recent.size() > 4)
        m_recent.erase(m_recent.begin());
    if (m_recent.size() == 4 && m_recent[1] == m_recent[0] - 1 && m_recent[2] == m_recent[0] - 2
        && m_recent[3] == m_recent[0] - 3) {
        m_offset = m_recent[0] - 515;
        m_group = -1;
        return;
    }
    if (!m_offset)
        return;
    long value = length - *m_offset;
    if (value >= 128 && value < 192) {
        m_group = static_cast<int>(value - 128);
        m_check = -1;
        m_groupBytes.clear();
    } else if (value >= 64 && value < 128) {
        // A check only counts right after its group's index.
        m_check = (m_group >= 0 && m_check < 0 && m_groupBytes.empty()) ? static_cast<int>(value - 64) : -2;
    } else if (value >= 256 && value < 512) {
        if (m_group < 0 || m_check < 0)
            return;
        m_groupBytes.push_back(static_cast<std::uint8_t>(value - 256));
        if (m_groupBytes.size() == 4) {
            std::uint8_t checked[5] = { static_cast<std::uint8_t>(m_group), m_groupBytes[0], m_groupBytes[1],
                m_groupBytes[2], m_groupBytes[3] };
            if ((ezSimCrc8(checked, 5) & 0x3F) == m_check)
                for (std::size_t i = 0; i < 4; ++i)
                    putByte(static_cast<std::size_t>(m_group) * 4 + i, m_groupBytes[i]);
            m_group = -1;
            tryFinish();
        }
    } else {
        m_group = -1;
    }
}

void DeviceSimEZDecoder::observeAddress(const std::array<std::uint8_t, 4>& address)
{
    if (address[0] != 226 || address[1] >= 128)
        return;
    std::size_t pair = address[1];
    putByte(pair * 2, address[2]);
    putByte(pair * 2 + 1, address[3]);
    tryFinish();
}

void DeviceSimEZDecoder::putByte(std::size_t index, std::uint8_t value)
{
    if (index >= m_bytes.size())
        return;
    m_bytes[index] = value;
    m_known[index] = true;
}

void DeviceSimEZDecoder::tryFinish()
{
    if (m_heard || !m_known[0])
        return;
    std::size_t total = m_bytes[0];
    // The count byte, the counted bytes and the check byte.
    for (std::size_t i = 0; i <= total + 1; ++i)
        if (i >= m_known.size() || !m_known[i])
            return;
    if (ezSimCrc8(m_bytes.data() + 1, total) != m_bytes[total + 1]) {
        // Something wrong got in (a stray datagram); start over.
        m_known.fill(false);
        return;
    }
    std::vector<std::string> parts;
    std::size_t at = 1;
    while (at < total + 1 && parts.size() < 3) {
        std::size_t length = m_bytes[at++];
        if (at + length > total + 1)
            return;
        parts.emplace_back(reinterpret_cast<const char*>(m_bytes.data() + at), length);
        at += length;
    }
    if (parts.size() != 3 || at != total + 1)
        return;
    m_heard = DeviceSimEZHeard { parts[0], parts[1], parts[2] };
}
