/*
 * Checks how SDK errors are built from either a server code string or a number. Strings are looked
 * up in a fixed table with one shared fallback, while numbers are kept as their unsigned bits.
 * Both ways give the same domain and carry the message unchanged.
 */
#include <gtest/gtest.h>

#include "foundation/sdk/NSErrorJVSDK.h"

namespace {

TEST(SdkErrorTest, CodeStringTable)
{
    // The numbers are not consecutive: no row gives 1512. Matching is exact, so lower case or a
    // trailing space already misses the table.
    const std::pair<const char*, long> rows[] = {
        { "JARVO_NETWORK_ERROR", 1500 },
        { "JARVO_COMMON_ERROR", 1501 },
        { "JARVO_PANEL_DECOMPRESS_ERROR", 1502 },
        { "JARVO_PANEL_SIZE_ERROR", 1503 },
        { "TIME_VALIDATE_FAILED", 1504 },
        { "GW_OFFLINE", 1505 },
        { "IS_EXISTS", 1506 },
        { "JARVO_ILLEGAL_DP_DATA", 1507 },
        { "DEVICE_HAS_RESET_FACTORY", 1508 },
        { "USER_SESSION_LOSS", 1509 },
        { "USER_SESSION_INVALID", 1510 },
        { "QR_PROTOCOL_NOT_RECOGNIZED", 1511 },
        { "NO_AVAILABLE_NODE_ID", 1513 },
        { "USER_MOBILE_ERROR", 1514 },
        { "USER_MOBILE_ILLEGAL", 1515 },
        { "USER_REG_PHONE_CODE_ERROR", 1516 },
        { "EMAIL_WRONG", 1517 },
        { "USER_EMAIL_ILLEGAL", 1518 },
        { "EMAIL_CODE_WRONG", 1519 },
        { "NOT_EXISTS", 1520 },
        // Unknown, empty, and near misses fall back to the common error.
        { "", 1501 },
        { "SOMETHING_NEW", 1501 },
        { "user_session_invalid", 1501 },
        { "USER_SESSION_INVALID ", 1501 },
    };
    for (const auto& [codeString, code] : rows) {
        SCOPED_TRACE(codeString);
        const NSError e = jvsdk_errorWithCodeString(codeString, "message");
        EXPECT_EQ(e.domain(), JVSDKErrorDomain);
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.localizedDescription(), "message");
        // The original string is kept even when the code fell back to 1501, so callers can still
        // tell unknown strings apart.
        EXPECT_EQ(e.stringCode(), codeString);
    }
}

TEST(SdkErrorTest, NumericCodeIsItsUnsigned32Bits)
{
    // A negative code wraps to 2^32 plus itself: -3 becomes 4294967296 - 3 = 4294967293. The
    // result is positive and needs a long of 64 bits.
    const std::pair<std::int32_t, long> rows[] = {
        { 1501, 1501 },
        { 0, 0 },
        { -3, 4294967293L },
        { -1, 4294967295L },
        { INT32_MIN, 2147483648L },
        { INT32_MAX, 2147483647L },
    };
    for (const auto& [given, code] : rows) {
        const NSError e = jvsdk_errorWithErrorCode(given, "m");
        EXPECT_EQ(e.code(), code) << given;
        EXPECT_EQ(e.domain(), JVSDKErrorDomain);
        EXPECT_EQ(e.message(), "m");
        // No reverse lookup takes place: 1501 is in the string table, yet an error made from the
        // number has no string code.
        EXPECT_TRUE(e.stringCode().empty());
    }
}

TEST(SdkErrorTest, MissingMessageIsEmpty)
{
    EXPECT_EQ(jvsdk_errorWithErrorCode(1501, {}).message(), "");
    // A missing code string is treated like an unknown one and gives the common error.
    EXPECT_EQ(jvsdk_errorWithCodeString({}, {}).code(), 1501);
}

} // namespace
