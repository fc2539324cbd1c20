#include <gtest/gtest.h>

#include "sdk/base/core/JVCoreLanModel.h"
#include "sdk/base/lan/JVLanFrameSplitter.h"

namespace {

Bytes deviceFrame(std::uint32_t index, const char* json)
{
    JVCoreLanModel::Header header { index, 9, 0, 33, true };
    return JVCoreLanModel::buildLegacyFrame(header, "gw", bytesFromString(json), "", false);
}

Bytes keyedFrame(std::uint32_t index)
{
    JVCoreLanModel::Header header { index, 8, 0, 34, true };
    return JVCoreLanModel::buildKeyedFrame(header, Bytes(48, 0xAB), bytesFromString("0123456789abcdef"));
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

TEST(JVLanFrameSplitterTest, HandsOnOnlyWholeFramesHoweverTheBytesArrive)
{
    Bytes stream = join({ deviceFrame(1, "{}"), keyedFrame(2), deviceFrame(3, "{\"a\":1}") });
    for (std::size_t chunk : { std::size_t(1), std::size_t(5), std::size_t(23), std::size_t(24), stream.size() }) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        JVLanFrameSplitter splitter;
        Bytes out;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            Bytes piece(stream.begin() + std::ptrdiff_t(at),
                stream.begin() + std::ptrdiff_t(std::min(stream.size(), at + chunk)));
            Bytes whole = splitter.append(piece);
            // Whatever comes out parses without a fault.
            if (!whole.empty()) {
                auto records = JVCoreLanModel::parseFrames(whole, true, "gw", "", bytesFromString("0123456789abcdef"));
                for (const auto& record : records)
                    EXPECT_NE(record.code, -1) << record.error;
            }
            out.insert(out.end(), whole.begin(), whole.end());
        }
        EXPECT_EQ(out, stream);
        EXPECT_EQ(splitter.buffered(), 0u);
    }
}

TEST(JVLanFrameSplitterTest, KeepsAnUnfinishedTail)
{
    Bytes first = deviceFrame(1, "{}");
    Bytes second = deviceFrame(2, "{}");
    JVLanFrameSplitter splitter;
    Bytes out = splitter.append(join({ first, Bytes(second.begin(), second.begin() + 30) }));
    EXPECT_EQ(out, first);
    EXPECT_EQ(splitter.buffered(), 30u);
    out = splitter.append(Bytes(second.begin() + 30, second.end()));
    EXPECT_EQ(out, second);
}

TEST(JVLanFrameSplitterTest, AStreamThatCannotBeAFrameIsHandedOnAndForgotten)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes oversized = deviceFrame(1, "{}");
    oversized[20] = 0x7F; // a length far over the limit
    const Case cases[] = {
        { "wrong prefix", bytesFromString("GET / HTTP/1.1\r\n") },
        { "oversized", oversized },
        { "garbage after a frame", join({ deviceFrame(1, "{}"), bytesFromString("xyz") }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JVLanFrameSplitter splitter;
        Bytes out = splitter.append(c.bytes);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(splitter.buffered(), 0u);
        auto records = JVCoreLanModel::parseFrames(out, true, "gw", "", {});
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().code, -1) << "the codec names the fault";
        // The next frame starts clean.
        Bytes next = deviceFrame(9, "{}");
        EXPECT_EQ(splitter.append(next), next);
    }
}
