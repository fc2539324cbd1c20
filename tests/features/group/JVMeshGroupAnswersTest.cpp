// The mesh group editors' numbers and texts as tables: a node's raw answer
// to a group change at its length edges, membership answers, the failure
// codes, default names from addresses, question addresses and local ids.
#include <gtest/gtest.h>

#include "features/group/mesh/JVMeshGroupAnswers.h"

namespace {

using namespace JVMeshGroupAnswers;

TEST(MeshGroupAnswers, AChangeAnswerIsJudgedOnlyForItsNodeAndOnlyWhenLongEnough)
{
    struct Case {
        const char* frame;
        std::uint32_t node;
        std::optional<Verdict> expected;
    };
    const Case cases[] = {
        { "0500d4ffffff01", 5, Verdict { Kind::Success } },                // marker ff, 01
        { "0500d4ffffffff", 5, Verdict { Kind::Success } },                // marker ff, ff
        { "0500d4ffffff0399", 5, Verdict { Kind::Failed, 3 } },            // the table is full; the tail is not read
        { "0500d4ffffff02", 5, Verdict { Kind::Failed, 2 } },
        { "0500d4ffffff00", 5, Verdict { Kind::Failed, 0 } },
        { "0500d4ffff0003", 5, Verdict { Kind::Failed, 0 } },              // no ff marker: not a success
        { "0500d4ffff00ff", 5, Verdict { Kind::Failed, 0 } },              // a success status without the marker neither
        { "0500d4ffffff0", 5, Verdict { Kind::Undecided } },               // 13 characters: the status is cut
        { "0500d4ffffff", 5, Verdict { Kind::Undecided } },                // six bytes
        { "0500d4", 5, Verdict { Kind::Undecided } },
        { "0600d4ffffff01", 5, std::nullopt },                             // another node's
        { "0500e1ffffff01", 5, std::nullopt },                             // another opcode
        { "0500D4ffffff01", 5, std::nullopt },                             // answers come in lower case
        { "05", 5, std::nullopt },
        { "", 5, std::nullopt },
        { "zz00d4ffffff01", 5, std::nullopt },
        { "0500d4ffffzz01", 5, Verdict { Kind::Undecided } },              // an unreadable marker decides nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeChangeFrame(c.frame, c.node), c.expected) << c.frame;
}

TEST(MeshGroupAnswers, AMembershipAnswerNamesGroupAndNodeLowByteFirst)
{
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    struct Case {
        const char* frame;
        std::optional<Pair> expected;
    };
    const Case cases[] = {
        { "0500e1ffff05000180", Pair { 0x8001, 0x0005 } },
        { "0500e1ffff0500018099", Pair { 0x8001, 0x0005 } },   // trailing bytes are not read
        { "0500e1ffff0500018", std::nullopt },                 // 17 characters
        { "0500e1ffff050001", std::nullopt },                  // 16
        { "0500e1ffff05000000", std::nullopt },                // group 0: older firmware
        { "0500d4ffff05000180", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(membershipFrame(c.frame), c.expected) << c.frame;
}

TEST(MeshGroupAnswers, OnlyStatusesTwoAndThreeKeepTheirCode)
{
    const std::pair<std::int64_t, int> cases[] = { { 3, kGroupTableFull }, { 2, kStatusTwo }, { 0, kFailed },
        { -1, kFailed }, { 1, kFailed }, { 255, kFailed }, { 4, kFailed } };
    for (auto [reported, stored] : cases)
        EXPECT_EQ(failureCode(reported), stored) << reported;
}

TEST(MeshGroupAnswers, NamesAndTextsFromAddresses)
{
    struct Case {
        std::int64_t address, benchmark;
        bool sig;
        const char* name;
    };
    const Case cases[] = {
        { 0x8005, kMeshBenchmark, false, "Group5" },
        { 0x8001, kMeshBenchmark, false, "Group1" },
        { 0x8008 + kSigMeshOffset, kSigMeshBenchmark, true, "BLE Mesh Group1" },
        { 0x8001 + kSigMeshOffset, kSigMeshBenchmark, true, "BLE Mesh Group0" },   // truncated
        { 0x800F + kSigMeshOffset, kSigMeshBenchmark, true, "BLE Mesh Group1" },
        { 0x8010 + kSigMeshOffset, kSigMeshBenchmark, true, "BLE Mesh Group2" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultGroupName(c.address, c.benchmark, c.sig, "Group"), c.name) << c.address;

    EXPECT_EQ(addressText(0xC001), "c001");
    EXPECT_EQ(addressText(0x8008 + kSigMeshOffset), "c008");
    EXPECT_EQ(addressText(0x0abc), "abc") << "no leading zeros";
    EXPECT_EQ(questionAddress(0x8001), 0x0180u);
    EXPECT_EQ(questionAddress(0x0180), 0x8001u);
}

TEST(MeshGroupAnswers, LocalIdsCompareAsAddressesWhateverTheirCase)
{
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = { { "c001", "c001", true }, { "C001", "c001", true }, { "0c001", "c001", true },
        { "c001", "c002", false }, { "", "", false }, { "c0g1", "c0g1", false }, { "8001", "32769", false } };
    for (const auto& c : cases)
        EXPECT_EQ(sameLocalId(c.a, c.b), c.same) << c.a << " " << c.b;
}

} // namespace
