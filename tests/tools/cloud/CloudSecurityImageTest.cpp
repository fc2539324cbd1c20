/*
 * Hides a secret in a bitmap under an app key and reads it back, then checks that reading fails
 * once the image is altered or the key differs. The record sits where the pixels begin, so the
 * tests find it through the bitmap header.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tools/cloud/CloudSecurityImage.h"

namespace {

// Parentheses matter: braces would make a two-byte list. 32 is the length make accepts; 31 is
// refused below.
const Bytes kSecret(32, 0xA5);

// Joins the low two bytes of the header's little-endian offset, enough for images under 64 KiB.
std::size_t pixelOffset(const Bytes& bmp)
{
    return std::size_t(bmp[10]) | std::size_t(bmp[11]) << 8;
}

} // namespace

TEST(CloudSecurityImage, IsABitmapWhoseRecordGivesTheSecretBack)
{
    auto bmp = CloudSecurityImage::make("kv4ppkey7x", kSecret);
    ASSERT_TRUE(bmp);
    EXPECT_EQ((*bmp)[0], 'B');
    EXPECT_EQ((*bmp)[1], 'M');
    EXPECT_EQ((*bmp)[28], 24) << "24 bits per pixel";
    std::size_t fileSize = std::size_t((*bmp)[2]) | std::size_t((*bmp)[3]) << 8;
    EXPECT_EQ(fileSize, bmp->size());
    EXPECT_EQ(std::string(bmp->begin() + std::ptrdiff_t(pixelOffset(*bmp)), bmp->begin() + std::ptrdiff_t(pixelOffset(*bmp)) + 4), "JVSI");
    EXPECT_EQ(CloudSecurityImage::read(*bmp, "kv4ppkey7x"), kSecret);
}

TEST(CloudSecurityImage, RefusesImagesThatAreDamagedOrForAnotherApp)
{
    Bytes good = *CloudSecurityImage::make("kv4ppkey7x", kSecret);
    std::size_t record = pixelOffset(good);
    struct Case {
        const char* why;
        std::function<void(Bytes&)> damage;
    };
    // The secret starts 16 bytes into the record, six plus the key's ten characters, so +3 is its
    // fourth byte and +32 the check's first. Cutting at 20 leaves four secret bytes.
    const Case cases[] = {
        { "not a bitmap", [](Bytes& b) { b[0] = 'X'; } },
        { "wrong magic", [&](Bytes& b) { b[record] = 'X'; } },
        { "wrong version", [&](Bytes& b) { b[record + 4] = 2; } },
        { "secret changed", [&](Bytes& b) { b[record + 6 + 10 + 3] ^= 1; } },
        { "check changed", [&](Bytes& b) { b[record + 6 + 10 + 32] ^= 1; } },
        { "pixel offset past the end", [](Bytes& b) { b[11] = 0xff; } },
        { "cut inside the record", [&](Bytes& b) { b.resize(record + 20); } },
    };
    for (const auto& c : cases) {
        Bytes damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(CloudSecurityImage::read(damaged, "kv4ppkey7x")) << c.why;
    }
    EXPECT_FALSE(CloudSecurityImage::read(good, "otherkey00")) << "another app key";
    EXPECT_FALSE(CloudSecurityImage::make("kv4ppkey7x", Bytes(31, 0))) << "a short secret";
    EXPECT_FALSE(CloudSecurityImage::make(std::string(256, 'k'), kSecret)) << "a key longer than 255";
}
