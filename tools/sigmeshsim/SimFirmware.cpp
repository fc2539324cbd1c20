/*
 * Plays the node's side of two firmware transfers. The plain one takes fixed 20-byte packets
 * between a start and an end command. The secure one joins subpackages into a frame, decrypts and
 * checks it, acts on its command and returns the answer encrypted and split again. Received bytes
 * gather in a held image that is installed after the closing checks pass. For the secure transfer
 * that image outlives reconnect(), so an interrupted transfer can resume, and a fault string makes
 * the node misbehave at a chosen point.
 */
#include "tools/sigmeshsim/SimFirmware.h"

#include <openssl/evp.h>

#include <memory>

#include "tools/sigmeshsim/SimCrypto.h"

namespace sim {

using bleair::NodeJoiner;
using bleair::nodeCrc16;
using bleair::nodeSplit;

namespace {

constexpr std::uint16_t kFwDeviceInfo = 0, kFwStart = 12, kFwFileInfo = 13, kFwOffset = 14, kFwData = 15,
                        kFwEnd = 16;

// Reads big-endian, so 01 F4 is 500. It does no bounds check; callers compare sizes first.
std::uint16_t fwU16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

std::uint32_t fwU32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(fwU16(b, at)) << 16) | fwU16(b, at + 2);
}

void fwPut16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void fwPut32(Bytes& out, std::uint32_t v)
{
    fwPut16(out, std::uint16_t(v >> 16));
    fwPut16(out, std::uint16_t(v));
}

Bytes fwMd5(const Bytes& data)
{
    Bytes out(16);
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_md5(), nullptr);
    return out;
}

std::optional<Bytes> fwCbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in)
{
    // Padding is off, so the input must already be whole blocks.
    if (in.size() % 16 != 0 || iv.size() != 16)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1
        && EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(std::size_t(n + tail));
    return out;
}

} // namespace

