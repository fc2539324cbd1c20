// The Bluetooth kits' text conversions, by the cases their notes list.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/ble/codec/JVBLEUtils.h"
#include "tests/support/LogLinesCapture.h"

TEST(BLEUtilsTest, ConversionsReadAsTheNotesSay)
{
    EXPECT_EQ(JVBLEUtils::hexStrToBCDCode("0100"), "1.0");
    EXPECT_EQ(JVBLEUtils::hexStrToBCDCode("0203"), "2.3");
    // A hex digit above 9 is no decimal digit, and its byte reads as 0.
    EXPECT_EQ(JVBLEUtils::hexStrToBCDCode("0a00"), "0.0");
    EXPECT_EQ(JVBLEUtils::hexStrToBCDCode(""), "");
    EXPECT_EQ(JVBLEUtils::versionStringToHexString("1.2"), "00000102");
    // Each part takes at least two hex digits, and the whole is padded to eight: 01 and 12c make
    // 0112c, then 0000112c. A part above 255 is therefore not refused but takes a third digit.
    EXPECT_EQ(JVBLEUtils::versionStringToHexString("1.300"), "0000112c");
    EXPECT_EQ(JVBLEUtils::versionStringToHexString(""), "00000000");
    // Five parts would need ten digits, more than the eight available.
    EXPECT_FALSE(JVBLEUtils::versionStringToHexString("1.2.3.4.5"));
    EXPECT_EQ(JVBLEUtils::ToHex(5), "05");
    EXPECT_EQ(JVBLEUtils::ToHex(4096), "1000");
    EXPECT_EQ(JVBLEUtils::dataTransfromBigOrSmall("0A0B0C0D"), "0D0C0B0A");
    EXPECT_EQ(JVBLEUtils::getDecimalByBinary("0110"), 6);
    EXPECT_EQ(JVBLEUtils::convertBinaryFromDecimal(6), "110");
    EXPECT_EQ(JVBLEUtils::convertBinaryFromDecimal(0), "0");
    // The codes are 0, 10, 36, 62 and 1. Reading stops at 62, the first code without a character,
    // so the valid 1 after it does not appear.
    EXPECT_EQ(JVBLEUtils::getCustomPariseByBinary("000000001010100100111110000001"), "0aA");
    // The result is binary digits, six for each character; '!' has no code and adds nothing.
    EXPECT_EQ(JVBLEUtils::getHexByCustomParise("0aA!"), "000000001010100100");
    EXPECT_EQ(JVBLEUtils::getBinaryByHex("a-F"), "10101111");
    EXPECT_EQ(JVBLEUtils::getHexByBinary("110"), "6");
    EXPECT_FALSE(JVBLEUtils::addZero("12345", 4, true));
    EXPECT_EQ(JVBLEUtils::addZeroToFront("12", 4), "0012");
    EXPECT_EQ(JVBLEUtils::addZeroToBack("12", 4), "1200");
    Bytes digits { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    // The CRC comes back as a signed number, and this one has its top bit set, so it is negative.
    EXPECT_EQ(JVBLEUtils::crc32(digits), std::int32_t(0xCBF43926u));
    EXPECT_EQ(JVBLEUtils::md5WithData(Bytes { 'a', 'b', 'c' }), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(JVBLEUtils::numberWithHexString("ffffffff"), "-1");
    EXPECT_EQ(JVBLEUtils::numberWithHexString("0x10"), "16");
    // Past 32 bits the number is the largest 32-bit one, not its low bits.
    EXPECT_EQ(JVBLEUtils::numberWithHexString("100000001"), "-1");
    EXPECT_EQ(JVBLEUtils::numberWithHexString("7fffffff"), "2147483647");
    // The text ends at the zero byte, so the 6a after it is dropped.
    EXPECT_EQ(JVBLEUtils::stringFromHexString("6869006a"), "hi");
    EXPECT_FALSE(JVBLEUtils::stringFromHexString("ff"));
    EXPECT_EQ(JVBLEUtils::hexStringFromString("hi"), "6869");
    EXPECT_TRUE(JVBLEUtils::containVisiableString(""));
    EXPECT_FALSE(JVBLEUtils::containVisiableString("a\tb"));
    // The text differs from call to call, so only its length and its alphabet of 30 characters can
    // be checked.
    std::string trade = JVBLEUtils::generateTradeNO(15);
    EXPECT_EQ(trade.size(), 15u);
    EXPECT_EQ(trade.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRST"), std::string::npos);
    EXPECT_EQ(JVBLEUtils::generateTradeNO(0), "");
}

TEST(BLEUtilsTest, HexOfATextGoesByItsUtf16Units)
{
    struct Case {
        const char* text;
        const char* hex;
    };
    // Units are written one after another with no separator and no fixed width, so the hex alone
    // does not show where one ends. Each byte that is not valid UTF-8 becomes fffd. The literal
    // "a\xff" "b" is split because b is a hex digit and would otherwise join the escape.
    const Case cases[] = {
        { "", "" },
        { "Ab1", "416231" },
        // Below 0x10 still two digits; above 0xff as many as the unit needs.
        { "\t", "09" },
        { "\xc3\xa9", "e9" },               // é
        { "\xe4\xb8\xad", "4e2d" },        // 中
        { "\xf0\x9f\x98\x80", "d83dde00" }, // an emoji: its two surrogates
        { "a\xff" "b", "61fffd62" },           // a byte that is no UTF-8
        { "\xc0\xaf", "fffdfffd" },         // an overlong slash
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVBLEUtils::jvHexString(c.text), c.hex) << c.hex;
}

// The version conversions write what they read and what they give to the
// debug log, the refused version too.
TEST(BLEUtilsTest, VersionConversionsLogWhatTheyReadAndGive)
{
    struct Case {
        std::function<void()> convert;
        const char* line;
    };
    const Case cases[] = {
        { [] { JVBLEUtils::hexStrToBCDCode("0203"); }, "hexStrToBCDCode: 0203 -> 2.3" },
        { [] { JVBLEUtils::versionStringToHexString("1.300"); }, "versionStringToHexString: 1.300 -> 0000112c" },
        { [] { JVBLEUtils::versionStringToHexString("1.2.3.4.5"); }, "versionStringToHexString: 1.2.3.4.5 -> nil" },
    };
    for (const auto& c : cases) {
        // The capture has to exist before the conversion runs, and a new one for each case keeps
        // earlier lines out. Exactly one line is expected, so a conversion's inner steps must not
        // log anything themselves.
        testsupport::LogLinesCapture capture;
        c.convert();
        auto lines = capture.entries();
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0]["message"].stringValue(), c.line);
        EXPECT_EQ(lines[0]["level"].intValue(), 0) << "a debug line";
        EXPECT_EQ(lines[0]["module"].stringValue(), "JarvoSmartHomeKit");
    }
}
