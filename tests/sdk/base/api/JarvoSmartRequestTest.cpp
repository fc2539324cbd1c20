/*
 * Collects calls, sends them as one batch to a local cloud and checks that each call ends once,
 * with its own result or error. add() puts a call into the fixture's service, send() sends what
 * was collected and waits, and callbacks write into Slot records that the tests read afterwards.
 * Faults are injected into the cloud before sending, for the batch as a whole or for a single call
 * inside it. JVApiMergeService is tested the same way, but hands back a list of records instead of
 * calling back per call.
 */
#include "platform/foundation/NSBundle.h"
#include "sdk/base/api/JVApiMergeService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"

namespace {

class BatchTest : public ApiCloudFixture {
protected:
    // Success and failure share one counter, so calls == 1 also rules out a call that got both.
    struct Slot {
        int calls { 0 };
        Value result;
        std::optional<NSError> error;
    };

    // Collects a call and returns the slot its callbacks will fill. The slot stays empty until the
    // batch is answered or the collection is removed.
    std::shared_ptr<Slot> add(const std::string& api, const Value& params)
    {
        auto slot = std::make_shared<Slot>();
        service->addMergeRequestWithApiName(api, params, "1.0",
            [slot](const Value& r) { slot->calls++; slot->result = r; },
            [slot](const NSError& e) { slot->calls++; slot->error = e; });
        return slot;
    }

