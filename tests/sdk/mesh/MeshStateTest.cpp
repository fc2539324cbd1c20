// The mesh state, address classes, identity checks, and the sequence
// counter with its replay list: persistence across restarts, refusal before
// wrapping, and no SEQ ever shared between threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "foundation/kv/JVSLKVStore.h"
#include "sdk/mesh/sig/MeshAddressTypes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/MeshKeyCache.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"
#include "tests/sdk/mesh/MeshTestSupport.h"
#include "tests/support/TestSupport.h"

using meshtest::hx;
using meshtest::kSampleNetKey;

namespace {

// The rows sit on the edges of each range, where an off-by-one would show. Missing data counts as
// unassigned like 0000, and fffe still belongs to the groups although ffff has a class of its own.
TEST(MeshStateTest, AddressesFallIntoTheirClasses)
{
    struct Row {
        const char* address;
        MeshAddressTypes::Type type;
    } rows[] = {
        { "0000", MeshAddressTypes::Unassigned }, { "", MeshAddressTypes::Unassigned },
        { "0001", MeshAddressTypes::Unicast }, { "7fff", MeshAddressTypes::Unicast },
        { "8000", MeshAddressTypes::Virtual }, { "bfff", MeshAddressTypes::Virtual },
        { "c000", MeshAddressTypes::Group }, { "fffd", MeshAddressTypes::Group },
        { "fffe", MeshAddressTypes::Group }, { "ffff", MeshAddressTypes::AllNodes },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MeshAddressTypes::convertTypeFromData(hx(row.address)), row.type) << row.address;
}

// Both the product code and the node address matter: with code 1011 the vendor model is there for
// node 0x0008 and absent for 0x0009. The three-character code yields on/off alone. The lists are
// compared as vectors, so the order of the models counts too.
TEST(MeshStateTest, ModelsOfANodeFollowItsProductCode)
{
    const Bytes onOff = hx("1000");
    const Bytes vendor = hx("07d00004");
    const std::vector<Bytes> lights { hx("1300"), hx("1303"), hx("1306"), hx("1307") };
    struct Row {
        const char* pcc;
        std::uint32_t node;
        std::vector<Bytes> models;
    } rows[] = {
        { "1011", 0x0008, { onOff, vendor, lights[0], lights[1], lights[2], lights[3] } },
        { "1011", 0x0009, { onOff, lights[0], lights[1], lights[2], lights[3] } },
        { "2011", 0x0010, { onOff, vendor } },
        { "101", 0x0008, { onOff } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(MeshState::appModelsForProductIdentify(row.pcc, row.node), row.models) << row.pcc << " " << row.node;
}

TEST(MeshStateTest, DeviceKeysAndIdentityAdvertisements)
{
    auto manager = std::make_shared<MeshStateManager>();
    EXPECT_FALSE(manager->checkMeshIntegrity());
    // This is a copy. The edits below reach the manager only when setMeshState hands it back.
    MeshState state = manager->meshState();
    EXPECT_EQ(state.commonSubscriptionAddress, hx("d000"));
    EXPECT_EQ(state.prepareAppModels.size(), 6u);
    state.netKey = kSampleNetKey;
    // With no provisioned node and no paired key there is nothing to fall back on, so the result
    // is empty rather than a zero key.
    EXPECT_FALSE(state.deviceKeyForUnicast(hx("0005")).has_value());
    state.appKeys = { { "JVAppKey", meshtest::kSampleAppKey } };
    state.provisionedNodes = { { hx("0005"), Bytes(16, 5) }, { hx("0006"), Bytes(16, 6) } };
    state.tempPairDeviceKey = Bytes(16, 9);
    // The node's own entry wins over the last paired key, which is already set at this point.
    EXPECT_EQ(state.deviceKeyForUnicast(hx("0006")), Bytes(16, 6));
    EXPECT_EQ(state.deviceKeyForUnicast(hx("0007")), Bytes(16, 9)) << "unknown nodes get the last paired key";
    // The identity checks further down run against this state and its network key. Its keys and
    // nodes are also what turn the integrity check from false to true.
    manager->setMeshState(state);
    EXPECT_TRUE(manager->checkMeshIntegrity());

    EXPECT_EQ(hexEncode(MeshKeyCache::shared().networkKeys(kSampleNetKey)->identityKey),
        "84396c435ac48560b5965385253e210c");
    // Node identity of node 0x1201 in the sample network.
    Bytes nodeIdentity = hx("01" "00861765aefcc57b" "34ae608fbbc1f2c6");
    // The data is a type byte 01, eight bytes of hash and eight bytes of random, 17 in all. The
    // hash covers the node's address, so the same bytes fail for 0x1202.
    EXPECT_TRUE(manager->verifyNodeIdentity(nodeIdentity, hx("1201")));
    EXPECT_FALSE(manager->verifyNodeIdentity(nodeIdentity, hx("1202"))) << "another node";
    Bytes otherHash = nodeIdentity;
    // Byte 3 lies inside the hash, which takes up bytes 1 to 8, so type and random stay valid and
    // only the hash comparison can fail.
    otherHash[3] ^= 0x10;
    EXPECT_FALSE(manager->verifyNodeIdentity(otherHash, hx("1201")));
    // Sixteen bytes instead of 17. Short or empty data has to be refused before any part of it is
    // compared.
    EXPECT_FALSE(manager->verifyNodeIdentity(Bytes(nodeIdentity.begin(), nodeIdentity.end() - 1), hx("1201")));
    EXPECT_FALSE(manager->verifyNodeIdentity({}, hx("1201")));

    // Here the type byte is 00 and the network ID follows directly, without hash or random.
    EXPECT_TRUE(manager->verifyNetworkIdentity(hx("00" "3ecaff672f673370")));
    EXPECT_FALSE(manager->verifyNetworkIdentity(hx("01" "3ecaff672f673370"))) << "a node identity type";
    EXPECT_FALSE(manager->verifyNetworkIdentity(hx("00" "3ecaff672f673371")));
    EXPECT_FALSE(manager->verifyNetworkIdentity({}));
}

// Opens a new counter on the given store, as a restart would, so it knows only what was saved.
// Tests call it on a store whose first counter is still alive to see what has been written so far.
// It returns a value, which rules out ASSERT here: after a failed open the test goes on with the
// unopened counter.
std::shared_ptr<SequenceNumber> openedCounter(std::shared_ptr<MeshSecurityStore> store)
{
    auto counter = std::make_shared<SequenceNumber>(std::move(store));
    auto opened = counter->open();
    EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().description());
    return counter;
}

TEST(MeshStateTest, CounterStartsAtOneAndStoresBeforeUse)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    auto counter = openedCounter(store);
    // Looking at the next value does not use it up: the reserve that follows still gets 1.
    EXPECT_EQ(counter->nextValue(), 1u);
    auto first = counter->reserve();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, 1u);
    EXPECT_EQ(openedCounter(store)->nextValue(), 2u) << "stored before it was handed out";