std::uint32_t crc32Of(const Bytes& data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size && i < data.size(); ++i) {
        crc ^= data[i];
        // Bitwise CRC-32, lowest bit first. The subtraction makes a mask of ones when the low bit
        // is set and zero otherwise, so the polynomial is applied without a branch. No data gives
        // 0.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void SimPlainFirmware::write(const Bytes& value)
{
    // A second byte of 0xFF with a first byte up to 0x02 marks a command; other values are data
    // packets.
    if (value.size() >= 2 && value[1] == 0xFF && value[0] <= 0x02) {
        if (value[0] == 0x01) {
            m_started = true;
            m_next = 0;
            m_received.clear();
        } else if (value[0] == 0x02 && value.size() == 6 && m_started) {
            std::uint16_t index = std::uint16_t(value[2] | (value[3] << 8));
            std::uint16_t complement = std::uint16_t(value[4] | (value[5] << 8));
            // The end must name the last packet taken and its complement, low byte first: after
            // three packets that is 02 FF 02 00 FD FF. m_next > 0 turns away an end with no data
            // before it.
            bool whole = m_next > 0 && index == std::uint16_t(m_next - 1) && complement == std::uint16_t(~index);
            if (whole && m_badPackets == 0) {
                m_installed = m_received;
                ++m_installs;
                ++m_version;
            }
            m_started = false;
        }
        return;
    }
    if (!m_started)
        return;
    if (value.size() != 20) {
        ++m_badPackets;
        return;
    }
    // A packet is a 2-byte index, 16 image bytes and a CRC over those 18, numbers low byte first.
    // One damaged or out-of-order packet counts as bad, and the end command then installs nothing.
    std::uint16_t crc = std::uint16_t(value[18] | (value[19] << 8));
    std::uint16_t index = std::uint16_t(value[0] | (value[1] << 8));
    if (crc != nodeCrc16(value, 18) || index != std::uint16_t(m_next)) {
        ++m_badPackets;
        return;
    }
    m_received.insert(m_received.end(), value.begin() + 2, value.begin() + 18);
    ++m_next;
}

SimSecureFirmware::SimSecureFirmware(Bytes devKey, std::string productId, std::uint16_t packetSize,
    std::string fault)
    : m_devKey(std::move(devKey))
    , m_productId(std::move(productId))
    , m_packetSize(packetSize)
    , m_fault(std::move(fault))
{
    reconnect();
}

// Starts a new link: a fresh random changes the key of kind 5 frames, and half-joined subpackages
// and counters are dropped. The held image and its md5, length and crc stay, which is what makes
// resuming possible.
void SimSecureFirmware::reconnect()
{
    m_random = randomBytes(6);
    m_joiner = NodeJoiner {};
    m_sn = 0;
    m_nextPacket = 0;
    m_dataPackets = 0;
}

// Reads the number after a fault's name: "drop:3" gives 3 for "drop". An absent name gives -1,
// which no packet number equals since they count from 0. Digits must follow the colon, or
// std::stol throws.
long SimSecureFirmware::faultNumber(const std::string& name) const
{
    auto at = m_fault.find(name + ":");
    if (at == std::string::npos)
        return -1;
    return std::stol(m_fault.substr(at + name.size() + 1));
}

// The bytes whose MD5 becomes the AES key: the device key alone for kind 4, with the link's random
// appended for kind 5.
Bytes SimSecureFirmware::material(int kind) const
{
    Bytes m = m_devKey;
    if (kind == 5)
        m.insert(m.end(), m_random.begin(), m_random.end());
    return m;
}

std::vector<Bytes> SimSecureFirmware::write(const Bytes& subpackage)
{
    auto whole = m_joiner.take(subpackage);
    if (!whole)
        return {};
    return frame(*whole);
}

std::vector<Bytes> SimSecureFirmware::frame(const Bytes& wire)
{
    // A frame is the kind byte, a 16-byte iv and the ciphertext.
    if (wire.size() < 17 || (wire[0] != 4 && wire[0] != 5))
        return {};
    int kind = wire[0];
    Bytes iv(wire.begin() + 1, wire.begin() + 17);
    m_ivs.push_back(iv);
    auto plain = fwCbc(false, fwMd5(material(kind)), iv, Bytes(wire.begin() + 17, wire.end()));
    // 14 is the smallest plaintext: a 12-byte header, with the command at 8 and the data length at
    // 10, and a 2-byte CRC.
    if (!plain || plain->size() < 14)
        return {};
    std::size_t n = fwU16(*plain, 10);
    // The size test comes first because n is read from the frame and places the CRC. Bytes beyond
    // 14 + n are accepted as padding.
    if (plain->size() < 14 + n || fwU16(*plain, 12 + n) != nodeCrc16(*plain, 12 + n))
        return {};
    std::uint16_t command = fwU16(*plain, 8);
    Bytes data(plain->begin() + 12, plain->begin() + 12 + std::ptrdiff_t(n));
    // Only the device information may come under the device key alone.
    if ((command == kFwDeviceInfo) != (kind == 4))
        return {};

    switch (command) {
    case kFwDeviceInfo: {
        Bytes info { 0x01, 0x03, 0x00, 0x02, 0x00, 0x00 };
        info.insert(info.end(), m_random.begin(), m_random.end());
        info.insert(info.end(), { 0x00, 0x00 });
        // The same digest that keys kind 5 frames, sent as 32 hex characters. The random earlier
        // in this answer lets the other side derive it from the device key too.
        Bytes auth = fwMd5(material(5));
        for (std::uint8_t b : auth) {
            static const char* digits = "0123456789abcdef";
            info.push_back(std::uint8_t(digits[b >> 4]));
            info.push_back(std::uint8_t(digits[b & 15]));
        }
        return answer(kFwDeviceInfo, info, 4);
    }
    case kFwStart: {
        Bytes start { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
        fwPut16(start, m_packetSize);
        return answer(kFwStart, start, 5);
    }
    case kFwFileInfo: {
        // The data is one byte, the product id, 4 bytes not read here, the md5, the length and the
        // crc. With an 8-character id that makes 37 bytes, the md5 at 13, the length at 29 and the
        // crc at 33.
        std::size_t pidEnd = 1 + m_productId.size();
        if (data.size() != pidEnd + 4 + 16 + 8)
            return answer(kFwFileInfo, { 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0 }, 5);
        std::string pid(data.begin() + 1, data.begin() + std::ptrdiff_t(pidEnd));
        if (pid != m_productId || m_fault == "pid")
            return answer(kFwFileInfo, { 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0 }, 5);
        Bytes md5(data.begin() + std::ptrdiff_t(pidEnd + 4), data.begin() + std::ptrdiff_t(pidEnd + 20));
        std::uint32_t length = fwU32(data, pidEnd + 20);
        std::uint32_t crc = fwU32(data, pidEnd + 24);
        // Another image than the one held: start it afresh.
        if (md5 != m_md5 || length != m_length || crc != m_crc)
            m_held.clear();
        m_md5 = md5;
        m_length = length;
        m_crc = crc;
        // Reports how much of this image is held and its CRC, so the sender can tell where to go
        // on; a new image gives 0 for both.
        Bytes check { 0x00, 0x00 };
        fwPut32(check, std::uint32_t(m_held.size()));
        fwPut32(check, crc32Of(m_held, m_held.size()));
        return answer(kFwFileInfo, check, 5);
    }
    case kFwOffset: {
        if (data.size() != 5)
            return answer(kFwOffset, { 0x01 }, 5);
        std::uint32_t proposed = fwU32(data, 1);
        // The node resumes at a packet boundary it holds, or from the start.
        std::uint32_t from = proposed == m_held.size() ? proposed - proposed % m_packetSize : 0;
        m_held.resize(from);
        // Packet numbers count from the agreed offset, not from the start of the image.
        m_nextPacket = 0;
        Bytes ok { 0x00 };
        fwPut32(ok, from);
        return answer(kFwOffset, ok, 5);
    }
    case kFwData: {
        // Counts data frames on this link, refused ones included, so a fault hits the same
        // position whatever was accepted before.
        long number = m_dataPackets++;
        if (number == faultNumber("silent"))
            return {};
        // The packet is still stored and answered; just the flag is raised.
        if (number == faultNumber("drop"))
            m_linkLoss = true;
        // The size test guards the reads after it. The payload starts at 7, behind its number,
        // length and CRC, and may not push the held image past the announced length.
        bool good = data.size() >= 7 && fwU16(data, 1) == m_nextPacket && fwU16(data, 3) == data.size() - 7
            && fwU16(data, 5) == nodeCrc16(Bytes(data.begin() + 7, data.end()), data.size() - 7)
            && m_held.size() + data.size() - 7 <= m_length && number != faultNumber("refuse");
        if (good) {
            m_held.insert(m_held.end(), data.begin() + 7, data.end());
            ++m_nextPacket;
        }
        return answer(kFwData, { 0x00, std::uint8_t(good ? 0x00 : 0x01) }, 5);
    }
    case kFwEnd: {
        bool whole = m_held.size() == m_length && crc32Of(m_held, m_held.size()) == m_crc && fwMd5(m_held) == m_md5;
        if (whole) {
            m_installed = m_held;
            ++m_installs;
            m_held.clear();
            // An empty md5 matches no announced one, so the next file info counts as a new image.
            // After a failed check the held bytes stay.
            m_md5.clear();
        }
        return answer(kFwEnd, whole ? Bytes { 0x00, 0x00 } : Bytes { 0x00, 0x01 }, 5);
    }
    default:
        return {};
    }
}

std::vector<Bytes> SimSecureFirmware::answer(std::uint16_t command, const Bytes& data, int kind)
{
    Bytes plain;
    // The serial number is raised before use, so the first answer on a link carries 1.
    fwPut32(plain, ++m_sn);
    fwPut32(plain, 0);
    fwPut16(plain, command);
    fwPut16(plain, std::uint16_t(data.size()));
    plain.insert(plain.end(), data.begin(), data.end());
    fwPut16(plain, nodeCrc16(plain, plain.size()));
    // Damages the CRC after it was computed, so the frame decrypts properly but fails its check.
    if (m_fault.find("corrupt:" + std::to_string(command)) != std::string::npos)
        plain[plain.size() - 1] ^= 0x5A;
    Bytes wire;
    if (m_fault == "plain") {
        wire = { 0x00 };
        wire.insert(wire.end(), plain.begin(), plain.end());
    } else {
        // Rounds up to whole blocks and adds one more of zeros: 16 bytes become 32, and 19 become
        // 48. The length field tells the reader where the data ends. Whole blocks and a 16-byte iv
        // also satisfy fwCbc's size checks.
        plain.resize((plain.size() + 15) / 16 * 16 + 16, 0);
        Bytes iv = randomBytes(16);
        auto sealed = fwCbc(true, fwMd5(material(kind)), iv, plain);
        wire = { std::uint8_t(kind) };
        wire.insert(wire.end(), iv.begin(), iv.end());
        wire.insert(wire.end(), sealed->begin(), sealed->end());
    }
    return nodeSplit(wire, 0, 0);
}

} // namespace sim
