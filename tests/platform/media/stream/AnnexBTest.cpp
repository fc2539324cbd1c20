/*
 * Checks how an H.264 byte stream is cut into units at its start codes and how an IDR slice is
 * recognised in it. The streams are short and written out by hand, so the expected bytes can be
 * read beside the input.
 */
#include <gtest/gtest.h>

#include "platform/media/AnnexB.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(AnnexBTest, SplitsAtThreeAndFourByteStartCodes)
{
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> units;
    };
    const Case cases[] = {
        { "four-byte codes", { 0, 0, 0, 1, 0x67, 1, 2, 0, 0, 0, 1, 0x68, 3 }, { { 0x67, 1, 2 }, { 0x68, 3 } } },
        { "three-byte codes", { 0, 0, 1, 0x65, 9, 0, 0, 1, 0x41, 8 }, { { 0x65, 9 }, { 0x41, 8 } } },
        { "bytes before the first code", { 7, 7, 0, 0, 1, 0x09, 0xf0 }, { { 0x09, 0xf0 } } },
        { "trailing zeros belong to no unit", { 0, 0, 1, 0x06, 5, 0, 0, 0, 0, 0, 1, 0x65, 1 }, { { 0x06, 5 }, { 0x65, 1 } } },
        { "escaped zeros stay inside", { 0, 0, 1, 0x65, 0, 0, 3, 1, 4 }, { { 0x65, 0, 0, 3, 1, 4 } } },
        { "empty units are left out", { 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0x68, 2, 0, 0, 1 }, { { 0x68, 2 } } },
        { "no start code", { 0x65, 1, 2, 3 }, {} },
        { "nothing", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto units = annexb::split(c.stream);
        // Stops here on a wrong count, since the loop indexes c.units by the position in units.
        ASSERT_EQ(units.size(), c.units.size());
        for (size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(Bytes(units[i].bytes.begin(), units[i].bytes.end()), c.units[i]) << i;
    }
}

TEST(AnnexBTest, FindsIdrSlicesByType)
{
    // The type is the low five bits of the byte after a start code: 0x25 & 0x1f is 5, an IDR
    // slice, while 0x41 & 0x1f is 1. In the last stream 0x65 would also give 5, but no start code
    // comes before it.
    EXPECT_TRUE(annexb::containsIdr(Bytes { 0, 0, 0, 1, 0x67, 1, 0, 0, 1, 0x25, 2 })); // nal_ref_idc 1, type 5
    EXPECT_FALSE(annexb::containsIdr(Bytes { 0, 0, 0, 1, 0x67, 1, 0, 0, 1, 0x41, 2 }));
    EXPECT_FALSE(annexb::containsIdr(Bytes { 0x65, 0x65 }));
}

}