    // Sends the collected calls and waits up to 20 seconds for the batch's own answer. The loop
    // then runs until idle, so callbacks still queued, a wrong second one included, are counted
    // before the test looks.
    std::shared_ptr<Slot> send(const Value& getData = Value())
    {
        auto batch = std::make_shared<Slot>();
        service->sendMergeRequestWithGetData(getData,
            [batch](const Value& r) { batch->calls++; batch->result = r; },
            [batch](const NSError& e) { batch->calls++; batch->error = e; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return batch->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return batch;
    }
};

// Four calls are added but three are collected, because the last has the same name, version and
// parameters as the first. A call without parameters counts as a call of its own.
TEST_F(BatchTest, EachCollectedCallGetsItsOwnResult)
{
    signIn();
    auto one = add(kEcho, Value::dict({ { "n", 1 } }));
    auto two = add(kEcho, Value::dict({ { "n", 2 } }));
    auto none = add(kEcho, Value());
    auto duplicate = add(kEcho, Value::dict({ { "n", 1 } }));
    // Gives a premature answer to the duplicate the chance to arrive, so the zero below means
    // something.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(service->mergeRequestCount(), 3u);
    EXPECT_EQ(duplicate->calls, 0) << "a duplicate waits for its twin's answer";

    // The batch's get data reaches the calls inside it: the echoed results carry gid 5 although no
    // call set it.
    auto batch = send(Value::dict({ { "gid", 5 } }));
    ASSERT_TRUE(batch->result.isArray()) << (batch->error ? batch->error->description() : "");
    EXPECT_EQ(batch->result.count(), 3u);
    for (const auto& [slot, n] : { std::pair { one, 1 }, std::pair { two, 2 } }) {
        EXPECT_EQ(slot->calls, 1);
        EXPECT_EQ(slot->result["params"]["n"].intValue(), n);
        EXPECT_EQ(slot->result["gid"].stringValue(), "5");
    }
    EXPECT_EQ(none->calls, 1);
    EXPECT_EQ(duplicate->calls, 1);
    EXPECT_FALSE(duplicate->error);
    EXPECT_EQ(duplicate->result, one->result) << "one request, one answer";
    EXPECT_EQ(service->mergeRequestCount(), 0u);

    // One signed request reached the cloud, with three entries; the duplicate was not sent.
    auto received = cloud->receivedCalls(JarvoSmartRequest::kBatchApiName);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].signatureValid);
    EXPECT_EQ(received[0].params["apis"].count(), 3u);
}

// Whatever ends the first call must end its duplicate with the same code and message. The cases
// cover a failed transfer (1500), an answer of the wrong type, an error for the call alone, and a
// removal without sending (1501 each).
TEST_F(BatchTest, ADuplicateEndsAsItsTwinDoes)
{
    struct Case {
        const char* what;
        std::function<void()> fault;
        bool removeInstead;
        long code;
    };
    const Case cases[] = {
        { "failed batch", [&] { cloud->injectFault(CloudFault::httpStatus(JarvoSmartRequest::kBatchApiName, 503, "busy")); },
            false, 1500 },
        { "not a list",
            [&] { cloud->injectFault(CloudFault::overrideResult(JarvoSmartRequest::kBatchApiName, Value::dict())); }, false,
            1501 },
        { "twin refused", [&] { cloud->injectFault(CloudFault::serverError(kEcho, "SYSTEM_ERROR", "busy")); }, false, 1501 },
        { "removed", [] {}, true, 1501 },
    };
    for (const Case& c : cases) {
        // A fault left from the case before would otherwise decide this one as well.
        cloud->clearFaults();
        c.fault();
        auto twin = add(kEcho, Value::dict({ { "n", 1 } }));
        auto duplicate = add(kEcho, Value::dict({ { "n", 1 } }));
        // Removal sends nothing, so there is no batch answer to wait for; running the loop lets
        // the callbacks arrive.
        if (c.removeInstead) {
            service->removeAllMergeRequest();
            NSRunLoop::runUntilIdle();
        } else {
            send();
        }
        ASSERT_TRUE(twin->error) << c.what;
        EXPECT_EQ(twin->error->code(), c.code) << c.what;
        EXPECT_EQ(duplicate->calls, 1) << c.what;
        ASSERT_TRUE(duplicate->error) << c.what;
        EXPECT_EQ(duplicate->error->code(), c.code) << c.what;
        EXPECT_EQ(duplicate->error->message(), twin->error->message()) << c.what;
    }
    // A batch starts a new collection: the same call is no duplicate then.
    auto later = add(kEcho, Value::dict({ { "n", 1 } }));
    EXPECT_EQ(service->mergeRequestCount(), 1u);
    cloud->clearFaults();
    send();
    EXPECT_EQ(later->calls, 1);
    EXPECT_FALSE(later->error);
}

TEST_F(BatchTest, CallsPastTheReplysLengthFail)
{
    // The error reaches screens: the SDK's own text, not a word of ours.
    const auto saved = NSBundle::mainBundle();
    // The main bundle is shared by the process, so it is saved above and put back at the end. The
    // language is fixed because the message is compared word for word.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    testsupport::ScopedLanguage language("en-US");
    auto first = add(kEcho, Value::dict({ { "n", 1 } }));
    auto second = add(kEcho, Value::dict({ { "n", 2 } }));
    // One entry for two calls. Entries go to calls by position: the first call gets "only", and
    // the second finds nothing at its index and fails with 1501. The batch itself still succeeds.
    Value shortResult = Value::array({ Value::dict({ { "a", kEcho }, { "success", true }, { "result", "only" } }) });
    cloud->injectFault(CloudFault::overrideResult(JarvoSmartRequest::kBatchApiName, shortResult));
    auto batch = send();
    EXPECT_EQ(batch->result, shortResult);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->result.stringValue(), "only");
    EXPECT_EQ(second->calls, 1);
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->code(), 1501);
    EXPECT_EQ(second->error->message(), "Something went wrong");
    NSBundle::setMainBundle(saved);
}

// The HTTP call went through, but a dictionary cannot be dealt out to the calls, so the batch and
// its call fail with 1501, and the collection is emptied all the same.
TEST_F(BatchTest, AResultThatIsNotAListFailsTheBatchAndEveryCall)
{
    auto first = add(kEcho, Value::dict({ { "n", 1 } }));
    cloud->injectFault(CloudFault::overrideResult(JarvoSmartRequest::kBatchApiName, Value::dict({ { "x", 1 } })));
    auto batch = send();
    ASSERT_TRUE(batch->error);
    EXPECT_EQ(batch->error->code(), 1501);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->error->code(), 1501);
    EXPECT_EQ(service->mergeRequestCount(), 0u);
}

// Here the HTTP call itself fails, and the call in the batch receives the batch's code, 1500.
TEST_F(BatchTest, AFailedBatchFailsEveryCallWithItsError)
{
    auto first = add(kEcho, Value::dict({ { "n", 1 } }));
    cloud->injectFault(CloudFault::httpStatus(JarvoSmartRequest::kBatchApiName, 503, "busy"));
    auto batch = send();
    ASSERT_TRUE(batch->error);
    EXPECT_EQ(batch->error->code(), 1500);
    EXPECT_EQ(first->error->code(), 1500);
}

