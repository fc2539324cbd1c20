// The secure notify reassembler: frames joined from their subpackages in
// arrival order, repeats taken once, and a bad subpackage dropping only the
// frame in progress.

#include <gtest/gtest.h>

#include <future>

#include "sdk/ble/codec/JVBLETransmitter.h"
#include "sdk/ble/transport/JVBLESecurityNotifyService.h"

namespace {

// Keeps the joined frames in the order they are delivered, so that a test can compare the whole
// sequence and notice a missing or extra frame.
class NotifyJoinLog : public JVBLESecurityNotifyServiceDelegate {
public:
    void didNotifyData(const Bytes& frame) override { frames.push_back(frame); }
    std::vector<Bytes> frames;
};

std::vector<Bytes> joinSubpackages(const Bytes& frame)
{
    std::vector<Bytes> out;
    JVBLESubpackageEncoder encoder(frame, 5, 1);
    while (auto sub = encoder.next())
        out.push_back(*sub);
    return out;
}

Bytes joinFrame(std::size_t size, std::uint8_t seed)
{
    // Different seeds give the frames different contents, so bytes joined from two of them cannot
    // pass for either one.
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = std::uint8_t(seed + i);
    return b;
}

} // namespace

TEST(BLESecureNotifyJoinTest, FramesJoinInOrderAndBadSubpackagesDropOnlyTheFrameInProgress)
{
    Bytes small = joinFrame(10, 1), big = joinFrame(50, 7), other = joinFrame(45, 90);
    auto s = joinSubpackages(small), b = joinSubpackages(big), o = joinSubpackages(other);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(b.size(), 3u);
    Bytes tooLong(21, 0);
    struct Case {
        const char* what;
        std::vector<Bytes> values;
        std::vector<Bytes> frames;
    };
    // A subpackage is accepted if it continues the frame, ignored if it repeats the last one, and
    // otherwise ends the frame in progress. After the 21-byte value, b[1] and b[2] have no
    // beginning to join, so nothing is delivered; only a first subpackage starts a new frame.
    const Case cases[] = {
        { "one subpackage", { s[0] }, { small } },
        { "a repeat is taken once", { b[0], b[1], b[1], b[2] }, { big } },
        { "out of order drops the frame; a new one builds", { b[0], b[2], o[0], o[1], o[2] }, { other } },
        { "an unfinished frame gives way to a new one", { b[0], b[1], s[0] }, { small } },
        { "21 bytes drop the frame in progress", { b[0], tooLong, b[1], b[2] }, {} },
        { "frames one after another", { s[0], b[0], b[1], b[2] }, { small, big } },
    };
    for (const auto& c : cases) {
        // A fresh joiner for each case keeps an unfinished frame from leaking into the next.
        auto joiner = std::make_shared<JVBLESecurityNotifyService>();
        auto log = std::make_shared<NotifyJoinLog>();
        joiner->setDelegate(log);
        for (const auto& v : c.values)
            joiner->addNotifyData(v);
        // The promise is fulfilled inside the block given to sync. Waiting for it before reading
        // the log makes sure the values added above have been worked through.
        std::promise<void> drained;
        joiner->sync([&] { drained.set_value(); });
        drained.get_future().wait();
        EXPECT_EQ(log->frames, c.frames) << c.what;
    }
    // Two joiners alive at the same time must not share a queue name.
    EXPECT_NE(JVBLESecurityNotifyService().queueName(), JVBLESecurityNotifyService().queueName());
}
