/*
 * Checks the sweeper's LZ4 helpers against two independent implementations, Python's lz4.block in
 * both directions and the lz4 command. Two layouts are in play: a raw block, which does not say
 * how long its output is, so the decoder is given a capacity, and a sized block, which puts a
 * 4-byte length in front of a raw one. The last test pins the rule that bounds a requested
 * capacity by the input's size and by a fixed maximum.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/foundation/Hex.h"
#include "sdk/sweeper/JVSweeperLZ4.h"
#include "tests/sdk/sweeper/SweeperToolRun.h"

namespace {

Bytes lz4Sample(std::size_t size, std::uint32_t seed)
{
    // Map-like bytes: runs of a few cell values, so blocks really compress.
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size) {
        std::uint8_t cell = std::uint8_t(random() % 4 | (random() % 3) << 4);
        // Taking the minimum clips the last run, so the sample is exactly size bytes long. A cell
        // has 0 to 3 in its low four bits and 0 to 2 in its high ones, 0x21 for example.
        out.insert(out.end(), std::min<std::size_t>(size - out.size(), 1 + random() % 40), cell);
    }
    return out;
}

// The body must hold no single quote, which would end the -c argument early.
std::string lz4Python(const std::string& body) { return std::string(sweepertest::kPython) + " -c '" + body + "'"; }

TEST(JVSweeperLZ4, RawBlocksMatchPythonLz4BothWays)
{
    // 70000 exceeds 65535, the farthest back an LZ4 match can point.
    for (std::size_t size : { std::size_t(1), std::size_t(300), std::size_t(70000) }) {
        Bytes data = lz4Sample(size, std::uint32_t(size));
        // Theirs to ours.
        auto theirs = sweepertest::runTool(
            lz4Python("import sys, lz4.block; sys.stdout.buffer.write(lz4.block.compress(sys.stdin.buffer.read(), store_size=False))"),
            data);
        ASSERT_TRUE(theirs) << "python3-lz4 did not run";
        auto decoded = jv_decompressLZ4WithLength(*theirs, size);
        ASSERT_TRUE(decoded) << size;
        EXPECT_EQ(*decoded, data);
        // Ours to theirs.
        auto ours = jv_compressLZ4Block(data);
        ASSERT_TRUE(ours);
        auto back = sweepertest::runTool(lz4Python("import sys, lz4.block; sys.stdout.buffer.write(lz4.block.decompress("
                                                   "sys.stdin.buffer.read(), uncompressed_size="
            + std::to_string(size) + "))"),
            *ours);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, data);
    }
}

TEST(JVSweeperLZ4, TheBlockOfAnLz4CommandFrameDecodes)
{
    Bytes data = lz4Sample(5000, 3);
    auto frame = sweepertest::runTool("lz4 -c -q --no-frame-crc -BD", data);
    ASSERT_TRUE(frame) << "the lz4 command did not run";
    // Magic, FLG, BD, (content size), HC; then one block: 4-byte size, bytes; then the end mark.
    ASSERT_GE(frame->size(), 15u);
    ASSERT_EQ(hexEncode(Bytes(frame->begin(), frame->begin() + 4)), "04224d18");
    std::uint8_t flags = (*frame)[4];
    // Magic (4), FLG, BD and HC make 7 bytes; flag bit 0x08 announces 8 more for the content size.
    std::size_t at = 7 + ((flags & 0x08) ? 8 : 0);
    // Little-endian: 10 27 00 00 reads as 0x2710, or 10000. The top byte is cast first because
    // shifting it as an int could reach the sign bit.
    std::uint32_t blockSize = (*frame)[at] | (*frame)[at + 1] << 8 | (*frame)[at + 2] << 16
        | std::uint32_t((*frame)[at + 3]) << 24;
    ASSERT_EQ(blockSize & 0x80000000u, 0u) << "the block is compressed";
    Bytes block(frame->begin() + at + 4, frame->begin() + at + 4 + blockSize);
    auto decoded = jv_decompressLZ4WithLength(block, data.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, data);
    // A whole frame is no raw block.
    EXPECT_FALSE(jv_decompressLZ4WithLength(*frame, data.size()));
}

TEST(JVSweeperLZ4, SizedBlocksAndTheirEdges)
{
    auto empty = jv_compressLZ4(Bytes {});
    ASSERT_TRUE(empty);
    // Four bytes for the length 0, then the single zero token of an empty block.
    EXPECT_EQ(hexEncode(*empty), "0000000000");
    auto emptyBack = jv_decompressLZ4(*empty);
    ASSERT_TRUE(emptyBack);
    EXPECT_TRUE(emptyBack->empty());

    Bytes data = lz4Sample(4096, 9);
    EXPECT_FALSE(jv_compressLZ4WithLevel(data, 1)) << "level 0 is the only level";
    auto sized = jv_compressLZ4(data);
    ASSERT_TRUE(sized);
    EXPECT_LT(sized->size(), data.size());
    EXPECT_EQ(jv_decompressLZ4(*sized), data);

    Bytes block(sized->begin() + 4, sized->end());
    auto roomy = jv_decompressLZ4WithLength(block, data.size() + 1000);
    ASSERT_TRUE(roomy);
    EXPECT_EQ(roomy->size(), data.size()) << "a larger capacity gives only the real bytes";
    EXPECT_FALSE(jv_decompressLZ4WithLength(block, data.size() - 1)) << "too small fails, never truncates";
    EXPECT_FALSE(jv_decompressLZ4(Bytes { 1, 2, 3 }));
    EXPECT_FALSE(jv_decompressLZ4WithLength(Bytes {}, 10));
}

TEST(JVSweeperLZ4, CapacitiesAreCappedBeforeAnythingIsAllocated)
{
    struct Case {
        std::uint64_t requested, input, expected;
    };
    // The result is the smallest of the request, 255 times the input and the maximum: 10 input
    // bytes allow 10 * 255 = 2550, so 10000 is cut to that while 100 passes.
    const Case cases[] = {
        { 100, 10, 100 },
        { 10000, 10, 2550 },
        { std::uint64_t(1) << 40, std::uint64_t(1) << 30, kJVSweeperLZ4MaxOutput },
        { 0, 10, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_lz4Capacity(c.requested, c.input), c.expected) << c.requested << " from " << c.input;
    // A header claiming 2 GiB from a few bytes is refused outright.
    Bytes lying = { 0x00, 0x00, 0x00, 0x80, 0x1F, 0x00, 0x01, 0x00 };
    EXPECT_FALSE(jv_decompressLZ4(lying));
    // The two bytes 01 ab behind a literal token.
    Bytes twoBytes = { 0x20, 0x01, 0xAB };
    // Token 0x20 means two literals in its high half and no match after them, which is how a last
    // sequence may end.
    auto out = jv_decompressLZ4WithLength(twoBytes, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(hexEncode(*out), "01ab");
    EXPECT_FALSE(jv_decompressLZ4WithLength(twoBytes, 1));
}

} // namespace
