// Video fragments back into frames: in order, whole, and after any loss
// nothing until a key frame.

#include <gtest/gtest.h>

#include "sdk/camera/framework/link/JVLinkReassembler.h"

namespace {

std::vector<JVLinkVideoFragment> fragmentsOf(std::uint32_t frame, bool key, std::uint16_t count)
{
    std::vector<JVLinkVideoFragment> out;
    for (std::uint16_t i = 0; i < count; ++i)
        out.push_back({ frame, 1000u + frame * 100u, std::uint8_t(key ? JVLinkVideoFragment::KeyFrame : 0), i, count,
            Bytes { std::uint8_t(frame), std::uint8_t(i) } });
    return out;
}

} // namespace

TEST(LinkReassemblerTest, DeliversWholeFramesInOrderFromTheFirstKeyFrame)
{
    struct Case {
        const char* name;
        // frame number, key, fragment count, fragments to leave out (bit i)
        std::vector<std::tuple<std::uint32_t, bool, std::uint16_t, unsigned>> frames;
        std::vector<std::uint32_t> delivered;
    };
    const Case cases[] = {
        { "a clean stream", { { 1, true, 3, 0 }, { 2, false, 2, 0 }, { 3, false, 1, 0 } }, { 1, 2, 3 } },
        { "no key frame yet", { { 1, false, 2, 0 }, { 2, true, 2, 0 }, { 3, false, 1, 0 } }, { 2, 3 } },
        { "a lost fragment waits for the next key", { { 1, true, 2, 0 }, { 2, false, 3, 0b010 }, { 3, false, 1, 0 },
            { 4, true, 2, 0 }, { 5, false, 1, 0 } }, { 1, 4, 5 } },
        { "a lost frame number", { { 1, true, 1, 0 }, { 3, false, 1, 0 }, { 4, true, 1, 0 } }, { 1, 4 } },
        { "a lost key frame", { { 1, true, 1, 0 }, { 2, true, 2, 0b01 }, { 3, false, 1, 0 }, { 4, false, 1, 0 } }, { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JVLinkReassembler r;
        std::vector<std::uint32_t> got;
        for (const auto& [frame, key, count, missing] : c.frames)
            for (const auto& f : fragmentsOf(frame, key, count))
                if (!((missing >> f.index) & 1))
                    for (auto& done : r.add(f)) {
                        got.push_back(done.number);
                        EXPECT_EQ(done.data.size(), 2u * count);
                        EXPECT_EQ(done.timeMs, 1000u + done.number * 100u);
                    }
        EXPECT_EQ(got, c.delivered);
    }
}

TEST(LinkReassemblerTest, FragmentsArriveOutOfOrderOrTwice)
{
    JVLinkReassembler r;
    auto f = fragmentsOf(1, true, 3);
    EXPECT_TRUE(r.add(f[2]).empty());
    EXPECT_TRUE(r.add(f[0]).empty());
    EXPECT_TRUE(r.add(f[0]).empty());
    auto done = r.add(f[1]);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].data, (Bytes { 1, 0, 1, 1, 1, 2 }));
    EXPECT_TRUE(r.add(f[1]).empty()) << "a frame already handed out";
    // A fragment that disagrees with its frame's count drops the frame.
    auto g = fragmentsOf(2, false, 2);
    r.add(g[0]);
    auto odd = g[1];
    odd.count = 3;
    EXPECT_TRUE(r.add(odd).empty());
    EXPECT_TRUE(r.needsKeyFrame());
}
