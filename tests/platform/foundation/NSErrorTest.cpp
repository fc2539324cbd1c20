/*
 * Checks the error type and the macros that hand errors up through functions returning Result or
 * Status. parsePositive() is the source of failures; doubled() and checkBoth() pass its error on,
 * so the tests can see that it arrives unchanged and that later steps are skipped.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSError.h"

namespace {

Result<int> parsePositive(int v)
{
    if (v <= 0)
        return makeError("TestDomain", 7, "not positive: " + std::to_string(v));
    return v;
}

Result<int> doubled(int v)
{
    // On success this declares checked with the value held by the result; on failure it leaves
    // doubled() with the same error, so the line below needs no test.
    JV_TRY(int checked, parsePositive(v));
    return checked * 2;
}

// The value of each check is dropped and just its error matters. The order counts: b is not looked
// at when a has failed. An empty return is success.
Status checkBoth(int a, int b)
{
    JV_TRY_STATUS(parsePositive(a));
    JV_TRY_STATUS(parsePositive(b));
    return {};
}

TEST(NSErrorTest, CarriesDomainCodeAndMessage)
{
    // This form sets no string code, so the description shows the number alone; with a string code
    // it becomes "-1/BLE_PAIR_REFUSED".
    NSError e = NSError::errorWithDomain("NSCocoaErrorDomain", 3840, "bad text");
    EXPECT_EQ(e.domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(e.code(), 3840);
    EXPECT_EQ(e.message(), "bad text");
    EXPECT_EQ(e.localizedDescription(), "bad text");
    EXPECT_TRUE(e.stringCode().empty());
    EXPECT_EQ(e.description(), "NSCocoaErrorDomain(3840): bad text");

    NSError ble("JarvoSmartBLE", -1, "pairing refused", "BLE_PAIR_REFUSED");
    EXPECT_EQ(ble.stringCode(), "BLE_PAIR_REFUSED");
    EXPECT_EQ(ble.description(), "JarvoSmartBLE(-1/BLE_PAIR_REFUSED): pairing refused");
}

TEST(NSErrorTest, ComparesEveryField)
{
    // Each comparison below changes one field, so a field left out of the equality operator fails
    // its own line.
    NSError base("D", 1, "m", "s");
    EXPECT_EQ(base, NSError("D", 1, "m", "s"));
    EXPECT_NE(base, NSError("E", 1, "m", "s"));
    EXPECT_NE(base, NSError("D", 2, "m", "s"));
    EXPECT_NE(base, NSError("D", 1, "n", "s"));
    EXPECT_NE(base, NSError("D", 1, "m", ""));
    EXPECT_EQ(NSError(), NSError("", 0, ""));
}

TEST(NSErrorTest, KeepsTheUnderlyingErrorThroughCopiesAndComparesIt)
{
    NSError network("JarvoSDKErrorDomain", 1500, "network error");
    EXPECT_EQ(network.underlyingError(), nullptr);

    NSError transport("NSURLErrorDomain", -1004, "could not connect");
    // The inner cause is attached before transport is handed to network, so the chain read back
    // through the copy has three levels.
    transport.setUnderlyingError(NSError("NSPOSIXErrorDomain", 111, "connection refused"));
    network.setUnderlyingError(transport);

    NSError copied = network;
    ASSERT_NE(copied.underlyingError(), nullptr);
    EXPECT_EQ(*copied.underlyingError(), transport);
    ASSERT_NE(copied.underlyingError()->underlyingError(), nullptr);
    EXPECT_EQ(copied.underlyingError()->underlyingError()->code(), 111);
    // The outer error reads as before: its own domain, code and message.
    EXPECT_EQ(copied.description(), "JarvoSDKErrorDomain(1500): network error");

    // Equal errors have equal underlying errors, compared by what they say.
    EXPECT_EQ(copied, network);
    NSError sameWords("JarvoSDKErrorDomain", 1500, "network error");
    EXPECT_NE(sameWords, network);
    // Builds the same chain from new objects. Equality must therefore compare the contents of the
    // causes and not their addresses. The setter returns the error, which allows the nesting here.
    sameWords.setUnderlyingError(NSError("NSURLErrorDomain", -1004, "could not connect")
                                     .setUnderlyingError(NSError("NSPOSIXErrorDomain", 111, "connection refused")));
    EXPECT_EQ(sameWords, network);
    NSError otherCause("JarvoSDKErrorDomain", 1500, "network error");
    otherCause.setUnderlyingError(NSError("NSURLErrorDomain", -1001, "timed out"));
    EXPECT_NE(otherCause, network);
}

TEST(NSErrorTest, TryPropagatesTheFirstError)
{
    EXPECT_EQ(doubled(21), 42);
    auto failed = doubled(-3);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), NSError("TestDomain", 7, "not positive: -3"));

    EXPECT_TRUE(checkBoth(1, 2));
    auto second = checkBoth(1, 0);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message(), "not positive: 0");
    // Both arguments are bad, and the message names -1, which shows that the first failure ended
    // the function.
    auto first = checkBoth(-1, 0);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().message(), "not positive: -1");
}

} // namespace
