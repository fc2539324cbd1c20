// The pairing answers a node gives: its auth key and uuid in checksummed
// chunks, and the address it took; and the activation event log.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshSettings.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"
#include "sdk/mesh/blemesh/JVMeshLogEventService.h"

namespace {

// Builds one 20-byte notification: opcode at byte 7, index at 10, payload length at 11, payload
// from 12, checksum right after the payload. The checksum is the low byte of index + length +
// payload bytes: index 0 with seven bytes of 0x41 gives 0 + 7 + 455 = 462, stored as 0xCE. A
// non-zero checksumDelta spoils it on purpose.
Bytes chunk(std::uint8_t index, const Bytes& payload, int checksumDelta = 0)
{
    Bytes frame(20, 0);
    frame[7] = 0xDF;
    frame[10] = index;
    frame[11] = std::uint8_t(payload.size());
    unsigned sum = index + payload.size();
    for (std::size_t i = 0; i < payload.size() && 12 + i < 20; ++i) {
        frame[12 + i] = payload[i];
        sum += payload[i];
    }
    // Seven payload bytes put the checksum in byte 19, the last one; a longer payload leaves no
    // room for it and none is written.
    if (12 + payload.size() < 20)
        frame[12 + payload.size()] = std::uint8_t(sum + checksumDelta);
    return frame;
}

// The node's answer: total, key length, key, uuid length, uuid; cut in
// chunks of seven, the last one marked 0xFF.
std::vector<Bytes> answer(const std::string& key, const std::string& uuid)
{
    // The first byte holds the place of the total, which is known only once the uuid is in; it
    // counts itself and both length bytes.
    Bytes data { 0, std::uint8_t(key.size()) };
    data.insert(data.end(), key.begin(), key.end());
    data.push_back(std::uint8_t(uuid.size()));
    data.insert(data.end(), uuid.begin(), uuid.end());
    data[0] = std::uint8_t(data.size());
    std::vector<Bytes> out;
    // A 16-character key and a 9-character uuid make 1 + 1 + 16 + 1 + 9 = 28 bytes, so four chunks
    // marked 0, 1, 2 and 0xFF. An exact multiple of seven gets no empty chunk at its end.
    for (std::size_t at = 0, index = 0; at < data.size(); at += 7, ++index) {
        Bytes piece(data.begin() + at, data.begin() + std::min(at + 7, data.size()));
        out.push_back(chunk(at + 7 >= data.size() ? 0xFF : std::uint8_t(index), piece));
    }
    return out;
}

// Feeds hand-made frames straight to the parser, with no radio, and reads the outcome from the
// shared context, the node set as its peripheral and the notifications posted.
class BLEMeshPairingAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
        JVBLEMeshContext::sharedInstance()->reset();
        node = std::make_shared<JVBleMeshDeviceModel>();
        JVBLEMeshContext::sharedInstance()->setPeripheral(node);
        owner = std::make_shared<int>(0);
        for (const char* name : { kJVBLEMeshRequestAuthKey, kJVBLEMeshModifyAddress })
            NSNotificationCenter::defaultCenter().addObserver(owner, name, [this, name](const NSNotification& n) {
                posts.push_back({ name, JVNotificationPayload::valueOf(n).boolValue() });
            });
    }
    void TearDown() override { JVBLEMeshContext::sharedInstance()->reset(); }

    // Gathered bytes live in the shared context, so they are cleared first, or an unfinished
    // answer would run into the next. A true return means the frame was taken as a pairing answer,
    // not that its content was good: the refused chunks return true as well.
    void feed(const std::vector<Bytes>& frames)
    {
        JVBLEMeshContext::sharedInstance()->clearAuthKeyData();
        for (const auto& f : frames)
            EXPECT_TRUE(JVBLEMeshNotifyDataParseService::parseBuffer(f));
    }

    std::shared_ptr<JVBleMeshDeviceModel> node;
    std::shared_ptr<int> owner;
    // Name and outcome of each post in order of arrival; it is not cleared between feeds, so
    // counts within a test add up.
    std::vector<std::pair<std::string, bool>> posts;
};

} // namespace

TEST_F(BLEMeshPairingAnswer, AuthKeyAndUuidGatheredFromChunks)
{
    feed(answer("0123456789abcdef", "uuid-0001"));
    // The post is there as soon as feed returns, without a turn of the run loop.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], std::make_pair(std::string(kJVBLEMeshRequestAuthKey), true));
    auto context = JVBLEMeshContext::sharedInstance();
    EXPECT_EQ(context->authKey(), "0123456789abcdef");
    EXPECT_EQ(context->uuid(), "uuid-0001");
    EXPECT_EQ(node->uuid, "uuid-0001");

    // A 32-character key is kept as 16 characters of its digest.
    std::string longKey = "0123456789abcdef0123456789abcdef";
    feed(answer(longKey, "uuid-0002"));
    EXPECT_EQ(context->authKey(), jv_md5String(longKey).substr(8, 16));
}

