// The extension's command line: values stay values, "--" ends the options,
// and what later readers get holds only the parsed options.

#include <gtest/gtest.h>

#include "extension/AlertextOptions.h"

namespace {

using Args = std::vector<std::string>;

// Checks the option parser from two sides with tables of command lines: what an accepted line
// yields, and the exact message a refused one gives. parse() returns either the options or an
// error text, so each loop first asserts which of the two it got before it reads it.
TEST(AlertextOptions, ValuesNeverBecomeOptions)
{
    struct Case {
        Args args;
        std::string requestId;
        std::string payload;
        std::optional<std::string> cloud;
        // What programArguments() must rebuild: request id and payload are left out, and a joined
        // option comes back as two entries, so "--bundle=b" gives "--bundle", "b".
        Args forReaders;
    } cases[] = {
        { { "alertext", "--cloud", "c.json", "--request-id", "r1", "p.json" }, "r1", "p.json", "c.json",
            { "alertext", "--cloud", "c.json" } },
        // A push file named like an option, as the inbox may hold.
        { { "alertext", "--request-id", "--cloud=x", "--", "--cloud=x.json" }, "--cloud=x", "--cloud=x.json", std::nullopt,
            { "alertext" } },
        { { "alertext", "--request-id=--data-root=y", "--bundle=b", "--", "-" }, "--data-root=y", "-", std::nullopt,
            { "alertext", "--bundle", "b" } },
        { { "alertext", "--data-root", "--cloud", "p.json" }, "", "p.json", std::nullopt,
            { "alertext", "--data-root", "--cloud" } },
        { { "alertext" }, "", "", std::nullopt, { "alertext" } },
    };
    for (const auto& c : cases) {
        auto parsed = AlertextOptions::parse(c.args);
        // Stops at a failed parse, since the lines below dereference the result.
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->requestId, c.requestId);
        EXPECT_EQ(parsed->payloadPath, c.payload);
        EXPECT_EQ(parsed->cloud, c.cloud);
        EXPECT_EQ(parsed->programArguments(), c.forReaders);
    }
}

TEST(AlertextOptions, RefusedCommandLinesNameTheirFault)
{
    // Both spellings of a missing value, "--cloud" at the end and "--cloud=", must give the same
    // message.
    struct Case {
        Args args;
        std::string error;
    } cases[] = {
        { { "alertext", "--cloud" }, "--cloud needs a value" },
        { { "alertext", "--cloud=" }, "--cloud needs a value" },
        { { "alertext", "--clod", "c.json" }, "unknown option --clod" },
        { { "alertext", "a.json", "b.json" }, "one payload file at most, not b.json" },
        { { "alertext", "--", "a.json", "--cloud=x.json" }, "one payload file at most, not --cloud=x.json" },
        { { "alertext", "--expire", "soon" }, "--expire needs a positive number of seconds" },
        { { "alertext", "--expire=-1" }, "--expire needs a positive number of seconds" },
    };
    for (const auto& c : cases) {
        auto parsed = AlertextOptions::parse(c.args);
        // On failure the last argument is printed to tell the cases apart, so no row may have an
        // empty list.
        ASSERT_FALSE(parsed) << c.args.back();
        EXPECT_EQ(parsed.error(), c.error);
    }
    // Fractions of a second are accepted. The exact comparison works because 2.5 has an exact
    // binary form.
    auto expire = AlertextOptions::parse(Args { "alertext", "--expire", "2.5" });
    ASSERT_TRUE(expire);
    EXPECT_EQ(expire->expireSeconds, 2.5);
}

} // namespace