// The batch succeeds and the first call keeps its result; the session error belongs to one entry,
// yet it signs the user out and posts one notification.
TEST_F(BatchTest, ASessionErrorInsideTheBatchClearsTheSession)
{
    signIn();
    auto first = add(kEcho, Value::dict({ { "n", 1 } }));
    auto lost = add("jarvo.m.test.lost", Value::dict({ { "n", 2 } }));
    cloud->injectFault(CloudFault::serverError("jarvo.m.test.lost", "USER_SESSION_LOSS", "gone"));
    // Set up before sending, so it is listening when the notification is posted.
    Recorder invalid(JarvoSmartUserNotificationUserSessionInvalid);
    auto batch = send();
    ASSERT_TRUE(batch->result.isArray()) << (batch->error ? batch->error->description() : "");
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->error);
    ASSERT_TRUE(lost->error);
    EXPECT_EQ(lost->error->code(), 1509);
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(invalid.all().size(), 1u);
}

TEST_F(BatchTest, RemovingCollectedCallsEndsThem)
{
    auto first = add(kEcho, Value::dict({ { "n", 1 } }));
    service->removeAllMergeRequest();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(first->error);
    EXPECT_EQ(service->mergeRequestCount(), 0u);
}

// Two entries report an invalid session, but the session is cleared and announced once. Records
// come back in the order the calls were added, with the repeated call left out: four added, three
// returned.
TEST_F(BatchTest, MergeServiceReturnsRecordsAndClearsTheSessionOnce)
{
    signIn();
    auto merge = std::make_shared<JVApiMergeService>();
    merge->addApiRequest(kEcho, Value::dict({ { "n", 1 } }), "1.0");
    merge->addApiRequest(kEcho, Value::dict({ { "n", 1 } }), "1.0");
    merge->addApiRequest("jarvo.m.test.a", Value(), "1.0");
    merge->addApiRequest("jarvo.m.test.b", Value(), "1.0");
    EXPECT_EQ(merge->requestCount(), 3u);
    cloud->injectFault(CloudFault::serverError("jarvo.m.test.a", "USER_SESSION_INVALID", "a"));
    cloud->injectFault(CloudFault::serverError("jarvo.m.test.b", "USER_SESSION_INVALID", "b"));
    Recorder invalid(JarvoSmartUserNotificationUserSessionInvalid);
    std::optional<std::vector<JVApiMergeModel>> models;
    std::optional<NSError> error;
    merge->sendRequest(Value(), [&](const std::vector<JVApiMergeModel>& m) { models = m; },
        [&](const NSError& e) { error = e; });
    // Waits for either outcome, so a failure ends the wait at once and is described below instead
    // of running into the time limit.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return models || error; }, 20.0));
    // A second notification still in the queue would arrive here and be counted.
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(models) << error->description();
    ASSERT_EQ(models->size(), 3u);
    EXPECT_TRUE((*models)[0].success());
    EXPECT_EQ((*models)[0].apiName(), kEcho);
    EXPECT_EQ((*models)[1].error()->code(), 1510);
    EXPECT_EQ((*models)[2].error()->code(), 1510);
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(invalid.all().size(), 1u);
    EXPECT_EQ(merge->requestCount(), 0u);
}

// The error is worked out from the reply's errorCode (GW_OFFLINE gives 1505) and must survive
// archiving. Equal models need equal hashes, and changing the time alone, from 12.5 to 13, makes
// them unequal.
TEST(JVApiMergeModelTest, ArchivesComparesAndHashesByValue)
{
    JVApiMergeModel model = JVApiMergeModel::modelWithDictionary(Value::dict({ { "success", false }, { "a", "jarvo.m.x" },
        { "errorCode", "GW_OFFLINE" }, { "errorMsg", "offline" }, { "t", 12.5 } }));
    ASSERT_TRUE(model.error());
    EXPECT_EQ(model.error()->code(), 1505);
    JVApiMergeModel copy = JVApiMergeModel::unarchive(model.archive());
    EXPECT_EQ(copy, model);
    EXPECT_EQ(copy.hash(), model.hash());
    copy.setTime(13);
    EXPECT_NE(copy, model);
}

} // namespace
