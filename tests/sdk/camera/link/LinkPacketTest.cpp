// Packets, TCP framing, the replay window and sealing of the camera link.

#include <gtest/gtest.h>

#include "sdk/camera/framework/JVLinkCandidate.h"
#include "sdk/camera/framework/link/JVLinkCipher.h"
#include "sdk/camera/framework/link/JVLinkMessages.h"

TEST(LinkPacketTest, ParsesItsOwnAndRefusesBadHeaders)
{
    JVLinkPacket packet { JVLinkPacket::Type::KeepAlive, 0xdeadbeef, 7, Bytes { 1, 2, 3 } };
    auto back = JVLinkPacket::parse(packet.encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->type, JVLinkPacket::Type::KeepAlive);
    EXPECT_EQ(back->session, 0xdeadbeefu);
    EXPECT_EQ(back->sequence, 7u);
    EXPECT_EQ(back->body, (Bytes { 1, 2, 3 }));

    struct Case {
        const char* name;
        Bytes wire;
        const char* message;
    };
    Bytes good = packet.encode();
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    const Case cases[] = {
        { "short", Bytes(11, 0), "shorter than its header" },
        { "long", Bytes(1401, 0), "longer than any packet" },
        { "magic", with(0, 'X'), "does not start with" },
        { "version", with(2, 2), "version 2 is not 1" },
        { "type", with(3, 0x99), "type 153 is unknown" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = JVLinkPacket::parse(c.wire);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error().domain(), JVLinkCode::kDomain);
        EXPECT_NE(parsed.error().message().find(c.message), std::string::npos) << parsed.error().message();
    }
}

TEST(LinkPacketTest, TheStreamFramerCutsPacketsWhereverTheBytesBreak)
{
    Bytes stream;
    std::vector<Bytes> packets;
    for (std::uint32_t i = 0; i < 3; ++i) {
        packets.push_back(JVLinkPacket { JVLinkPacket::Type::Video, 1, i, Bytes(i * 100, std::uint8_t(i)) }.encode());
        Bytes framed = JVLinkStreamFramer::frame(packets.back());
        stream.insert(stream.end(), framed.begin(), framed.end());
    }
    for (std::size_t chunk : { std::size_t(1), std::size_t(7), stream.size() }) {
        SCOPED_TRACE(chunk);
        JVLinkStreamFramer framer;
        std::vector<Bytes> out;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            ASSERT_TRUE(framer.append(std::span(stream).subspan(at, std::min(chunk, stream.size() - at))));
            Bytes p;
            while (framer.next(p))
                out.push_back(p);
        }
        EXPECT_EQ(out, packets);
    }
    JVLinkStreamFramer broken;
    EXPECT_FALSE(broken.append(Bytes { 0x10, 0x00 })) << "4,096 bytes is longer than any packet";
    JVLinkStreamFramer tiny;
    EXPECT_FALSE(tiny.append(Bytes { 0x00, 0x03, 1, 2, 3 }));
}

TEST(LinkPacketTest, TheReplayWindowTakesEachSequenceOnceWithinSixtyFour)
{
    JVLinkReplayWindow window;
    struct Step {
        std::uint32_t sequence;
        bool fresh;
    };
    const Step steps[] = { { 0, false }, { 1, true }, { 1, false }, { 5, true }, { 3, true }, { 3, false },
        { 100, true }, { 37, true }, { 36, false }, { 99, true }, { 100, false }, { 200, true }, { 136, false } };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.sequence);
        EXPECT_EQ(window.isFresh(s.sequence), s.fresh);
        if (s.fresh)
            window.accept(s.sequence);
    }
}

