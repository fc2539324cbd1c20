// The SIG activation run's bookkeeping without the air: a mesh state
// without keys refuses the run, devices without a peripheral end failed
// once each, and the run ends exactly once after them; each half of a run
// is given as many addresses as the front decides for it.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"

namespace {

// Stands in for whoever owns a run: it answers every address or registration request inside the
// call itself, so a test can check the outcome without waiting for an answer. Its counters and
// reports are never cleared, so they add up over all runs given the same owner.
class SigRunOwner : public JarvoSmartSIGMeshActivatorOwner {
public:
    void fetchNodeAddress(AddressAnswer answer) override
    {
        ++addresses;
        answer(std::uint16_t(0x0100));
    }
    // One request raises the shared address counter by one however many addresses it wants; the
    // size goes to the counts list. Asking for 3 thus adds 1 to the counter and 3 to the list. The
    // addresses handed back are all equal, so tests may rely on how many there are but not on
    // their being distinct.
    void fetchNodeAddresses(std::size_t count, AddressesAnswer answer) override
    {
        ++addresses;
        counts.push_back(count);
        answer(std::vector<std::uint16_t>(count, 0x0100));
    }
    void registerNode(const JarvoSmartSIGMeshDiscoverDeviceInfo&, const std::string&, const std::string&,
        RegisterAnswer answer) override
    {
        answer(std::string("dev"));
    }
    void activatorDidActivate(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const std::string&) override
    {
        reports.push_back(device.mac + ":added");
    }
    // A failure is kept as the mac and the error code, such as "q1:601", in the same list as the
    // successes, so one comparison checks outcome, order and duplicates together.
    void activatorDidFail(const JarvoSmartSIGMeshDiscoverDeviceInfo& device, const NSError& error) override
    {
        reports.push_back(device.mac + ":" + std::to_string(error.code()));
    }
    void activatorDidFinish() override { ++finishes; }
    int addresses { 0 };
    std::vector<std::size_t> counts;
    int finishes { 0 };
    std::vector<std::string> reports;
};

// No peripheral is set here, which is what makes a run fail these devices instead of connecting to
// them.
JarvoSmartSIGMeshDiscoverDeviceInfo sigRunDevice(const std::string& mac, std::uint64_t activatorType)
{
    JarvoSmartSIGMeshDiscoverDeviceInfo info;
    info.mac = mac;
    info.provisionType = 1;
    info.activatorType = activatorType;
    return info;
}

// Without keys a default state is still set, so the run meets a mesh state that is present but
// incomplete.
std::shared_ptr<MeshStateManager> sigRunState(bool keys)
{
    auto state = std::make_shared<MeshStateManager>();
    MeshState s;
    if (keys) {
        s.netKey = *hexDecode("7dd7364cd842ad18c17c2b820c84c3d6");
        s.appKeys = { { "JVAppKey", *hexDecode("6351a8f2f6682d87a87fec9357e0a69f") } };
    }
    state->setMeshState(s);
    return state;
}

} // namespace

TEST(SigMeshActivatorRun, WithoutTheMeshKeysNothingStarts)
{
    auto owner = std::make_shared<SigRunOwner>();
    auto run = JarvoSmartSIGMeshActivator::create(nullptr, sigRunState(false), meshMainQueueScheduler(), owner);
    EXPECT_FALSE(run->startActive({ sigRunDevice("a1", 0) }));
    EXPECT_FALSE(run->isRunning());
    // Turns the main queue until it is idle, so that a report posted for later would show up
    // before the checks below.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(owner->reports.empty());
    EXPECT_EQ(owner->finishes, 0);
}

TEST(SigMeshActivatorRun, TheHomesKeysMakeTheMeshWholeAndLetARunStart)
{
    auto owner = std::make_shared<SigRunOwner>();
    auto state = sigRunState(false);
    // The run and the test hold the same state manager, so the keys given to the run can be read
    // back through it.
    auto run = JarvoSmartSIGMeshActivator::create(nullptr, state, meshMainQueueScheduler(), owner);
    EXPECT_FALSE(state->checkMeshIntegrity());
    run->configSIGMesh("7dd7364cd842ad18c17c2b820c84c3d6", "6351a8f2f6682d87a87fec9357e0a69f");
    EXPECT_TRUE(state->checkMeshIntegrity());
    EXPECT_EQ(hexEncode(state->meshState().netKey), "7dd7364cd842ad18c17c2b820c84c3d6");
    ASSERT_EQ(state->meshState().appKeys.size(), 1u);
    EXPECT_EQ(hexEncode(state->meshState().appKeys.begin()->second), "6351a8f2f6682d87a87fec9357e0a69f");
    EXPECT_EQ(state->meshState().appKeys.begin()->first, "JVAppKey");
    EXPECT_TRUE(run->startActive({}));
    // The loop has not been turned since the start, so an empty run must finish before startActive
    // returns.
    EXPECT_EQ(owner->finishes, 1);
}

