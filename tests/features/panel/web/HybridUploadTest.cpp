// The web upload against the local cloud's object storage: a signed upload
// is stored and answers its key; a PUT the storage refuses (403) and a
// failed signing call are failures, each answered once.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridUploadService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

namespace {

// Drives the upload service through asynchronous callbacks and records each answer in an Outcome,
// which finish() waits on before a test reads it. One test uploads in a single call and looks the
// bytes up in the cloud; the other also runs the signing and sending steps separately, so that the
// address can be altered between them.
class HybridUploadTest : public ApiCloudFixture {
protected:
    // Both callbacks raise the same counter, so a success followed by a failure shows as 2 calls.
    struct Outcome {
        int calls { 0 };
        std::optional<std::string> key;
        std::optional<NSError> error;
    };
    std::shared_ptr<JVHybridUploadService> uploads { std::make_shared<JVHybridUploadService>() };

    void finish(Outcome& outcome)
    {
        // ASSERT_TRUE leaves only finish() on a timeout, so the tests still check the outcome
        // themselves.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome.calls > 0; }, 20.0));
        // Runs what is still queued, so that a second answer is counted before the check for
        // exactly one.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
    }
};

TEST_F(HybridUploadTest, ASignedUploadIsStoredAndAnswersItsKey)
{
    signIn("uid-up");
    Outcome outcome;
    Bytes png = bytesFromString("picture bytes");
    uploads->uploadToServe("a.png", "feedback", "image", png,
        [&](const std::string& key) { outcome.calls++, outcome.key = key; },
        [&](const NSError& e) { outcome.calls++, outcome.error = e; });
    finish(outcome);
    ASSERT_TRUE(outcome.key) << (outcome.error ? outcome.error->message() : "");
    EXPECT_TRUE(outcome.key->starts_with("/")) << *outcome.key;
    EXPECT_EQ(outcome.key->find('?'), std::string::npos) << "no query in the key";
    ASSERT_TRUE(outcome.key->starts_with("/storage/")) << *outcome.key;
    // "/storage/" is 9 characters long, so "/storage/ab" looks up "ab".
    EXPECT_EQ(cloud->storedObject(outcome.key->substr(9)), png);
}

TEST_F(HybridUploadTest, RefusedPutsAndFailedSigningAreFailures)
{
    signIn("uid-up");
    // A signed address whose signature was changed: the storage answers 403.
    Outcome signing;
    Value signature;
    uploads->uploadSign("b.png", "feedback", "image",
        [&](const Value& answer) { signing.calls++, signature = answer; },
        [&](const NSError& e) { signing.calls++, signing.error = e; });
    finish(signing);
    ASSERT_TRUE(signature["url"].isString());
    std::string tampered = signature["url"].stringValue() + "0";
    Outcome refused;
    // The success callback carries no key, so only the recorded error tells a refusal from a
    // stored upload.
    uploads->uploadData(bytesFromString("x"), tampered, signature["headers"],
        [&] { refused.calls++; }, [&](const NSError& e) { refused.calls++, refused.error = e; });
    finish(refused);
    ASSERT_TRUE(refused.error) << "a 403 is not a stored picture";

    // With the user cleared, the upload is expected to fail through the error callback and give no
    // key.
    JarvoUser::clearUserInfo();
    Outcome unsigned_;
    uploads->uploadToServe("c.png", "feedback", "image", bytesFromString("x"),
        [&](const std::string& key) { unsigned_.calls++, unsigned_.key = key; },
        [&](const NSError& e) { unsigned_.calls++, unsigned_.error = e; });
    finish(unsigned_);
    EXPECT_FALSE(unsigned_.key);
    EXPECT_TRUE(unsigned_.error);
}

} // namespace
