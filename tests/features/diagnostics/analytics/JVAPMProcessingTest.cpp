// What the processing makes of timed and batched events, and when it
// hands the records to the upload.

#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"

#include <mutex>
#include "tests/features/diagnostics/analytics/APMFixture.h"

namespace {

// These tests feed events to the analytics core, wait with settle(), and then read the store's
// tables and the uploads that were captured. A row goes from Origin to Backup, which is the
// outbox, and leaves Backup when an upload reports success. Batched items wait in Request until
// their batch closes into one Origin row. The answer closure decides how an upload ends: an empty
// optional leaves it in flight until the test calls its completion, and an Outcome replies for it.
class JVAPMProcessingTest : public APMFixture {
protected:
    void SetUp() override
    {
        APMFixture::SetUp();
        startWithStub();
    }
};

TEST_F(JVAPMProcessingTest, ATimedEventIsStoredAsOneMergedRecord)
{
    // The fixture's wall clock stands at 1,700,000,000 s, so this first second gives a beginTime
    // of 1,700,000,001,000 ms. Two more seconds pass before the end, which gives
    // 1,700,000,003,000.
    clock->advance(1.0);
    JVAPM::beginEvent("pair", Value::dict({ { "mode", "ez" }, { "data", "s" } }), Value(), "t-1");
    // A second begin under the same identifier must not restart the event: "mode" is still "ez" in
    // the stored record.
    JVAPM::beginEvent("pair", Value::dict({ { "mode", "second-start" } }), Value(), "t-1");
    clock->advance(1.0);
    JVAPM::trackEvent("pair", Value::dict({ { "step", 1 } }), Value::dict({ { "d", 1 } }), "t-1");
    JVAPM::trackEvent("pair", Value::dict({ { "step", 2 } }), Value::dict({ { "d", 2 } }), "t-1");
    clock->advance(1.0);
    JVAPM::endEvent("pair", Value::dict({ { "ok", true } }), Value(), "t-1");
    settle();
    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 1u) << testing::PrintToString(stored(Table::Origin));
    const auto& r = rows[0];
    EXPECT_EQ(r.event, "pair");
    EXPECT_EQ(r.eventID, "t-1");
    EXPECT_EQ(r.attributes["mode"], Value("ez"));
    // Attributes of later steps overwrite earlier ones, so step 2 replaces step 1.
    EXPECT_EQ(r.attributes["step"], Value(2));
    EXPECT_EQ(r.attributes["ok"], Value(true));
    // Infos don't overwrite each other. The plain "s" given at the begin becomes the first element
    // of an array, and the infos of each track step are appended in order.
    EXPECT_EQ(r.attributes["data"], Value::array({ Value("s"), Value::dict({ { "d", 1 } }), Value::dict({ { "d", 2 } }) }));
    EXPECT_EQ(r.attributes["beginTime"], Value(1'700'000'001'000LL));
    EXPECT_EQ(r.attributes["endTime"], Value(1'700'000'003'000LL));
    EXPECT_EQ(JVAPMLocalService::defaultService().unfinishedCount(), 0u);
}

TEST_F(JVAPMProcessingTest, TimedEventsThatAreIncompleteOrRefusedStoreNothing)
{
    // An end with no begin before it has nothing to complete, so it neither stores a row nor
    // leaves an unfinished entry.
    JVAPM::endEvent("orphan", Value::dict(), Value(), "t-2");
    // The "keep" attribute arrives only with the end, so this passes only if the filter judges the
    // merged record and not the one made at the begin.
    JVAPM::configuration().setDataFilter([](const JVAPMModel& m) { return m.attributes["keep"].boolValue(); }, "filtered");
    for (bool keep : { false, true }) {
        std::string id = keep ? "kept" : "dropped";
        JVAPM::beginEvent("filtered", Value::dict(), Value(), id);
        JVAPM::endEvent("filtered", Value::dict({ { "keep", keep } }), Value(), id);
    }
    settle();
    EXPECT_EQ(stored(Table::Origin), (std::vector<std::string> { "filtered" }));
    EXPECT_EQ(store()->all(Table::Origin)[0].eventID, "kept");
    // The refused event has to leave the unfinished set as well, or each refusal would hold on to
    // memory.
    EXPECT_EQ(JVAPMLocalService::defaultService().unfinishedCount(), 0u);
}