TEST(LinkPacketTest, SealedPacketsOpenOnceAndOnlyWithTheirHeader)
{
    Bytes key(32, 9), transcript(32, 4);
    JVLinkCipher out(key, transcript, JVLinkCipher::kCameraToClient);
    JVLinkCipher in(key, transcript, JVLinkCipher::kCameraToClient);
    JVLinkCipher otherDirection(key, transcript, JVLinkCipher::kClientToCamera);
    Bytes wire = out.seal(JVLinkPacket { JVLinkPacket::Type::Audio, 42, 0, Bytes(1200, 0x5a) });
    auto packet = *JVLinkPacket::parse(wire);
    EXPECT_EQ(packet.sequence, 1u);
    // Every seal takes a fresh IV, here and in another cipher of the same keys.
    JVLinkCipher twin(key, transcript, JVLinkCipher::kCameraToClient);
    Bytes again = out.seal(JVLinkPacket { JVLinkPacket::Type::Audio, 42, 0, Bytes(1200, 0x5a) });
    Bytes twins = twin.seal(JVLinkPacket { JVLinkPacket::Type::Audio, 42, 0, Bytes(1200, 0x5a) });
    EXPECT_NE(Bytes(wire.begin() + 12, wire.begin() + 28), Bytes(again.begin() + 12, again.begin() + 28));
    EXPECT_NE(Bytes(wire.begin() + 12, wire.begin() + 28), Bytes(twins.begin() + 12, twins.begin() + 28));
    EXPECT_FALSE(otherDirection.open(packet).has_value());
    JVLinkPacket moved = packet;
    moved.session = 43;
    EXPECT_FALSE(in.open(moved).has_value()) << "the header is the additional data";
    JVLinkPacket flipped = packet;
    flipped.body[20] ^= 1;
    EXPECT_FALSE(in.open(flipped).has_value());
    auto opened = in.open(packet);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->body, Bytes(1200, 0x5a));
    EXPECT_FALSE(in.open(packet).has_value()) << "a replayed packet";
    JVLinkPacket cut = packet;
    cut.body.resize(63);
    EXPECT_FALSE(in.open(cut).has_value());
}

TEST(LinkPacketTest, ControlAndMediaBodiesRoundTripAndRefuseJunk)
{
    JVLinkControl control { 77, JVLinkControl::Kind::Answer, Value::dict({ { "code", -7 } }) };
    auto back = JVLinkControl::parse(control.encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, 77);
    EXPECT_EQ(back->kind, JVLinkControl::Kind::Answer);
    EXPECT_EQ(back->message["code"].intValue(), -7);
    EXPECT_FALSE(JVLinkControl::parse(Bytes { 0, 1 }).has_value());
    auto working = JVLinkControl::parse(Bytes { 0, 1, 3, '{', '}' });
    ASSERT_TRUE(working.has_value());
    EXPECT_EQ(working->kind, JVLinkControl::Kind::Working);
    EXPECT_FALSE(JVLinkControl::parse(Bytes { 0, 1, 4, '{', '}' }).has_value()) << "an unknown kind";
    EXPECT_FALSE(JVLinkControl::parse(bytesFromString(std::string("\x00\x01\x00[1]", 6))).has_value());

    JVLinkVideoFragment f { 9, 1'700'000'000'123, JVLinkVideoFragment::KeyFrame, 1, 3, Bytes { 7, 7 } };
    auto fb = JVLinkVideoFragment::parse(f.encode());
    ASSERT_TRUE(fb.has_value());
    EXPECT_EQ(fb->timeMs, 1'700'000'000'123u);
    EXPECT_EQ(fb->index, 1);
    JVLinkVideoFragment wrong = f;
    wrong.index = 3;
    EXPECT_FALSE(JVLinkVideoFragment::parse(wrong.encode()).has_value());
    EXPECT_FALSE(JVLinkAudioPacket::parse(Bytes(8, 0)).has_value());
}

TEST(LinkPacketTest, CandidatesAndServerStrings)
{
    struct Case {
        const char* text;
        bool ok;
    };
    for (const auto& c : { Case { "udp:127.0.0.1:4000", true }, Case { "tcp:cam.local:1", true },
             Case { "udp:127.0.0.1:0", false }, Case { "udp:127.0.0.1:70000", false }, Case { "stun:h:1", false },
             Case { "udp::5", false }, Case { "tcp:h:5x", false } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JVLinkCandidate::parse(c.text).has_value(), c.ok);
    }
    auto list = JVLinkCandidate::fromToken(R"([{"urls":"stun:1.2.3.4:3478"},{"urls":["udp:10.0.0.2:5000","tcp:10.0.0.2:5001"]},"udp:10.0.0.3:1"])");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].text(), "tcp:10.0.0.2:5001");
    EXPECT_TRUE(JVLinkCandidate::fromToken("not json").empty());

    auto server = JVLinkServer::parse("127.0.0.1,40100:key:with:colons");
    EXPECT_FALSE(server.has_value()) << "the key is what follows the last colon, the port must then be a number";
    auto plain = JVLinkServer::parse("127.0.0.1,40100:k3y");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->port, 40100);
    EXPECT_EQ(plain->key, "k3y");
    EXPECT_FALSE(JVLinkServer::parse(":k").has_value());
    EXPECT_FALSE(JVLinkServer::parse("host:k").has_value());
}
