/*
 * Computes the checksums and the key mix that the codecs share. The CRC-8 table is filled at run
 * time, so made_session_key calls init_crc8 before reading it; the CRC-32 table builds itself on
 * first use.
 */
#include "sdk/ble/codec/JVBLECrc.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/Hex.h"

extern "C" {

std::uint8_t jv_crc8_table[256] = {};

void* init_crc8(void* unused)
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 256; ++i) {
            unsigned a = unsigned(i);
            // A set top bit is shifted out and replaced by the polynomial. For 1, seven shifts
            // give 0x80 and the eighth gives 0x07, so entry 1 is 0x07.
            for (int bit = 0; bit < 8; ++bit)
                a = (a & 0x80) ? ((a << 1) & 0xFF) ^ 0x07 : (a << 1) & 0xFF;
            jv_crc8_table[i] = std::uint8_t(a);
        }
    });
    return unused;
}

void made_session_key(const std::uint8_t* data, std::uint8_t len, std::uint8_t* buf)
{
    init_crc8(nullptr);
    for (unsigned i = 0; i < 16; ++i) {
        std::uint8_t in;
        if (i < len) {
            in = data[i];
        } else {
            // Positions past the input take sums of neighbouring bytes, modulo 256. With len 4,
            // position 4 uses data[0] + data[1], and position 7 wraps round to data[3] + data[0].
            unsigned first = i - len;
            // A short input cannot supply both addends; its own last bytes
            // stand in so nothing past the input is read.
            if (first + 1 >= len)
                in = len ? std::uint8_t(data[(first) % len] + data[(first + 1) % len]) : 0;
            else
                in = std::uint8_t(data[first] + data[first + 1]);
        }
        // The old content of buf goes into the result, so the caller must set it first; repeated
        // calls chain.
        buf[i] = jv_crc8_table[std::uint8_t(buf[i] ^ in)];
    }
}

std::uint16_t OTACalcCRC(const std::uint8_t* data, int len)
{
    std::uint16_t reg = 0xFFFF;
    for (int i = 0; i < len; ++i) {
        std::uint8_t b = data[i];
        for (int bit = 0; bit < 8; ++bit) {
            bool low = ((reg ^ b) & 1) != 0;
            reg = std::uint16_t(reg >> 1);
            if (low)
                reg ^= 0xA001;
            b = std::uint8_t(b >> 1);
        }
    }
    return reg;
}

} // extern "C"

std::uint32_t jvBLECrc32(const std::uint8_t* data, std::size_t size)
{
    static const auto table = [] {
        std::uint32_t t[256];
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        struct Table { std::uint32_t v[256]; } out;
        for (int i = 0; i < 256; ++i)
            out.v[i] = t[i];
        return out;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table.v[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string JVCRC32::crc32(std::string_view hex)
{
    auto bytes = hexDecode(hex);
    std::uint32_t crc = (bytes && !bytes->empty()) ? jvBLECrc32(bytes->data(), bytes->size()) : 0;
    // Eight digits and the terminator. The hex text "313233343536373839" gives "CBF43926".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}
