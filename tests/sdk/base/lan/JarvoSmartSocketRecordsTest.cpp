// The LAN records: frames built from write records, what analytics may
// see of them, and the batches the socket log service posts.

#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JarvoSocketLogService.h"

namespace {

// The time is left unset. The batch test later finds the manual clock's time in a posted record
// built this way, so a caller only sets one to pin an exact value.
JarvoAPMSocketModel apmRecord(std::uint32_t type, std::string devId)
{
    JarvoAPMSocketModel model;
    model.setType(type);
    model.setDevId(std::move(devId));
    return model;
}

struct BatchRecorder {
    // The same notification can carry other events, so the observer keeps only those named as
    // batches and stores the records array found under attributes and data. It captures this, so
    // the recorder has to stay at its address while notifications can still arrive.
    BatchRecorder()
    {
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification,
            [this](const NSNotification& note) {
                if (note.userInfo["event"].stringValue() == JarvoSocketLogService::kBatchEvent)
                    batches.push_back(note.userInfo["attributes"]["data"]);
            });
    }
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<Value> batches;
};

} // namespace

// One model is framed three ways by changing only version and keys, and each frame is read back
// from the receiving side.
TEST(JarvoSmartSocketWriteModelTest, FramesFollowTheVersion)
{
    JarvoSmartSocketWriteModel old;
    old.setGwId("gw1");
    old.setType(9);
    old.setIndex(77);
    old.setBody(Value::dict({ { "t", 5 } }));
    old.setLpv("3.3");
    old.setLocalKey("0123456789abcdef");
    old.setEncrypt(true);
    // The gateway's view: frames the app sent.
    auto records = JVCoreLanModel::parseFrames(old.buildRequestData(), false, "gw1", "0123456789abcdef", {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].index, 77);
    EXPECT_EQ(records[0].type, 9);
    EXPECT_EQ(records[0].body, Value::dict({ { "t", 5 } }));
    // A wrong key of the right length, 16 characters, still yields one record, marked with code
    // -1, which is why indexing the result with [0] works here.
    EXPECT_TRUE(JVCoreLanModel::parseFrames(old.buildRequestData(), false, "gw1", "wrongkey00000000", {})[0].code
        == -1)
        << "sealed under the local key";

    // The copy still holds the body and the local key from the 3.3 model. Reading it back with the
    // session key alone shows that the session key sealed the frame and that the raw data was
    // sent.
    JarvoSmartSocketWriteModel keyed = old;
    keyed.setLpv("3.4");
    keyed.setData(Bytes { 1, 2, 3 });
    Bytes sessionKey(16, 0x42);
    keyed.setLocalKeyData(sessionKey);
    records = JVCoreLanModel::parseFrames(keyed.buildRequestData(), false, "gw1", "", sessionKey);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data, (Bytes { 1, 2, 3 }));

    // 3.4 without a local key falls back to the older framing.
    JarvoSmartSocketWriteModel keyless = keyed;
    // The data and the session key are still set on this copy, yet the body comes back with no key
    // given to the parser. The fallback therefore ignores both of them.
    keyless.setLocalKey("");
    records = JVCoreLanModel::parseFrames(keyless.buildRequestData(), false, "gw1", "", {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].body, Value::dict({ { "t", 5 } }));
}

TEST(JarvoSmartSocketWriteModelTest, NeitherAnalyticsNorCopiesCarryKeysOrBlocks)
{
    JarvoSmartSocketWriteModel model;
    model.setGwId("gw1");
    model.setType(7);
    model.setBody(Value::dict({ { "dps", Value::dict({ { "1", true } }) } }));
    model.setLocalKey("secretlocalkey00");
    model.setData(Bytes { 9 });
    model.setLocalKeyData(Bytes(16, 1));
    model.setSuccessBlock([](const Value&) {});
    Value attributes = model.attributes();
    // The whole JSON text is searched, not one field, so the key would be caught under whatever
    // name it was exported.
    EXPECT_FALSE(attributes.toJSON().find("secretlocalkey00") != std::string::npos);
    EXPECT_EQ(attributes["gwId"].stringValue(), "gw1");
    EXPECT_EQ(attributes["type"].intValue(), 7);
    auto copy = model.copy();
    // A copy is not a full clone: the local key stays, while the raw data, the session key and the
    // success block are left behind.
    EXPECT_EQ(copy->localKey(), "secretlocalkey00");
    EXPECT_TRUE(copy->data().empty());
    EXPECT_TRUE(copy->localKeyData().empty());
    EXPECT_FALSE(copy->successBlock());
}