TEST(SigMeshActivatorRun, DevicesNotProvisionedHereFailOnceEachAndTheRunEndsOnce)
{
    auto owner = std::make_shared<SigRunOwner>();
    auto run = JarvoSmartSIGMeshActivator::create(nullptr, sigRunState(true), meshMainQueueScheduler(), owner);
    // Quick (1) and standard devices, none with its peripheral.
    ASSERT_TRUE(run->startActive({ sigRunDevice("q1", 1), sigRunDevice("s1", 0), sigRunDevice("q2", 1) }));
    NSRunLoop::runUntilIdle();
    std::vector<std::string> want { "q1:601", "s1:601", "q2:601" };
    EXPECT_EQ(owner->reports, want);
    EXPECT_EQ(owner->finishes, 1);
    EXPECT_EQ(owner->addresses, 0) << "no address is asked for a device that cannot be reached";
    EXPECT_FALSE(run->isRunning());
    // Ended, the run may start again.
    ASSERT_TRUE(run->startActive({ sigRunDevice("q3", 1) }));
    // The count carries on from the first run, 1 + 1, and the second end too is reached without
    // turning the loop.
    EXPECT_EQ(owner->finishes, 2);
}

TEST(SigMeshActivatorRun, AnEmptyRunEndsAtOnceAndAStoppedOneSaysNothingMore)
{
    auto owner = std::make_shared<SigRunOwner>();
    auto run = JarvoSmartSIGMeshActivator::create(nullptr, sigRunState(true), meshMainQueueScheduler(), owner);
    ASSERT_TRUE(run->startActive({}));
    EXPECT_EQ(owner->finishes, 1);
    run->stopActiveDevice();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(owner->finishes, 1);
    EXPECT_TRUE(owner->reports.empty());
}

TEST(SigMeshActivatorRun, TheQuickVersionReadsAsDottedDigits)
{
    // Each pair of hex digits is one ASCII character: 31 30 32 are '1', '0', '2', joined with dots
    // as 1.0.2. The bytes 01 and 02 are valid hex but not digit characters, so "0102" stays as it
    // is.
    const std::pair<const char*, const char*> cases[] = {
        { "313032", "1.0.2" },
        { "3132", "1.2" },
        // Not digits, or no hex at all: kept as the device gave it.
        { "0102", "0102" },
        { "31zz", "31zz" },
        { "", "" },
    };
    for (const auto& [hex, text] : cases)
        EXPECT_EQ(JarvoSmartSIGMeshActivator::quickVersionText(hex), text) << hex;
}

TEST(SigMeshActivatorRun, TheStandardHalfAsksOneAddressTheQuickHalfItsBatch)
{
    auto owner = std::make_shared<SigRunOwner>();
    auto run = JarvoSmartSIGMeshActivator::create(nullptr, sigRunState(true), meshMainQueueScheduler(), owner);
    auto quick = run->quickActivator();
    auto standard = run->standardActivator();
    ASSERT_TRUE(quick && standard);
    EXPECT_EQ(run->quickActivator(), quick) << "made once";
    struct Case {
        std::size_t toDo, asked;
    } cases[] = { { 8, 5 }, { 5, 5 }, { 3, 3 }, { 1, 1 } };
    for (const auto& c : cases) {
        std::vector<JarvoSmartSIGMeshDiscoverDeviceInfo> devices;
        for (std::size_t i = 0; i < c.toDo; ++i)
            devices.push_back(sigRunDevice("q" + std::to_string(i), 1));
        // The same quick half is used for every case, so a new list has to replace the last one:
        // were they added up, the final case would hold 8 + 5 + 3 + 1 = 17 devices and ask for 5,
        // not 1.
        quick->addDevList(devices);
        EXPECT_EQ(run->addressCountFor(*quick), c.asked) << c.toDo << " to do";
    }
    standard->addDevList({ sigRunDevice("s1", 0), sigRunDevice("s2", 0) });
    // Two devices are waiting, yet the standard half still asks for a single address.
    EXPECT_EQ(run->addressCountFor(*standard), 1u);
    auto stranger = JarvoSmartSIGMeshQuickActivator::create(nullptr, sigRunState(true));
    stranger->addDevList({ sigRunDevice("x1", 1) });
    EXPECT_EQ(run->addressCountFor(*stranger), 0u) << "not a half of this run";
    bool refused = false;
    run->activator_registDeviceWithNodeIdsBlock(*stranger, [&refused](Result<std::vector<std::uint16_t>> a) { refused = !a; });
    EXPECT_TRUE(refused);
    EXPECT_EQ(owner->addresses, 0);

    // Through the block: the quick half's batch from the owner's list, the standard half's one address.
    quick->addDevList({ sigRunDevice("q1", 1), sigRunDevice("q2", 1), sigRunDevice("q3", 1) });
    std::vector<std::size_t> given;
    // An error is recorded as 0, which keeps it apart from any batch that was granted. The owner
    // answers at once, so the list is filled when each call below returns.
    auto record = [&given](Result<std::vector<std::uint16_t>> a) { given.push_back(a ? a->size() : 0); };
    run->activator_registDeviceWithNodeIdsBlock(*quick, record);
    run->activator_registDeviceWithNodeIdsBlock(*standard, record);
    // Only the quick half's request shows here, since the standard half goes through the
    // single-address call, which raises the counter but records no size.
    EXPECT_EQ(owner->counts, (std::vector<std::size_t> { 3 }));
    EXPECT_EQ(owner->addresses, 2) << "one list, then one address";
    EXPECT_EQ(given, (std::vector<std::size_t> { 3, 1 }));
}
