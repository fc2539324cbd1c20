#include "sdk/ble/codec/JVBLEOTAService.h"

#include "sdk/ble/codec/JVBLECrc.h"

namespace {

void otaPutBE(Bytes& out, std::uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void otaPutCrc16(Bytes& out)
{
    otaPutBE(out, OTACalcCRC(out.data(), int(out.size())), 2);
}

} // namespace

std::shared_ptr<JVBLEOTAService> JVBLEOTAService::sharedInstance()
{
    static auto& shared = *new auto(std::make_shared<JVBLEOTAService>());
    return shared;
}

std::size_t JVBLEOTAService::startOTA(Bytes image)
{
    stopOTA();
    if (image.empty() || image.size() > kMaxImage)
        return 0;
    m_image = std::move(image);
    m_count = (m_image.size() + kPacketData - 1) / kPacketData;
    return m_count;
}

std::optional<Bytes> JVBLEOTAService::getSubPack()
{
    if (m_next >= m_count)
        return std::nullopt;
    Bytes out;
    out.reserve(kPacketSize);
    otaPutBE(out, std::uint32_t(m_next), 2);
    std::size_t from = m_next * kPacketData;
    for (std::size_t i = 0; i < kPacketData; ++i)
        out.push_back(from + i < m_image.size() ? m_image[from + i] : 0xFF);
    otaPutCrc16(out);
    ++m_next;
    return out;
}

Bytes JVBLEOTAService::getStopOTAData() const
{
    if (m_count == 0)
        return {};
    Bytes out { 0xaa, 0x55, 0xff, 0x00 };
    otaPutBE(out, std::uint32_t(m_count), 2);
    otaPutBE(out, std::uint32_t(m_image.size()), 4);
    otaPutBE(out, jvBLECrc32(m_image.data(), m_image.size()), 4);
    otaPutCrc16(out);
    return out;
}

void JVBLEOTAService::stopOTA()
{
    m_image.clear();
    m_next = 0;
    m_count = 0;
}