TEST(JarvoAPMSocketModelTest, RepliesWinOverTheRequestInMsg)
{
    auto request = std::make_shared<JarvoSmartSocketWriteModel>();
    request->setGwId("gw1");
    request->setType(9);
    request->setLocalKey("secretlocalkey00");
    JarvoSmartSocketReadModel reply;
    reply.setType(9);
    reply.setIndex(3);
    reply.setError("bad");
    reply.setData(Bytes { 1, 2 });

    // With a request and a reply both set, msg is an array of the replies. Index 3 belongs to the
    // reply alone, as the request never sets one.
    JarvoAPMSocketModel both = apmRecord(4, "gw1");
    both.setWriteModel(request);
    both.setReadModels({ reply });
    // A quarter of a second is exact in binary, so the export in milliseconds is exactly
    // 1700000000250, with no rounding to allow for.
    both.setTime(1'700'000'000.25);
    Value exported = both.attributes();
    ASSERT_TRUE(exported["msg"].isArray());
    EXPECT_EQ(exported["msg"][0]["index"].intValue(), 3);
    EXPECT_EQ(exported["time"].stringValue(), "1700000000250");

    // Without replies msg becomes a single dictionary describing the request, so readers of the
    // export must expect either shape. The key must stay out of this path too.
    JarvoAPMSocketModel requestOnly = apmRecord(3, "gw1");
    requestOnly.setWriteModel(request);
    exported = requestOnly.attributes();
    EXPECT_EQ(exported["msg"]["type"].intValue(), 9);
    EXPECT_EQ(exported.toJSON().find("secretlocalkey00"), std::string::npos);
}

TEST(JarvoSocketLogServiceTest, PostsInBatchesOfTwentyAndOnBackground)
{
    auto clock = ManualClock::install(1'700'000'000);
    // Whatever the shared service holds goes out before we listen.
    JarvoSocketLogService::sharedInstance()->sendApms();
    NSRunLoop::runUntilIdle();
    BatchRecorder recorder;
    auto service = JarvoSocketLogService::create();
    // Nineteen records are one short of a batch, so nothing may be posted yet.
    for (int i = 0; i < 19; ++i)
        service->putAPMSocketService(apmRecord(3, "gw1"));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder.batches.empty());
    // With 19 records held, either of these two would be the twentieth if it were kept, and a
    // batch would go out at once.
    service->putAPMSocketService(apmRecord(0, "gw1"));
    service->putAPMSocketService(apmRecord(3, ""));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder.batches.empty()) << "type 0 and anonymous records are not kept";
    service->putAPMSocketService(apmRecord(3, "gw1"));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder.batches.size(), 1u);
    EXPECT_EQ(recorder.batches[0].count(), 20u);
    EXPECT_EQ(recorder.batches[0][0]["time"].stringValue(), "1700000000000");
    EXPECT_EQ(service->bufferedCount(), 0u);

    // Three records are far below a batch, so only the background notification can send them.
    for (int i = 0; i < 3; ++i)
        service->putAPMSocketService(apmRecord(6, "gw2"));
    NSNotificationCenter::defaultCenter().post("UIApplicationDidEnterBackgroundNotification");
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder.batches.size(), 2u);
    EXPECT_EQ(recorder.batches[1].count(), 3u);
    // Seventeen more make 20 only if the three already posted were still in the buffer. The
    // silence that follows shows the buffer was emptied, and termination then sends exactly these
    // 17.
    for (int i = 0; i < 17; ++i)
        service->putAPMSocketService(apmRecord(6, "gw2"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder.batches.size(), 2u) << "posted records are not posted again";
    NSNotificationCenter::defaultCenter().post("UIApplicationWillTerminateNotification");
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(recorder.batches.size(), 3u);
    EXPECT_EQ(recorder.batches[2].count(), 17u);
}
