/*
 * Feeds the replay guard small payloads and checks which ones it accepts. The guard remembers a
 * topic together with the end of the payload, refuses a pair it still remembers, and drops the
 * oldest pair when full.
 */
#include <gtest/gtest.h>

#include "sdk/base/mqtt/JVMQTTReplayGuard.h"

namespace {

// A payload whose last 32 bytes (the seal's MAC) are all `tag`.
Bytes payloadWithTag(std::uint8_t tag, std::uint8_t head = 0)
{
    // Eight bytes of head and 32 of tag make 40, so the head lies wholly outside the part
    // compared.
    Bytes payload(8, head);
    payload.insert(payload.end(), 32, tag);
    return payload;
}

} // namespace

TEST(JVMQTTReplayGuardTest, ASecondCopyOnTheSameTopicIsARepeat)
{
    JVMQTTReplayGuard guard;
    EXPECT_TRUE(guard.accept("smart/mb/in/a", payloadWithTag(1)));
    EXPECT_FALSE(guard.accept("smart/mb/in/a", payloadWithTag(1)));
    // The MAC names the envelope; bytes before it do not matter.
    EXPECT_FALSE(guard.accept("smart/mb/in/a", payloadWithTag(1, 0x55)));
    EXPECT_TRUE(guard.accept("smart/mb/in/b", payloadWithTag(1)));
    EXPECT_TRUE(guard.accept("smart/mb/in/a", payloadWithTag(2)));
    // The two refused copies added nothing: tag 1 on a, tag 1 on b and tag 2 on a are held.
    EXPECT_EQ(guard.count(), 3u);
}

TEST(JVMQTTReplayGuardTest, ForgetsTheOldestBeyondItsCapacity)
{
    // With room for two, accepting tag 3 pushes out tag 1 and leaves 2 and 3.
    JVMQTTReplayGuard guard(2);
    EXPECT_TRUE(guard.accept("t", payloadWithTag(1)));
    EXPECT_TRUE(guard.accept("t", payloadWithTag(2)));
    EXPECT_TRUE(guard.accept("t", payloadWithTag(3)));
    EXPECT_EQ(guard.count(), 2u);
    EXPECT_FALSE(guard.accept("t", payloadWithTag(3)));
    EXPECT_FALSE(guard.accept("t", payloadWithTag(2)));
    EXPECT_TRUE(guard.accept("t", payloadWithTag(1))) << "the oldest was forgotten";

    guard.reset();
    EXPECT_EQ(guard.count(), 0u);
    EXPECT_TRUE(guard.accept("t", payloadWithTag(2)));
}

TEST(JVMQTTReplayGuardTest, ShortPayloadsAreKeyedByWhatThereIs)
{
    JVMQTTReplayGuard guard;
    EXPECT_TRUE(guard.accept("t", Bytes()));
    EXPECT_FALSE(guard.accept("t", Bytes()));
    EXPECT_TRUE(guard.accept("t", Bytes { 1, 2, 3 }));
    EXPECT_FALSE(guard.accept("t", Bytes { 1, 2, 3 }));
}