    // The record is replaced behind the back of the live counter, which keeps its own state, so a
    // new one has to be opened to read it. From 10, three SEQs are 10, 11 and 12, leaving 13.
    store->record = SequenceNumber::encodeRecord(10, {});
    counter = openedCounter(store);
    auto three = counter->reserve(3);
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(*three, 10u);
    EXPECT_EQ(openedCounter(store)->nextValue(), 13u);

    store->failSaves = true;
    auto unsaved = counter->reserve();
    EXPECT_FALSE(unsaved.has_value()) << "a SEQ that cannot be stored is not used";
    // The failed save leaves the counter where it was, so the refused SEQ is still the next one
    // and no gap opens.
    EXPECT_EQ(counter->nextValue(), 13u);

    // The conversion keeps the low three bytes: 16777218 is 0x1000002 and becomes 000002. It does
    // not guard against wrapping itself; that is the task of reserve.
    EXPECT_EQ(SequenceNumber::convertToDataWithNumber(16777218), hx("000002"));
    EXPECT_EQ(SequenceNumber::convertToDataWithNumber(300), hx("00012c"));
}

// A counter that starts anew is another counter: it says so by a new
// identity, kept with it, so a source address kept with the old one is not
// used with it. One stored before identities keeps its form and none.
TEST(MeshStateTest, ACounterThatStartsAnewHasANewIdentityKeptWithIt)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    Bytes identity = openedCounter(store)->identity();
    EXPECT_EQ(identity.size(), SequenceNumber::kIdentitySize);
    // Nothing was reserved in between, so the identity must have been stored by the first opening
    // and not by a later save.
    auto counter = openedCounter(store);
    EXPECT_EQ(counter->identity(), identity);
    ASSERT_TRUE(counter->reserve(4));
    EXPECT_EQ(openedCounter(store)->identity(), identity) << "kept through every save";
    EXPECT_EQ(openedCounter(store)->nextValue(), 5u);
    // Another empty store yields another identity, so the value is not a constant.
    EXPECT_NE(openedCounter(std::make_shared<meshtest::MemorySecurityStore>())->identity(), identity);

    auto older = std::make_shared<meshtest::MemorySecurityStore>();
    older->record = SequenceNumber::encodeRecord(40, {});
    counter = openedCounter(older);
    EXPECT_TRUE(counter->identity().empty());
    ASSERT_TRUE(counter->reserve());
    // Only the next SEQ moves, from 40 to 41. Opening and saving must not slip an identity into a
    // record that had none.
    EXPECT_EQ(older->record, SequenceNumber::encodeRecord(41, {})) << "stored in its own form";
}