TEST_F(BLEMeshPairingAnswer, BadChunksPostNothingAndUnusableAnswersPostNo)
{
    // Chunk 1 is rebuilt with its own index and payload but a checksum one too high, so only 21 of
    // the announced 28 bytes are gathered.
    auto frames = answer("0123456789abcdef", "uuid-0001");
    frames[1] = chunk(frames[1][10], Bytes(frames[1].begin() + 12, frames[1].begin() + 19), 1);
    feed(frames);
    EXPECT_TRUE(posts.empty()) << "a wrong checksum drops the chunk; the total no longer matches";

    Bytes tooLong = chunk(0, Bytes(7, 0x41));
    tooLong[11] = 8;
    feed({ tooLong });
    EXPECT_TRUE(posts.empty()) << "a chunk of more than 7 bytes is refused";

    // Fourteen chunks bring 98 bytes; the fifteenth would make 105 and cross the limit before the
    // closing 0xFF chunk comes.
    std::vector<Bytes> overflow;
    for (int i = 0; i < 15; ++i)
        overflow.push_back(chunk(std::uint8_t(i + 1), Bytes(7, 0x41)));
    overflow.push_back(chunk(0xFF, Bytes(7, 0x41)));
    feed(overflow);
    EXPECT_TRUE(posts.empty()) << "past 100 bytes nothing is written or posted";

    // These three arrive whole, with good checksums and totals, so each ends in a post saying no:
    // a uuid of zero bytes only, an empty key, and a key with a lone 0x80, which is not valid
    // UTF-8.
    feed(answer("0123456789abcdef", std::string(4, '\0')));
    feed(answer("", "uuid"));
    feed(answer("key\x80", "uuid"));
    ASSERT_EQ(posts.size(), 3u);
    for (const auto& p : posts)
        EXPECT_EQ(p, std::make_pair(std::string(kJVBLEMeshRequestAuthKey), false));
    EXPECT_TRUE(JVBLEMeshContext::sharedInstance()->authKey().empty());
}

TEST_F(BLEMeshPairingAnswer, AddressAnswerConfirmsOnlyTheAddressGiven)
{
    auto context = JVBLEMeshContext::sharedInstance();
    context->setNewAddress(7);
    Bytes frame(20, 0);
    frame[7] = 0xE1;
    // Byte 10 carries the address the node reports. With 7 asked for, 8 posts a no and 7 posts a
    // yes.
    frame[10] = 8;
    EXPECT_FALSE(JVBLEMeshNotifyDataParseService::parseBuffer(frame)) << "the channel passes it on too";
    frame[10] = 7;
    JVBLEMeshNotifyDataParseService::parseBuffer(frame);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_FALSE(posts[0].second);
    EXPECT_TRUE(posts[1].second);
    EXPECT_EQ(node->address, 7u);
    EXPECT_EQ(context->longTermKey(), JVBLEMeshSettings::longTermKey());
    auto key = JVBLEMeshSettings::longTermKey();
    EXPECT_EQ(key[0], 0xC0);
    EXPECT_EQ(key[9], 0xD9);

    // The same frame under another opcode is not a pairing answer: it is left to others and posts
    // nothing.
    frame[7] = 0xDB;
    EXPECT_FALSE(JVBLEMeshNotifyDataParseService::parseBuffer(frame));
    EXPECT_EQ(posts.size(), 2u);
}

TEST(BLEMeshEventLog, OneEventPerAttempt)
{
    auto clock = ManualClock::install(1'700'000'000.0);
    std::vector<Value> events;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification, [&](const NSNotification& n) {
        auto event = JVNotificationPayload::valueOf(n).isNil() ? n.userInfo : JVNotificationPayload::valueOf(n);
        // Other events of the SDK (an API call an earlier test left on its
        // way times itself) travel under the same name.
        if (event["event"] == Value(kMeshActivationEventId))
            events.push_back(event);
    });
    JVMeshLogEventService log;
    log.logEvent();
    EXPECT_FALSE(log.attributes().isDictionary()) << "nothing before an attempt starts";

    // Setting the free date starts an attempt and supplies beginTime; endTime is read from the
    // clock, here 12 seconds later.
    log.setFreeDate(1'700'000'000.0);
    clock->advance(12);
    log.setStep("mesh_login");
    log.setIsSuccess(false);
    EXPECT_EQ(log.attributes(), Value::dict({ { "beginTime", "1700000000" }, { "endTime", "1700000012" },
        { "type", "ble_config_bluemesh" }, { "result", "failure" }, { "step", "mesh_login" }, { "errorMsg", "" } }));
    log.logEvent();
    // The first call ended the attempt, so this one adds no event.
    log.logEvent();

    log.setFreeDate(1'700'000'012.0);
    log.setIsSuccess(true);
    log.setEventType("sig");
    EXPECT_EQ(log.attributes()["result"], Value("success"));
    EXPECT_FALSE(log.attributes().contains("step"));
    log.logEvent();

    // Success is not set again here: it carries over from the attempt before, which is what makes
    // the step below contradict it.
    log.setFreeDate(1'700'000'012.0);
    log.setStep("mesh_login");
    log.logEvent();
    EXPECT_FALSE(log.freeDate().has_value()) << "a success naming a failed step is refused, and ends the attempt";
    NSRunLoop::runUntilIdle();
    // One failure and one success; the call before any attempt, the repeated one and the
    // contradictory one add nothing.
    EXPECT_EQ(events.size(), 2u);
}
