// The broker's door keeper answers as the cloud's files say: a login by
// its salted hash, a topic by the user's rules, and a subscription only
// when the rules cover every topic it can match.

#include <gtest/gtest.h>

#include "tools/brokeraccess/BrokerAccessRules.h"
#include "tools/cloud/CloudBrokerAccess.h"

using Access = BrokerAccessRules::Access;

TEST(BrokerAccessRulesTest, FiltersMatchAndCoverAsMqttSays)
{
    // A + stands for exactly one level: smart/mb/in/+ takes lamp-1, but not lamp-1/x (one level
    // too many) nor smart/mb/in (one too few). A # takes whatever follows, even nothing, so m/#
    // matches m itself. A wildcard in the first level does not reach topics that begin with $.
    struct Case {
        const char* filter;
        const char* topic;
        bool matches;
    } matching[] = {
        { "smart/mb/in/+", "smart/mb/in/lamp-1", true },
        { "smart/mb/in/+", "smart/mb/in/lamp-1/x", false },
        { "smart/mb/in/+", "smart/mb/in", false },
        { "+/mb/+", "kalvor/mb/u1", true },
        { "m/#", "m/dg/1002", true },
        { "m/#", "m", true },
        { "#", "$SYS/broker/uptime", false },
        { "m/dg/1002", "m/dg/1003", false },
    };
    for (const auto& c : matching)
        EXPECT_EQ(BrokerAccessRules::matches(c.filter, c.topic), c.matches) << c.filter << " ~ " << c.topic;

    // Here both sides are filters, and the outer one must match all that the inner one can. An
    // inner + is not covered by the literal lamp-1, since it also matches plug-1; an inner # is
    // not covered by +, since it also matches deeper topics such as smart/mb/in/a/b.
    struct Cover {
        const char* outer;
        const char* inner;
        bool covers;
    } covering[] = {
        { "smart/mb/in/+", "smart/mb/in/lamp-1", true },
        { "smart/mb/in/+", "smart/mb/in/+", true },
        { "smart/mb/in/lamp-1", "smart/mb/in/+", false },
        { "smart/mb/in/+", "smart/mb/in/#", false },
        { "m/#", "m/dg/+", true },
        { "m/dg/1002", "m/dg/1002", true },
        { "m/dg/1002", "m/dg/#", false },
        { "m/dg/1002", "m/dg/1002/x", false },
    };
    for (const auto& c : covering)
        EXPECT_EQ(BrokerAccessRules::covers(c.outer, c.inner), c.covers) << c.outer << " >= " << c.inner;
}

TEST(BrokerAccessRulesTest, UsersReachWhatTheirRulesNameAndNothingElse)
{
    BrokerAccessRules rules;
    // A user line starts a new block with or without a blank line before it. The topic line for
    // c/d has no access word and grants both reading and writing, as the cases for "both" expect.
    rules.setAcl("# comment\n"
                 "user kalvorcloud\ntopic read smart/mb/in/+\ntopic write +/mb/+\n"
                 "\nuser dev_lamp-1\ntopic read smart/mb/out/lamp-1\ntopic write smart/mb/in/lamp-1\n"
                 "user both\ntopic readwrite a/b\ntopic c/d\n");
    // Subscribing needs a read rule that covers the whole filter. kalvorcloud may write to +/mb/+
    // yet not subscribe to it, and dev_lamp-1 may subscribe to its own topic but not widen it to
    // smart/mb/out/+. A user without a block gets nothing, even on a topic open to another user.
    struct Case {
        const char* user;
        Access access;
        const char* topic;
        bool allowed;
    } cases[] = {
        { "kalvorcloud", Access::Subscribe, "smart/mb/in/+", true },
        { "kalvorcloud", Access::Read, "smart/mb/in/lamp-1", true },
        { "kalvorcloud", Access::Write, "smart/mb/in/lamp-1", false },
        { "kalvorcloud", Access::Write, "kalvor/mb/u1", true },
        { "kalvorcloud", Access::Subscribe, "+/mb/+", false },
        { "dev_lamp-1", Access::Subscribe, "smart/mb/out/lamp-1", true },
        { "dev_lamp-1", Access::Subscribe, "smart/mb/out/+", false },
        { "dev_lamp-1", Access::Subscribe, "smart/mb/out/plug-1", false },
        { "dev_lamp-1", Access::Read, "smart/mb/out/plug-1", false },
        { "dev_lamp-1", Access::Write, "smart/mb/in/plug-1", false },
        { "dev_lamp-1", Access::Write, "smart/mb/in/lamp-1", true },
        { "both", Access::Write, "a/b", true },
        { "both", Access::Subscribe, "a/b", true },
        { "both", Access::Write, "c/d", true },
        { "both", Access::Read, "c/d", true },
        { "nobody", Access::Read, "a/b", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.allows(c.user, c.access, c.topic), c.allowed) << c.user << " " << int(c.access) << " " << c.topic;

    // A new file replaces every rule.
    rules.setAcl("user both\ntopic read x/y\n");
    // dev_lamp-1 is gone from the new text, while "both" is still there with other topics: merging
    // the two texts would leave one of these old grants alive.
    EXPECT_FALSE(rules.allows("dev_lamp-1", Access::Write, "smart/mb/in/lamp-1"));
    EXPECT_FALSE(rules.allows("both", Access::Write, "a/b"));
    EXPECT_TRUE(rules.allows("both", Access::Read, "x/y"));
}

TEST(BrokerAccessRulesTest, LoginsCheckTheCloudsSaltedHashes)
{
    BrokerAccessRules rules;
    // The hash comes from the cloud's own code, so the test also fails when the writer and the
    // reader of the password file stop agreeing on its form.
    std::string hash = CloudBrokerAccess::passwordHash("s3cret-pass");
    // One usable entry and two that must refuse even the right password: a hash cut short, and the
    // password itself in place of a hash.
    rules.setPasswords("dev_a:" + hash + "\nbroken:$7$101$AAAA\nplain:s3cret-pass\n");
    EXPECT_TRUE(rules.login("dev_a", "s3cret-pass"));
    EXPECT_FALSE(rules.login("dev_a", "s3cret-pasS"));
    EXPECT_FALSE(rules.login("dev_a", ""));
    EXPECT_FALSE(rules.login("dev_b", "s3cret-pass"));
    EXPECT_FALSE(rules.login("broken", "s3cret-pass"));
    EXPECT_FALSE(rules.login("plain", "s3cret-pass")) << "only hashes are taken";
    rules.setPasswords("");
    EXPECT_FALSE(rules.login("dev_a", "s3cret-pass")) << "a login taken out of the file is refused";
}