TEST(MeshStateTest, CounterRefusesToWrap)
{
    // SEQs have 24 bits. From 0xFFFFFE two are left, 0xFFFFFE and 0xFFFFFF, so a count of 2 fits
    // and 3 does not. A stored 0x1000000 is a valid record of a spent counter: it opens, but gives
    // nothing out.
    struct Row {
        std::uint32_t next;
        std::uint32_t count;
        bool ok;
    } rows[] = {
        { 0xFFFFFF, 1, true }, { 0xFFFFFE, 2, true }, { 0xFFFFFE, 3, false }, { 0x1000000, 1, false },
        { 0xFFFFF0, 0, false },
    };
    for (const Row& row : rows) {
        auto store = std::make_shared<meshtest::MemorySecurityStore>();
        store->record = SequenceNumber::encodeRecord(row.next, {});
        auto counter = openedCounter(store);
        auto reserved = counter->reserve(row.count);
        EXPECT_EQ(reserved.has_value(), row.ok) << std::hex << row.next << " + " << row.count;
        // A count of 0 is refused as well, but its error code is left open, so only the real
        // overflows are checked for it. A refusal takes no part of the range: the next value stays
        // as it was.
        if (!reserved && row.count > 0) {
            EXPECT_EQ(reserved.error().code(), MeshErrors::SequenceExhausted);
            EXPECT_EQ(counter->nextValue(), row.next);
        }
    }
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    store->record = SequenceNumber::encodeRecord(0xFFFFFF, {});
    auto counter = openedCounter(store);
    ASSERT_TRUE(counter->reserve().has_value());
    auto after = counter->reserve();
    ASSERT_FALSE(after.has_value()) << "the last SEQ was used; nothing wraps to 0";
    EXPECT_EQ(after.error().code(), MeshErrors::SequenceExhausted);
}

TEST(MeshStateTest, DamagedOrUnopenedCounterHandsOutNothing)
{
    // A record is a version byte, in version 3 an eight-byte identity, then four bytes of next
    // SEQ, two bytes of entry count and the entries. A version 2 entry takes 18 bytes: network 8,
    // source 2, IV 4, SEQ 4. The cut one has 14. The last row is complete and fails only because
    // its next SEQ is 0.
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        { "empty", Bytes {} },
        { "another version", hx("0400000005" "0000") },
        { "an identified record cut short", hx("03" "1122334455667788" "00000005" "00") },
        { "a keyed entry cut short", hx("0200000005" "0001" "1122334455667788" "0005" "00000000") },
        { "count beyond the data", hx("0100000005" "0001" "0005") },
        { "SEQ 0", hx("0100000000" "0000") },
    };
    for (const Row& row : rows) {
        auto store = std::make_shared<meshtest::MemorySecurityStore>();
        store->record = row.record;
        // Built directly, because openedCounter expects the opening to succeed.
        SequenceNumber counter(store);
        EXPECT_FALSE(counter.open().has_value()) << row.what;
        // A damaged record must not be taken for a missing one. Starting anew at 1 would send SEQs
        // again that receivers have already seen.
        EXPECT_FALSE(counter.reserve().has_value()) << row.what;
    }
}

