// The id a creating write keeps: the same for a resend of the same values
// after a lost answer, a new one after any answer, a refusal or other values.

#include <gtest/gtest.h>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JVResendableWrite.h"

namespace {

// The two errors differ in their code: the network one counts as a lost answer, the common one as
// an answer that refused the write.
const NSError kLost = jvsdk_errorWithErrorCode(JVSDKErrorNetwork, "network_error");
const NSError kRefused = jvsdk_errorWithErrorCode(JVSDKErrorCommon, "refused");

TEST(ResendableWrite, KeepsItsIdOnlyForTheSameValuesAfterALostAnswer)
{
    struct Case {
        const char* name;
        const NSError* firstOutcome; // nullptr: answered
        const char* second;
        bool sameId;
    };
    const Case cases[] = {
        { "lost, same values", &kLost, "Attic", true },
        { "lost, other values", &kLost, "Cellar", false },
        { "refused", &kRefused, "Attic", false },
        { "answered", nullptr, "Attic", false },
    };
    for (const auto& c : cases) {
        JVResendableWrite write;
        std::string first = write.requestIdFor("Attic");
        EXPECT_FALSE(first.empty()) << c.name;
        if (c.firstOutcome) {
            // Compares addresses, not error values: a row is a lost one exactly when it points at
            // kLost. lostAnswer itself reports whether it took the error as a loss.
            EXPECT_EQ(write.lostAnswer(*c.firstOutcome), c.firstOutcome == &kLost) << c.name;
        } else {
            write.answered();
        }
        EXPECT_EQ(write.outcomeUnknown(), c.firstOutcome == &kLost) << c.name;
        // Starting the next send settles the open question, so outcomeUnknown is false afterwards
        // whether the id was kept or replaced.
        std::string second = write.requestIdFor(c.second);
        EXPECT_EQ(second == first, c.sameId) << c.name;
        EXPECT_FALSE(write.outcomeUnknown()) << c.name << ": a send is under way";
    }
}

TEST(ResendableWrite, AnIdLostTwiceStaysUntilTheCloudAnswers)
{
    JVResendableWrite write;
    std::string id = write.requestIdFor("Beach house");
    EXPECT_TRUE(write.lostAnswer(kLost));
    EXPECT_EQ(write.requestIdFor("Beach house"), id);
    EXPECT_TRUE(write.lostAnswer(kLost));
    EXPECT_EQ(write.requestIdFor("Beach house"), id);
    // Two losses in a row left the id as it was; the answer ends it, so even the same value gets a
    // new id next.
    write.answered();
    EXPECT_NE(write.requestIdFor("Beach house"), id);
}

} // namespace