TEST_F(JVAPMProcessingTest, AStepAfterTheCommitUpdatesTheStoredRecord)
{
    JVAPM::beginEvent("scan", Value::dict(), Value(), "t-3");
    JVAPM::endEvent("scan", Value::dict({ { "a", 1 } }), Value(), "t-3");
    // The end has already committed the record here, so the step has to find the row by its
    // identifier: "a" goes from 1 to 2 and "late" is added.
    JVAPM::trackEvent("scan", Value::dict({ { "a", 2 }, { "late", true } }), Value(), "t-3");
    settle();
    auto row = store()->get(Table::Origin, "t-3");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->attributes["a"], Value(2));
    EXPECT_EQ(row->attributes["late"], Value(true));
}

TEST_F(JVAPMProcessingTest, ABatchClosesAtTheItemThatReachesItsLimit)
{
    struct Case {
        std::int64_t limit;
        std::size_t itemsToClose;
    };
    // The first item only opens a batch and never closes it, so a limit of 1 closes at the second
    // item, just as a limit of 2 does. From there on the limit and the item count agree.
    for (auto c : { Case { 1, 2 }, Case { 2, 2 }, Case { 3, 3 } }) {
        SCOPED_TRACE(c.limit);
        store()->clear(Table::Origin);
        auto calls = std::make_shared<std::vector<std::int64_t>>();
        auto handler = std::make_shared<JVAPMUnpackHandler>([calls](std::int64_t count, const Value& list) {
            calls->push_back(count);
            return Value::dict({ { "datas", list } });
        });
        std::string id = "api-" + std::to_string(c.limit);
        for (std::size_t i = 1; i <= c.itemsToClose; ++i) {
            // This looks before each send, so a batch that closed one item early is caught with
            // the number of the item that follows.
            EXPECT_EQ(store()->count(Table::Origin), 0u) << "closed before item " << i;
            JVAPM::sendEvent("api", "log", Value::dict({ { "i", int(i) } }), id, c.limit, handler);
            settle();
            if (i < c.itemsToClose) {
                // However many items have come in, the open batch is a single Request row.
                EXPECT_EQ(store()->count(Table::Request), 1u);
            }
        }
        // The handler runs once per batch and is given the number of items collected, not the
        // limit: for a limit of 1 it sees 2.
        EXPECT_EQ(*calls, (std::vector<std::int64_t> { std::int64_t(c.itemsToClose) }));
        auto rows = store()->all(Table::Origin);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].event, "api");
        // The batch identifier is only a part of the row's own: for limit 3 the row's identifier
        // starts with "eid-api-3-".
        EXPECT_TRUE(rows[0].eventID.starts_with("eid-" + id + "-")) << rows[0].eventID;
        ASSERT_EQ(rows[0].attributes["datas"].count(), c.itemsToClose);
        EXPECT_EQ(rows[0].attributes["datas"][std::size_t(0)], Value::dict({ { "i", 1 } }));
        // Closing a batch also removes its Request row, so the next item under that identifier
        // would open a new one.
        EXPECT_EQ(store()->count(Table::Request), 0u);
    }
}

TEST_F(JVAPMProcessingTest, BatchLimitsTravelInTheRecord)
{
    struct Seen {
        std::mutex m;
        std::vector<Value> attributes;
    };
    // Signals stay for the process: this one owns what it writes to and
    // listens only for its own tag.
    auto seen = std::make_shared<Seen>();
    JVAPM::didSendSignal([seen](const Value& record) {
        // The signal may arrive on another thread than the test's, so both sides take the lock.
        std::lock_guard lock(seen->m);
        if (record["eventTag"].stringValue() == "limits-under-test")
            seen->attributes.push_back(record["attributes"]);
    });
    // A limit of 0 means the default of 30, while a negative limit means no batching, so that
    // record has no dataParams at all.
    JVAPM::sendEvent("x", "limits-under-test", Value::dict(), "a", 0, nullptr);
    JVAPM::sendEvent("x", "limits-under-test", Value::dict(), "b", -1, nullptr);
    settle();
    std::lock_guard lock(seen->m);
    ASSERT_EQ(seen->attributes.size(), 2u);
    EXPECT_EQ(seen->attributes[0]["dataParams"]["limit"], Value(30));
    EXPECT_FALSE(seen->attributes[1].contains("dataParams"));
}