TEST(MeshStateTest, TwoThreadsNeverShareASequenceNumber)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    auto counter = openedCounter(store);
    constexpr int kPerThread = 400;
    // Each thread writes to its own list, so the lists need no lock. They are read only after the
    // joins.
    std::vector<std::uint32_t> seen[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // The counts run 1, 2, 3 in turn, so ranges of different lengths meet. The result
                // is the first SEQ of a contiguous range, which the inner loop writes out in full.
                auto first = counter->reserve(std::uint32_t(1 + i % 3));
                if (!first)
                    continue;
                for (std::uint32_t k = 0; k < std::uint32_t(1 + i % 3); ++k)
                    seen[t].push_back(*first + k);
            }
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<std::uint32_t> all;
    for (auto& list : seen)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a SEQ was handed out twice";
    EXPECT_EQ(all.front(), 1u);
    // No duplicates, a first SEQ of 1 and a last one equal to the count together prove that there
    // are no gaps. With every reserve granted, each thread gets 133 × 6 + 1 = 799 SEQs, so the
    // last is 3196 and the stored next value 3197.
    EXPECT_EQ(all.back(), all.size());
    EXPECT_EQ(openedCounter(store)->nextValue(), all.size() + 1);
}

// A counter that keeps to blocks sends only SEQs of a block granted for the
// source it sends under; it asks for the next block while half a block is
// left, and goes on into it once the one it uses is spent.
TEST(MeshStateTest, ACounterKeepingToBlocksSendsOnlyInsideTheBlocksGranted)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    auto counter = openedCounter(store);
    counter->keepToBlocks();
    std::vector<Bytes> wanted;
    // The list counts the requests as well as naming their source. It is captured by reference, so
    // it has to outlive the counter's last call.
    counter->setBlockWanted([&](const Bytes& source) { wanted.push_back(source); });
    const Bytes phone = hx("7ff0"), other = hx("0108");
    // Turns a result into one number to compare: 0 for success, otherwise the error code.
    auto refusedWith = [](const Result<std::uint32_t>& r) { return r ? 0L : r.error().code(); };

    EXPECT_EQ(refusedWith(counter->reserve(1, phone)), MeshErrors::NoSequenceBlock) << "nothing before a block";
    // The end of a block is exclusive: 5000 up to, but not including, 5000 + kBlockSize. The
    // counter jumps forward from 1 to the start of the block, and the grant itself stores that.
    ASSERT_TRUE(counter->grantBlock(phone, 5000, 5000 + SequenceNumber::kBlockSize));
    EXPECT_EQ(openedCounter(store)->nextValue(), 5000u) << "a record brought back begins at the block";
    EXPECT_EQ(counter->grantedLeft(phone), SequenceNumber::kBlockSize);
    EXPECT_EQ(counter->grantedLeft(other), 0u);
    EXPECT_EQ(refusedWith(counter->reserve(1, other)), MeshErrors::NoSequenceBlock) << "another source";
    EXPECT_EQ(refusedWith(counter->reserve(1)), MeshErrors::NoSequenceBlock) << "no source";

    // Leaves exactly kBlockLowWater SEQs. The request is due only below that mark, so the single
    // SEQ reserved next is the one that triggers it.
    auto first = counter->reserve(SequenceNumber::kBlockSize - SequenceNumber::kBlockLowWater, phone);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, 5000u);
    EXPECT_TRUE(wanted.empty()) << "half a block is left";
    ASSERT_TRUE(counter->reserve(1, phone));
    ASSERT_EQ(wanted.size(), 1u) << "less than half: the next one is asked for";
    EXPECT_EQ(wanted[0], phone);
    ASSERT_TRUE(counter->reserve(1, phone));
    EXPECT_EQ(wanted.size(), 1u) << "asked once";

    // The next block follows once this one is spent; a segmented message
    // that does not fit the rest goes into the next.
    const std::uint32_t top = 5000 + SequenceNumber::kBlockSize;
    // Granted while the first block is still in use. It waits behind it and does not move the
    // counter yet.
    ASSERT_TRUE(counter->grantBlock(phone, 9000, 9100));
    // Uses up all but the last two SEQs of the first block, so the four wanted next cannot fit.
    ASSERT_TRUE(counter->reserve(top - counter->nextValue() - 2, phone));
    auto segmented = counter->reserve(4, phone);
    ASSERT_TRUE(segmented.has_value());
    // A reserved range has to be contiguous and inside one block, so the two SEQs left over are
    // skipped for good and not joined with the next block.
    EXPECT_EQ(*segmented, 9000u);
    // 4 + 96 = 100 SEQs spend the block from 9000 to 9100 exactly.
    ASSERT_TRUE(counter->reserve(96, phone));
    // Cleared so that the count below covers only the request made by the refused send.
    wanted.clear();
    auto spent = counter->reserve(1, phone);
    EXPECT_EQ(refusedWith(spent), MeshErrors::NoSequenceBlock);
    EXPECT_EQ(wanted.size(), 1u) << "a refused send asks again";
    EXPECT_EQ(counter->nextValue(), 9100u);

    // A block of another source (another mesh) replaces the current one,
    // never below what the counter has sent.
    ASSERT_TRUE(counter->grantBlock(other, 20, 2048));
    EXPECT_EQ(counter->grantedLeft(other), 0u) << "its SEQs were all below what was sent";
    ASSERT_TRUE(counter->grantBlock(other, 9100, 9200));
    auto under = counter->reserve(1, other);
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(*under, 9100u);
    // The counter works for one source at a time: after the switch the phone's address has no
    // block and needs a new grant.
    EXPECT_EQ(refusedWith(counter->reserve(1, phone)), MeshErrors::NoSequenceBlock);
    EXPECT_FALSE(counter->grantBlock(phone, 10, 10).has_value()) << "an empty block";
}

