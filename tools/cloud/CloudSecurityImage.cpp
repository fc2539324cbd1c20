/*
 * Builds and reads a 16 by 16 bitmap that carries a secret in its pixel bytes. make() writes the
 * headers, fills the pixels with one colour and lays the record over the first of them; read()
 * finds the record through the pixel offset in the header and accepts it only when its markers,
 * lengths, check and app key all fit. Both get the check from checkOf(), so they agree on how it
 * is made.
 */
#include "tools/cloud/CloudSecurityImage.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "foundation/crypto/MessageDigest.h"

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kSide = 16;
constexpr std::size_t kSecretLength = 32;

// Writes the low byte first: 822 in 4 bytes becomes 36 03 00 00 in hexadecimal. The caller sees to
// it that the bytes exist.
void putLE(Bytes& out, std::size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out[offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t readLE32(const Bytes& in, std::size_t offset)
{
    return std::uint32_t(in[offset]) | std::uint32_t(in[offset + 1]) << 8 | std::uint32_t(in[offset + 2]) << 16
        | std::uint32_t(in[offset + 3]) << 24;
}

Bytes checkOf(const std::uint8_t* record, std::size_t length)
{
    Bytes digest = MessageDigest::digest(MessageDigest::Algorithm::SHA256, record, length);
    digest.resize(8);
    return digest;
}

} // namespace

std::optional<Bytes> CloudSecurityImage::make(std::string_view appKey, const Bytes& imageSecret)
{
    // The key's length must fit in one byte. The longest record, 6 + 255 + 32 + 8 = 301 bytes,
    // still fits in the 768 pixel bytes.
    if (appKey.size() > 255 || imageSecret.size() != kSecretLength)
        return std::nullopt;
    const std::size_t rowBytes = kSide * 3; // already a multiple of four
    const std::size_t pixelBytes = rowBytes * kSide;
    const std::size_t offset = kFileHeader + kInfoHeader;
    Bytes bmp(offset + pixelBytes, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLE(bmp, 2, std::uint32_t(bmp.size()), 4);
    putLE(bmp, 10, std::uint32_t(offset), 4);
    putLE(bmp, 14, std::uint32_t(kInfoHeader), 4);
    putLE(bmp, 18, kSide, 4);
    putLE(bmp, 22, kSide, 4);
    putLE(bmp, 26, 1, 2);
    putLE(bmp, 28, 24, 2);
    putLE(bmp, 34, std::uint32_t(pixelBytes), 4);
    // A flat brand teal (stored blue, green, red) behind the record.
    for (std::size_t i = offset; i < bmp.size(); i += 3) {
        bmp[i] = 0x88;
        bmp[i + 1] = 0x96;
        bmp[i + 2] = 0x00;
    }

    Bytes record { 'J', 'V', 'S', 'I', 1, std::uint8_t(appKey.size()) };
    record.insert(record.end(), appKey.begin(), appKey.end());
    record.insert(record.end(), imageSecret.begin(), imageSecret.end());
    Bytes check = checkOf(record.data(), record.size());
    record.insert(record.end(), check.begin(), check.end());
    std::copy(record.begin(), record.end(), bmp.begin() + std::ptrdiff_t(offset));
    return bmp;
}

std::optional<Bytes> CloudSecurityImage::read(const Bytes& bmp, std::string_view appKey)
{
    if (bmp.size() < kFileHeader + kInfoHeader || bmp[0] != 'B' || bmp[1] != 'M')
        return std::nullopt;
    std::size_t offset = readLE32(bmp, 10);
    // The offset comes from the file, so it is compared first; otherwise the subtraction could
    // wrap to a huge size.
    if (offset > bmp.size() || bmp.size() - offset < 6)
        return std::nullopt;
    const std::uint8_t* record = bmp.data() + offset;
    if (record[0] != 'J' || record[1] != 'V' || record[2] != 'S' || record[3] != 'I' || record[4] != 1)
        return std::nullopt;
    std::size_t keyLength = record[5];
    std::size_t recordLength = 6 + keyLength + kSecretLength;
    // The key length is the record's own claim, so the room for key, secret and check is tested
    // before any of them is read.
    if (bmp.size() - offset < recordLength + 8)
        return std::nullopt;
    Bytes check = checkOf(record, recordLength);
    if (CRYPTO_memcmp(check.data(), record + recordLength, check.size()) != 0)
        return std::nullopt;
    std::string_view key(reinterpret_cast<const char*>(record + 6), keyLength);
    if (key != appKey)
        return std::nullopt;
    return Bytes(record + 6 + keyLength, record + recordLength);
}
