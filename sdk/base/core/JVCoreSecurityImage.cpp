#include "sdk/base/core/JVCoreSecurityImage.h"

#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kCheckLength = 8;
constexpr std::string_view kMagic = "JVSI";

std::uint32_t readLE32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

void putLE32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

void putLE16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

Bytes record(std::string_view appKey, const Bytes& secret)
{
    Bytes r;
    JVCoreCrypto::append(r, kMagic);
    r.push_back(1);
    r.push_back(std::uint8_t(appKey.size()));
    JVCoreCrypto::append(r, appKey);
    r.insert(r.end(), secret.begin(), secret.end());
    Bytes check = JVCoreCrypto::sha256(r);
    r.insert(r.end(), check.begin(), check.begin() + kCheckLength);
    return r;
}

} // namespace

std::optional<Bytes> JVCoreSecurityImage::imageSecret(const Bytes& file, std::string_view appKey)
{
    if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    std::size_t offset = readLE32(file, 10);
    std::size_t needed = 6 + appKey.size() + kSecretLength + kCheckLength;
    if (offset < kFileHeader + kInfoHeader || offset > file.size() || file.size() - offset < needed)
        return std::nullopt;
    const std::uint8_t* p = file.data() + offset;
    if (std::string_view(reinterpret_cast<const char*>(p), 4) != kMagic || p[4] != 1)
        return std::nullopt;
    std::size_t keyLength = p[5];
    if (keyLength != appKey.size() || std::string_view(reinterpret_cast<const char*>(p + 6), keyLength) != appKey)
        return std::nullopt;
    Bytes body(p, p + 6 + keyLength + kSecretLength);
    Bytes check = JVCoreCrypto::sha256(body);
    if (!JVCoreCrypto::constantTimeEquals(Bytes(check.begin(), check.begin() + kCheckLength),
            Bytes(p + body.size(), p + body.size() + kCheckLength)))
        return std::nullopt;
    return Bytes(p + 6 + keyLength, p + 6 + keyLength + kSecretLength);
}

Bytes JVCoreSecurityImage::makeImage(std::string_view appKey, const Bytes& secret, std::uint32_t width,
    std::uint32_t height)
{
    if (appKey.size() > 255 || secret.size() != kSecretLength || width == 0 || height == 0)
        return {};
    Bytes rec = record(appKey, secret);
    std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
    while (std::size_t(rowBytes) * height < rec.size())
        ++height;
    std::size_t pixelBytes = std::size_t(rowBytes) * height;
    Bytes file(kFileHeader + kInfoHeader + pixelBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLE32(file, 2, std::uint32_t(file.size()));
    putLE32(file, 10, kFileHeader + kInfoHeader);
    putLE32(file, 14, kInfoHeader);
    putLE32(file, 18, width);
    putLE32(file, 22, height);
    putLE16(file, 26, 1);
    putLE16(file, 28, 24);
    putLE32(file, 34, std::uint32_t(pixelBytes));
    std::size_t base = kFileHeader + kInfoHeader;
    for (std::size_t i = 0; i < pixelBytes; ++i)
        file[base + i] = std::uint8_t(0x40 + (i * 7) % 0x80);
    std::copy(rec.begin(), rec.end(), file.begin() + std::ptrdiff_t(base));
    return file;
}
