#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "foundation/sdk/JVSDKUtil.h"

namespace {

TEST(DeviceFactsUtilTest, VersionComparison)
{
    struct Case {
        std::optional<std::string_view> device;
        std::optional<std::string_view> reference;
        bool deviceIsHigher;
    };
    const Case cases[] = {
        { "1.2", "1.1.9", true },
        { "1.10", "1.9.9", true },
        { "2", "1.9.9", true },
        { "1.0.1", "1.0.0", true },
        { "1.0.0", "1.0.0", false },
        { "1.0.0.1", "1.0.0", false },   // only the common parts count
        { "1.9", "1.10", false },
        { "1.0.0", "1.0.1", false },
        { "", "1.0.0", false },
        { std::nullopt, "1.0.0", false },
        { "1.0.0", std::nullopt, false },
        { "1.0.0", "", true },           // "" reads as one part, 0
        { "0.0.0", "", false },
        { "1a.2", "1.1", true },         // leading integers: 1 and 2 against 1 and 1
        { "v2", "1", false },            // no leading integer reads as 0
        { " 3.0", "2.9", true },         // white space before the number is skipped
        { "-1", "0", false },
        { "99999999999999999999", "1", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.device ? *c.device : "nil") << " vs "
                                        << (c.reference ? *c.reference : "nil"));
        EXPECT_EQ(JVSDKUtil::jvsdk_compareVesionWithDeviceVersion(c.device, c.reference), c.deviceIsHigher);
    }
}

TEST(DeviceFactsUtilTest, HexScanning)
{
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        { "1A", 26 },
        { "0xff", 255 },
        { "0XFF", 255 },
        { "  \t1a", 26 },
        { "ff zz", 255 },
        { "12g4", 0x12 },
        { "ffffffff", 0xFFFFFFFFu },
        { "100000000", 0xFFFFFFFFu },      // overflow saturates
        { "0x1234567890abcdef", 0xFFFFFFFFu },
        { "", 0 },
        { "zz", 0 },
        { "0x", 0 },
        { "0xg", 0 },
        { "-1", 0 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(JVSDKUtil::jvsdk_getIntValueByHex(text), value) << "'" << text << "'";
}

TEST(DeviceFactsUtilTest, XorChangesTheDataInPlace)
{
    Bytes data(16);
    Bytes key(16);
    for (std::size_t i = 0; i < 16; ++i) {
        data[i] = std::uint8_t(i);
        key[i] = std::uint8_t(0xF0 | i);
    }
    Bytes& result = JVSDKUtil::jvsdk_xorEncodeData(data, key);
    EXPECT_EQ(&result, &data);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(data[i], 0xF0) << i;
    // XOR twice gives the original back.
    JVSDKUtil::jvsdk_xorEncodeData(data, key);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(data[i], i);
}

TEST(DeviceFactsUtilTest, XorWithAShortKeyStopsAtTheKeysEnd)
{
    // Under AddressSanitizer a read past the 2-byte key would be caught.
    Bytes data { 0x10, 0x20, 0x30, 0x40 };
    const Bytes key { 0xFF, 0x0F };
    JVSDKUtil::jvsdk_xorEncodeData(data, key);
    EXPECT_EQ(data, (Bytes { 0xEF, 0x2F, 0x30, 0x40 }));

    Bytes untouched { 1, 2, 3 };
    JVSDKUtil::jvsdk_xorEncodeData(untouched, Bytes {});
    EXPECT_EQ(untouched, (Bytes { 1, 2, 3 }));

    Bytes empty;
    JVSDKUtil::jvsdk_xorEncodeData(empty, key);
    EXPECT_TRUE(empty.empty());
}

} // namespace