TEST_F(JVAPMProcessingTest, TheTwentiethRowStartsOneUploadOfTheWholeOutbox)
{
    *answer = [] { return std::optional<Outcome>(); }; // held
    // Nineteen rows stay in Origin with no upload. The twentieth reaches the threshold, which
    // moves all of them to the outbox together.
    for (int i = 0; i < 19; ++i)
        JarvoSmartAPMEvent::sendEvent("e" + std::to_string(i), Value::dict());
    settle();
    EXPECT_TRUE(uploads->empty());
    EXPECT_EQ(store()->count(Table::Origin), 19u);
    JarvoSmartAPMEvent::sendEvent("e19", Value::dict());
    settle();
    ASSERT_EQ(uploads->size(), 1u);
    EXPECT_EQ((*uploads)[0].models.size(), 20u);
    EXPECT_EQ((*uploads)[0].models.front().eventTag, "e0");
    EXPECT_EQ((*uploads)[0].models.back().eventTag, "e19");
    // While it is in flight, the next twenty only move.
    for (int i = 20; i < 40; ++i)
        JarvoSmartAPMEvent::sendEvent("e" + std::to_string(i), Value::dict());
    settle();
    EXPECT_EQ(uploads->size(), 1u);
    // The first twenty are still here because their upload has no answer yet, and the second
    // twenty have joined them: 20 + 20 = 40.
    EXPECT_EQ(store()->count(Table::Backup), 40u);
    // Its success deletes exactly what it sent.
    (*uploads)[0].completion(Value(true), std::nullopt);
    EXPECT_EQ(store()->count(Table::Backup), 20u);
    EXPECT_EQ(store()->all(Table::Backup).front().eventTag, "e20");
    EXPECT_FALSE(JVAPMRemoteService::isUploading());
}

TEST_F(JVAPMProcessingTest, ARefusedUploadKeepsTheRowsForTheNextTrigger)
{
    *answer = [] { return std::optional<Outcome>(Outcome { false }); };
    for (int i = 0; i < 20; ++i)
        JarvoSmartAPMEvent::sendEvent("r" + std::to_string(i), Value::dict());
    settle();
    ASSERT_EQ(uploads->size(), 1u);
    // A refused upload must not cost any rows: they stay in the outbox until an upload succeeds.
    EXPECT_EQ(store()->count(Table::Backup), 20u);
    *answer = [] { return std::optional<Outcome>(Outcome { true }); };
    // Resigning active triggers an upload whatever the row count, so the kept rows go out again
    // without a new event.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    settle();
    ASSERT_EQ(uploads->size(), 2u);
    EXPECT_EQ((*uploads)[1].models.size(), 20u);
    EXPECT_EQ(store()->count(Table::Backup), 0u);
    // Nothing left: resigning again sends nothing.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    settle();
    EXPECT_EQ(uploads->size(), 2u);
}

TEST_F(JVAPMProcessingTest, AnUploadThatNeverAnswersStopsBlockingAfterItsTimeOut)
{
    *answer = [] { return std::optional<Outcome>(); };
    JarvoSmartAPMEvent::sendEvent("a", Value::dict());
    // One row is far below the threshold of twenty, so it is this notification that starts the
    // upload.
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    settle();
    ASSERT_EQ(uploads->size(), 1u);
    std::optional<NSError> busy;
    int calls = 0;
    // A direct send while another is in flight is turned away at once: the completion has run,
    // with the busy error, by the time the call returns.
    JVAPMRemoteService::sendWithModels(store()->all(Table::Backup), [&](const Value&, const std::optional<NSError>& e) {
        ++calls;
        busy = e;
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->code(), JVAPMRemoteService::kErrorBusy);
    // One second past the time limit the first upload no longer blocks, so the next trigger sends
    // the same row again.
    clock->advance(JVAPMRemoteService::kUploadTimeout + 1);
    NSNotificationCenter::defaultCenter().post(UIApplicationWillResignActiveNotification);
    settle();
    ASSERT_EQ(uploads->size(), 2u);
    // The late answer of the first still deletes what it sent and leaves
    // the second counted as in flight.
    (*uploads)[0].completion(Value(true), std::nullopt);
    EXPECT_TRUE(JVAPMRemoteService::isUploading());
    EXPECT_EQ(store()->count(Table::Backup), 0u) << testing::PrintToString(stored(Table::Backup));
}

TEST_F(JVAPMProcessingTest, WithoutAnUploadTheCompletionGetsNotImplemented)
{
    // With the upload hook cleared there is nobody to hand the records to. The completion still
    // has to run, and the in-flight state must not stay set, or later sends would be refused as
    // busy.
    JVAPM::hook().setUpload({});
    std::optional<NSError> error;
    JVAPMModel m;
    m.eventID = "x";
    JVAPMRemoteService::sendWithModels({ m }, [&](const Value&, const std::optional<NSError>& e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), "JVAPMRemoteService");
    EXPECT_EQ(error->code(), 404);
    EXPECT_FALSE(JVAPMRemoteService::isUploading());
}

} // namespace