// Network IDs, the eight bytes by which the replay list tells homes apart. The first is the ID
// that the sample network's identity advertisement carries above.
const Bytes kHomeA = hx("3ecaff672f673370");
const Bytes kHomeB = hx("0102030405060708");

TEST(MeshStateTest, ReplayListSurvivesARestartInTheKeyValueStore)
{
    testsupport::TempDir dir;
    Bytes storeKey = bytesFromString("0123456789abcdef");
    {
        // The enclosing braces end the first store and counter before the directory is opened
        // again, so all that is checked afterwards comes from disk.
        auto store = MeshKVSecurityStore::open(dir.path().string(), storeKey);
        ASSERT_TRUE(store.has_value()) << store.error().description();
        auto counter = openedCounter(*store);
        ASSERT_TRUE(counter->reserve(5).has_value());
        ASSERT_TRUE(counter->recordReceived(kHomeA, 0x0005, 0, 100).has_value());
        ASSERT_TRUE(counter->recordReceived(kHomeA, 0x0006, 1, 7).has_value());
        // Reporting an older message succeeds, but must not lower the entry. If 90 replaced 100,
        // the messages from 91 to 100 could be played again; the first two rows below would catch
        // that.
        ASSERT_TRUE(counter->recordReceived(kHomeA, 0x0005, 0, 90).has_value()) << "older: kept, not an error";
        ASSERT_TRUE(counter->recordReceived(kHomeB, 0x0005, 0, 3).has_value());
        EXPECT_FALSE(counter->recordReceived(hx("0102"), 0x0005, 0, 4).has_value()) << "a network ID of 2 bytes";
    }
    auto store = MeshKVSecurityStore::open(dir.path().string(), storeKey);
    ASSERT_TRUE(store.has_value());
    auto counter = openedCounter(*store);
    EXPECT_EQ(counter->nextValue(), 6u);
    // IV index and SEQ are compared as a pair, the IV first. Source 0x0005 stands at 0/100, so 1/1
    // is new despite its small SEQ. Source 0x0006 stands at 1/7, so 0/5000 is a replay despite its
    // large one. A source without an entry is accepted.
    struct Row {
        const Bytes& network;
        std::uint16_t src;
        std::uint32_t iv;
        std::uint32_t seq;
        bool replay;
    } rows[] = {
        { kHomeA, 0x0005, 0, 100, true }, { kHomeA, 0x0005, 0, 99, true }, { kHomeA, 0x0005, 0, 101, false },
        { kHomeA, 0x0005, 1, 1, false }, { kHomeA, 0x0006, 1, 7, true }, { kHomeA, 0x0006, 0, 5000, true },
        { kHomeA, 0x0006, 1, 8, false }, { kHomeA, 0x0007, 0, 1, false },
        // Another home's node at the same address keeps its own place in the list.
        { kHomeB, 0x0005, 0, 3, true }, { kHomeB, 0x0005, 0, 4, false }, { kHomeB, 0x0006, 0, 1, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(counter->isReplay(row.network, row.src, row.iv, row.seq), row.replay)
            << hexEncode(row.network) << " " << row.src << "/" << row.iv << "/" << row.seq;

    ASSERT_TRUE(counter->clearReplayList().has_value());
    EXPECT_FALSE(counter->isReplay(kHomeA, 0x0005, 0, 100)) << "forgotten";
    // Clearing rewrites the record with an empty list and the same next SEQ. Losing the counter
    // with it would start the SEQs over at 1.
    EXPECT_EQ(openedCounter(*store)->nextValue(), 6u) << "the counter outlives the list";
    EXPECT_FALSE(openedCounter(*store)->isReplay(kHomeA, 0x0005, 0, 1)) << "forgotten on disk too";

    auto wrongKey = MeshKVSecurityStore::open(dir.path().string(), bytesFromString("fedcba9876543210"));
    // The wrong key may show up at the opening, as a load error or as no record. Each is accepted,
    // as long as the record itself does not come back.
    if (wrongKey) {
        auto loaded = (*wrongKey)->load();
        EXPECT_TRUE(!loaded || !*loaded) << "the record is sealed with the store's key";
    }
}

TEST(MeshStateTest, ARecordWithoutNetworksKeepsItsCounterAndDropsItsList)
{
    // The older record: version 1, next SEQ 0x50, one entry (source 5, IV 0, SEQ 100).
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    store->record = hx("0100000050" "0001" "0005" "00000000" "00000064");
    auto counter = openedCounter(store);
    EXPECT_EQ(counter->nextValue(), 0x50u);
    // The old entry does not say which network it belongs to, and putting it under a guessed one
    // could block another home's node. It is dropped, so this message counts as new.
    EXPECT_FALSE(counter->isReplay(kHomeA, 0x0005, 0, 100)) << "no network to hold it against";
    ASSERT_TRUE(counter->recordReceived(kHomeA, 0x0005, 0, 100).has_value());
    // The first save rewrites the record as version 2, with the network ID in front of the source.
    // The next SEQ stays 0x50, as receiving uses none.
    EXPECT_EQ(store->record, hx("0200000050" "0001" "3ecaff672f673370" "0005" "00000000" "00000064"));
}

} // namespace

TEST(MeshStateTest, AFullReplayListMakesRoomOnlyFromDepartedSources)
{
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    SequenceNumber counter(store);
    ASSERT_TRUE(counter.open().has_value());
    // Home A's nodes are current; home B's sources have left the meshes.
    for (std::uint16_t src = 1; src <= SequenceNumber::kMaxReplaySources; ++src)
        ASSERT_TRUE(counter.recordReceived(src % 2 ? kHomeA : kHomeB, src, 0, 10).has_value()) << src;
    const std::uint16_t newcomer = 0x0F00;
    // Until a test for current sources is set, no entry counts as departed. A newcomer that cannot
    // be remembered is then reported as a replay, since accepting it would leave its later repeats
    // undetected.
    EXPECT_TRUE(counter.isReplay(kHomeA, newcomer, 0, 1)) << "full, and no source may make room";
    EXPECT_FALSE(counter.recordReceived(kHomeA, newcomer, 0, 1).has_value());

    counter.setCurrentSources([](const Bytes& network, std::uint16_t) { return network == kHomeA; });
    EXPECT_FALSE(counter.isReplay(kHomeA, newcomer, 0, 1)) << "a departed source makes room";
    ASSERT_TRUE(counter.recordReceived(kHomeA, newcomer, 0, 1).has_value());
    // Source 2 is now a newcomer itself. The answer is false because its entry is gone and home
    // B's remaining sources could still make room for it.
    EXPECT_FALSE(counter.isReplay(kHomeB, 2, 0, 10)) << "the departed source taken longest ago went";
    EXPECT_TRUE(counter.isReplay(kHomeB, 4, 0, 10)) << "the next one is still kept";
    // Every current source keeps its entry: its old messages stay replays.
    for (std::uint16_t src = 1; src <= SequenceNumber::kMaxReplaySources; src += 2)
        ASSERT_TRUE(counter.isReplay(kHomeA, src, 0, 10)) << src;

    // Only current sources left: a newcomer is dropped again.
    counter.setCurrentSources([](const Bytes&, std::uint16_t) { return true; });
    EXPECT_TRUE(counter.isReplay(kHomeA, 0x0F01, 0, 1));
    EXPECT_FALSE(counter.recordReceived(kHomeA, 0x0F01, 0, 1).has_value());
}
