// The EZ sequence the kit sends against the simulated device's decoder,
// which was written from the protocol notes alone: what the air drops and
// what the radio adds must not keep the device from the right answer, and
// nothing wrong may come out of it.

#include <gtest/gtest.h>

#include <random>

#include "sdk/activator/JVEZSequence.h"
#include "tools/devicesim/DeviceSimEZDecoder.h"

namespace {

// Rounds until the decoder heard everything, at most `limit`.
struct EzPlay {
    double loss { 0 };
    bool broadcast { true };
    bool multicast { false };
    long offset { 0 };
    unsigned seed { 7 };
};

std::pair<int, std::optional<DeviceSimEZHeard>> ezPlayRounds(const JVEZSequence& sequence, const EzPlay& play, int limit)
{
    DeviceSimEZDecoder decoder;
    std::mt19937 random(play.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (int round = 1; round <= limit; ++round) {
        if (play.broadcast)
            for (auto length : sequence.broadcastLengths)
                if (chance(random) >= play.loss)
                    decoder.observeLength(static_cast<std::size_t>(length + play.offset));
        if (play.multicast)
            for (const auto& address : sequence.multicastAddresses)
                if (chance(random) >= play.loss)
                    decoder.observeAddress(address);
        if (auto heard = decoder.result())
            return { round, heard };
    }
    return { limit, std::nullopt };
}

const std::string kEzSsid = "Home Net \xC3\xA9";
const std::string kEzPassword = "correct horse battery";
const std::string kEzRegister = "AYabcd1234wxyz";

} // namespace

TEST(JVEZSequence, EveryLossAndRoadEndsWithTheSameWords)
{
    auto sequence = JVEZSequence::make(kEzSsid, kEzPassword, kEzRegister);
    ASSERT_TRUE(sequence);
    struct Case {
        const char* name;
        EzPlay play;
        int limit;
    } cases[] = {
        { "broadcast, no loss, first round", { 0, true, false }, 1 },
        { "broadcast, 10% lost", { 0.10, true, false }, 40 },
        { "broadcast, 30% lost", { 0.30, true, false }, 400 },
        { "multicast alone, 30% lost", { 0.30, false, true }, 60 },
        { "both, 30% lost", { 0.30, true, true }, 60 },
        { "broadcast through a radio adding 54 bytes", { 0.10, true, false, 54 }, 40 },
    };
    for (const auto& c : cases) {
        for (unsigned seed : { 1u, 2u, 3u }) {
            EzPlay play = c.play;
            play.seed = seed;
            auto [rounds, heard] = ezPlayRounds(*sequence, play, c.limit);
            ASSERT_TRUE(heard) << c.name << " seed " << seed;
            EXPECT_EQ(heard->ssid, kEzSsid) << c.name;
            EXPECT_EQ(heard->password, kEzPassword) << c.name;
            EXPECT_EQ(heard->registerString, kEzRegister) << c.name;
            if (c.play.loss == 0) {
                EXPECT_EQ(rounds, 1) << c.name;
            }
        }
    }
}

TEST(JVEZSequence, MaximalInputsStayInsideWhatTheAirCarries)
{
    std::string ssid(32, 'S');
    std::string password(64, '\xFF');
    std::string rs(32, 'r');
    auto sequence = JVEZSequence::make(ssid, password, rs);
    ASSERT_TRUE(sequence);
    for (auto length : sequence->broadcastLengths) {
        EXPECT_GE(length, 64);
        EXPECT_LE(length, 515);
    }
    for (const auto& address : sequence->multicastAddresses) {
        EXPECT_EQ(address[0], 226);
        // A receiver sees only the low 23 bits of a group address.
        EXPECT_LT(address[1], 128);
    }
    auto [rounds, heard] = ezPlayRounds(*sequence, { 0, true, false }, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->password, password);
    EXPECT_EQ(heard->ssid, ssid);
}

TEST(JVEZSequence, RefusesWhatItCannotCarry)
{
    struct Case {
        std::string ssid, password, rs;
    } cases[] = {
        { "", "pw", kEzRegister },
        { std::string(33, 'a'), "pw", kEzRegister },
        { "Home", std::string(65, 'p'), kEzRegister },
        { "Home", "pw", "" },
        { "Home", "pw", std::string(33, 'r') },
    };
    for (const auto& c : cases) {
        auto sequence = JVEZSequence::make(c.ssid, c.password, c.rs);
        ASSERT_FALSE(sequence) << c.ssid.size() << "/" << c.password.size() << "/" << c.rs.size();
        EXPECT_EQ(sequence.error().code(), 1533);
    }
    // An open network has no password; that is fine.
    EXPECT_TRUE(JVEZSequence::make("Cafe", "", kEzRegister));
}

TEST(JVEZSequence, StrayDatagramsNeverMakeAWrongAnswer)
{
    auto sequence = JVEZSequence::make(kEzSsid, kEzPassword, kEzRegister);
    ASSERT_TRUE(sequence);
    DeviceSimEZDecoder decoder;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyLength(1, 1400);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (int round = 0; round < 400 && !decoder.result(); ++round) {
        for (auto length : sequence->broadcastLengths) {
            // Other traffic on the network, now and then.
            if (chance(random) < 0.05)
                decoder.observeLength(static_cast<std::size_t>(anyLength(random)));
            decoder.observeLength(length);
        }
    }
    ASSERT_TRUE(decoder.result());
    EXPECT_EQ(decoder.result()->password, kEzPassword);
    EXPECT_EQ(decoder.result()->registerString, kEzRegister);
}

TEST(JVEZSequence, DecoderWaitsForTheGuideBeforeItReadsLengths)
{
    auto sequence = JVEZSequence::make("Home", "pw", kEzRegister);
    ASSERT_TRUE(sequence);
    DeviceSimEZDecoder decoder;
    // Everything but the guide: no offset known, nothing read.
    for (std::size_t i = JVEZSequence::kGuide.size(); i < sequence->broadcastLengths.size(); ++i)
        decoder.observeLength(sequence->broadcastLengths[i]);
    EXPECT_FALSE(decoder.lengthOffset());
    EXPECT_FALSE(decoder.result());
    for (auto length : sequence->broadcastLengths)
        decoder.observeLength(length + 20);
    ASSERT_EQ(decoder.lengthOffset(), 20);
    ASSERT_TRUE(decoder.result());
    EXPECT_EQ(decoder.result()->ssid, "Home");
}
