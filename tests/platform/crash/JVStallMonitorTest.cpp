// The stall monitor's check, its filter with back-off and daily counts,
// and a real main-thread stall on the manual clock.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <link.h>

#include "platform/crash/JVStallMonitor.h"
#include "platform/crash/JVThreadSampler.h"
#include "platform/foundation/Dispatch.h"

// Checks a stall monitor without waiting in real time. The first tests call its decisions directly
// with made-up times and stacks. The Run tests start it on the test's own thread and move a manual
// clock in small steps, with waitUntilIdle after each step so that the monitor catches up before
// time goes on. A stall is one main-queue pass that moves the clock from inside this function, so
// its frame is on the stack when the monitor samples. Dumps come back through a writer callback,
// and functionOf turns their addresses into names to compare.
extern "C" __attribute__((noinline)) void jvStallBusyFunction(const std::shared_ptr<ManualClock>& clock,
    JVStallMonitor& monitor, double seconds)
{
    for (double passed = 0; passed < seconds; passed += 0.05) {
        clock->advance(0.05);
        monitor.waitUntilIdle();
    }
}

// Only its address is used, as the top frame of made-up stacks. External linkage makes it the
// exported case of the feature test, against stallLocalFunction.
extern "C" __attribute__((noinline)) void jvStallOtherFunction() { }

namespace {

using Check = JVStallMonitor::CheckInput;
using State = JVStallMonitor::AppState;

TEST(JVStallMonitorCheck, APassLongerThanTheLimitIsAStallByAppState)
{
    // Times are in microseconds. The base is large so that T + 3'000'000 - 181'000'000 stays above
    // zero; with a small base the unsigned subtraction would wrap.
    constexpr std::uint64_t T = 1'000'000'000'000;
    struct Case {
        const char* what;
        Check in;
        long code;
    };
    // The wait runs from the second value: T to T + 2'000'000 is exactly the limit and no stall,
    // though from T - 1 it would already be over. A background entry of 0 means unknown and still
    // gives 2002, while 181 s in the background gives nothing. The last value ends the launch
    // window, exclusively: a pass begun at T is a launch block for T + 1 but not for T. Background
    // is decided before launch.
    const Case cases[] = {
        { "exactly the limit", { T - 1, T, T + 2'000'000, 0, true, State::Active, 2'000'000 }, 2000 },
        { "one µs past it", { T - 1, T, T + 2'000'001, 0, true, State::Active, 2'000'000 }, 2001 },
        { "inactive", { T - 1, T, T + 3'000'000, 0, true, State::Inactive, 2'000'000 }, 2001 },
        { "not busy", { T - 1, T, T + 3'000'000, 0, false, State::Active, 2'000'000 }, 2000 },
        { "pass before the monitor", { T + 1, T, T + 3'000'000, 0, true, State::Active, 2'000'000 }, 2000 },
        { "no pass start", { 0, 0, T, 0, true, State::Active, 2'000'000 }, 2000 },
        { "background, entry unset", { T - 1, T, T + 3'000'000, 0, true, State::Background, 2'000'000 }, 2002 },
        { "background, 100 s in", { T - 1, T, T + 3'000'000, T + 3'000'000 - 100'000'000, true, State::Background, 2'000'000 }, 2002 },
        { "background, 181 s in", { T - 1, T, T + 3'000'000, T + 3'000'000 - 181'000'000, true, State::Background, 2'000'000 }, 2000 },
        { "begun in the launch", { T - 1, T, T + 3'000'000, 0, true, State::Active, 2'000'000, T + 1 }, 2007 },
        { "begun as the launch ended", { T - 1, T, T + 3'000'000, 0, true, State::Active, 2'000'000, T }, 2001 },
        { "launch, in the background", { T - 1, T, T + 3'000'000, 0, true, State::Background, 2'000'000, T + 1 }, 2002 },
        { "launch, not a stall", { T - 1, T, T + 2'000'000, 0, true, State::Active, 2'000'000, T + 1 }, 2000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVStallMonitor::checkDumpType(c.in), c.code) << c.what;
}

// Builds a two-frame stack: an address one byte into the function, then a filler caller. Changing
// the filler makes a different stack with the same top function, which is how the tests part the
// same-stack rule from the daily count.
std::vector<std::uintptr_t> stackAt(void (*top)(), std::uintptr_t below = 0x1000)
{
    return { reinterpret_cast<std::uintptr_t>(top) + 1, below };
}

// Two rules are kept apart here. A repeat of the last stack gives SameStack and a longer wait; a
// function reported ten times in a day gives Suppressed. The five repeats do not use up the daily
// ten, or the later loop would be suppressed well before its eleventh count.
TEST(JVStallMonitorFilter, TheSameStackBacksOffAndAFunctionPastTenADayIsSuppressed)
{
    JVStallMonitor monitor;
    std::uint64_t now = 1'000'000'000'000;
    EXPECT_EQ(monitor.getFilterType({ 1 }, now), JVStallMonitor::NoStack);
    auto busy = stackAt(jvStallOtherFunction);
    EXPECT_EQ(monitor.getFilterType(busy, now), JVStallMonitor::Report);
    std::vector<std::uint64_t> waits;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(monitor.getFilterType(busy, now), JVStallMonitor::SameStack);
        waits.push_back(monitor.intervalTime());
    }
    // Each wait is the sum of the two before it, starting from 1 and 1: 1 + 1 = 2, 1 + 2 = 3, 2 +
    // 3 = 5, up to 5 + 8 = 13.
    EXPECT_EQ(waits, (std::vector<std::uint64_t> { 2, 3, 5, 8, 13 }));
    monitor.resetStatus();
    EXPECT_EQ(monitor.intervalTime(), 1u);

    // Counted by function: a different address inside it is the same stall.
    for (int count = 2; count <= 12; ++count) {
        // The reset clears the back-off but not the daily count, so count 11 is still suppressed.
        monitor.resetStatus();
        auto again = stackAt(jvStallOtherFunction, 0x2000 + count);
        auto expected = count <= 10 ? JVStallMonitor::Report : JVStallMonitor::Suppressed;
        EXPECT_EQ(monitor.getFilterType(again, now + count), expected) << "count " << count;
    }
    // A day later it counts afresh.
    monitor.resetStatus();
    // 86'401 s is a day and one second, enough to be past the later reports too, which came only
    // microseconds after the first.
    EXPECT_EQ(monitor.getFilterType(busy, now + 86'401'000'000), JVStallMonitor::Report);
    EXPECT_EQ(JVStallMonitor::stackFeature(reinterpret_cast<std::uintptr_t>(jvStallOtherFunction) + 1),
        JVStallMonitor::stackFeature(reinterpret_cast<std::uintptr_t>(jvStallOtherFunction)));
}

// Internal linkage: never in the program's dynamic symbols, as none of the
// app's functions are.
__attribute__((noinline)) void stallLocalFunction()
{
    // The volatile write cannot be optimised away, so the function keeps a real body for the
    // addresses looked up inside it.
    static volatile int calls;
    calls = calls + 1;
}

TEST(JVStallMonitorFilter, AStacksFeatureIsItsFunctionsStartWithOrWithoutAnExportedSymbol)
{
    struct Case {
        const char* what;
        void (*function)();
        bool exported;
    };
    const Case cases[] = {
        { "exported", jvStallOtherFunction, true },
        { "not exported", stallLocalFunction, false },
    };
    for (const auto& c : cases) {
        auto start = reinterpret_cast<std::uintptr_t>(c.function);
        Dl_info info {};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(start), &info), 0) << c.what;
        // Guards the setup: if both functions were exported, or neither, the two rows would test
        // the same lookup.
        EXPECT_EQ(info.dli_saddr != nullptr, c.exported) << c.what;
        const char* slash = std::strrchr(info.dli_fname, '/');
        char expected[512];
        // The feature is the module's file name and the offset from its load base. For /a/b/prog
        // loaded at 0x5000 and a function at 0x6230 it is prog+0x1230.
        std::snprintf(expected, sizeof expected, "%s+0x%lx", slash ? slash + 1 : info.dli_fname,
            static_cast<unsigned long>(start - std::uintptr_t(info.dli_fbase)));
        for (std::uintptr_t inside : { 0, 1, 3 })
            EXPECT_EQ(JVStallMonitor::stackFeature(start + inside), expected) << c.what << " +" << inside;
    }
}

// The save callback overwrites the text each time, so the last save alone must carry the full
// count. Ten reports in the first monitor leave none for the second one 60 s later.
TEST(JVStallMonitorFilter, TheDaysCountsCarryOverToTheNextLaunch)
{
    std::string saved;
    std::uint64_t now = 1'000'000'000'000;
    {
        JVStallMonitor first;
        first.setFeatureStore("", [&saved](const std::string& json) { saved = json; });
        for (int i = 0; i < 10; ++i) {
            first.resetStatus();
            EXPECT_EQ(first.getFilterType(stackAt(jvStallOtherFunction, 0x3000 + i), now + i), JVStallMonitor::Report);
        }
    }
    JVStallMonitor next;
    next.setFeatureStore(saved, {});
    EXPECT_EQ(next.getFilterType(stackAt(jvStallOtherFunction), now + 60'000'000), JVStallMonitor::Suppressed);
    JVStallMonitor broken;
    // Text cut off in the middle is dropped and counting starts from nothing, so the first stall
    // is reported, here even with no save callback.
    broken.setFeatureStore("{\"stackFeatDict\": [", {});
    EXPECT_EQ(broken.getFilterType(stackAt(jvStallOtherFunction), now), JVStallMonitor::Report);
}

// Times are in seconds. The gap must be more than 10 s: 110.0 is refused after a dump at 100.0,
// 110.5 is allowed. The wait belongs to one code, so 2002 may follow 2001 after half a second, and
// refused questions do not prolong it.
TEST(JVStallMonitorFilter, DumpsOfOneCodeAreTenSecondsApart)
{
    JVStallMonitor monitor;
    EXPECT_TRUE(monitor.canReport(2001, 100.0));
    monitor.noteDump(2001, 100.0);
    struct Case {
        long code;
        double at;
        bool allowed;
    };
    for (auto c : { Case { 2001, 105.0, false }, Case { 2001, 110.0, false }, Case { 2001, 110.5, true },
             Case { 2002, 100.5, true } })
        EXPECT_EQ(monitor.canReport(c.code, c.at), c.allowed) << c.code << " at " << c.at;
    EXPECT_EQ(JVStallMonitor::dumpName(2009), "DumpWithBlockThreadTooMuch");
    EXPECT_EQ(JVStallMonitor::dumpName(2010), "DumpWithBlockAndBeKilled");
    EXPECT_EQ(JVStallMonitor::dumpName(1), "");
}

// Names the function around a return address by running addr2line, which also finds functions that
// dladdr cannot name. The result keeps its line break, so callers compare with "name\n"; a failed
// lookup gives an empty string and simply matches nothing.
std::string functionOf(std::uintptr_t address)
{
    Dl_info info {};
    link_map* module = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP)
        || !info.dli_fname || !module)
        return {};
    // addr2line takes the module's own addresses: the load bias off, which
    // is nothing for a program linked at a fixed address.
    char text[64];
    // A return address points behind its call, which can already be the next function, so one is
    // taken off. With a load bias of 0x555555554000, the address 0x555555555236 becomes 0x1235.
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(address - 1 - std::uintptr_t(module->l_addr)));
    std::string command = std::string("addr2line -f -e '") + info.dli_fname + "' " + text + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 512> line {};
        // With -f the function name is the first line and the source position the second, so one
        // read is enough.
        if (fgets(line.data(), int(line.size()), pipe))
            out = line.data();
        pclose(pipe);
    }
    return out;
}

TEST(JVStallMonitorRun, AMainThreadStallGivesOneDumpNamingTheBusyFunction)
{
    auto clock = ManualClock::install();
    JVStallMonitor monitor;
    struct Dump {
        long code;
        std::string name;
        std::vector<std::uintptr_t> stack;
    };
    auto dumps = std::make_shared<std::vector<Dump>>();
    monitor.setDumpWriter([dumps](long code, const std::string& name, const std::vector<std::uintptr_t>& stack) {
        dumps->push_back(Dump { code, name, stack });
    });
    monitor.start(pthread_self());
    // Quiet passes: nothing.
    for (int i = 0; i < 140; ++i) {
        // 140 steps of 0.05 s make 7 s, which carries the run past the 5 s launch window; a stall
        // begun earlier would be 2007 instead of 2001.
        clock->advance(0.05);
        monitor.waitUntilIdle();
    }
    EXPECT_TRUE(dumps->empty());
    // One pass that takes 6 s.
    DispatchQueue::main()->async([&] { jvStallBusyFunction(clock, monitor, 6.0); });
    // The block was only queued so far. It runs here, on the watched thread, and ends before the
    // locals it captured by reference go away.
    NSRunLoop::runUntilIdle();
    monitor.stop();
    ASSERT_EQ(dumps->size(), 1u);
    EXPECT_EQ((*dumps)[0].code, 2001);
    EXPECT_EQ((*dumps)[0].name, "DumpWithMainThreadBlock");
    // Any frame may match, since the top ones belong to the clock and wait calls that the busy
    // function makes.
    bool named = false;
    for (auto address : (*dumps)[0].stack)
        named = named || functionOf(address) == "jvStallBusyFunction\n";
    EXPECT_TRUE(named);
}

} // namespace

namespace {

struct StallDump {
    long code;
    std::string name;
    std::vector<std::uintptr_t> stack;
};

using StallDumps = std::shared_ptr<std::vector<StallDump>>;

// The writer shares ownership of the list, so it stays valid while either side holds it. Call this
// before start, and read the list only after waitUntilIdle or stop, since it has no lock.
StallDumps collectDumps(JVStallMonitor& monitor)
{
    auto dumps = std::make_shared<std::vector<StallDump>>();
    monitor.setDumpWriter([dumps](long code, const std::string& name, const std::vector<std::uintptr_t>& stack) {
        dumps->push_back(StallDump { code, name, stack });
    });
    return dumps;
}

void passQuietly(const std::shared_ptr<ManualClock>& clock, JVStallMonitor& monitor, double seconds, double step = 0.05)
{
    // Adding 0.05 twenty times may land a hair below 1.0, which would cost a 21st step. The small
    // slack keeps the count at 20.
    for (double passed = 0; passed < seconds - 1e-9; passed += step) {
        clock->advance(step);
        monitor.waitUntilIdle();
    }
}

// Starts a process for each frame it looks at, so it stops at the first match.
bool namesBusyFunction(const std::vector<std::uintptr_t>& stack)
{
    for (auto address : stack)
        if (functionOf(address) == "jvStallBusyFunction\n")
            return true;
    return false;
}

std::vector<long> codesOf(const StallDumps& dumps)
{
    std::vector<long> codes;
    for (const auto& d : *dumps)
        codes.push_back(d.code);
    return codes;
}

// Where the pass begins decides, not where it ends: it runs from 1 s to 9 s, well beyond the
// window, and is still one launch block.
TEST(JVStallMonitorRun, AStallBegunInTheLaunchWindowIsALaunchBlock)
{
    auto clock = ManualClock::install();
    JVStallMonitor monitor;
    auto dumps = collectDumps(monitor);
    monitor.start(pthread_self());
    passQuietly(clock, monitor, 1.0);
    // A pass that begins 1 s after the start, inside the first 5 s, and takes 8 s.
    DispatchQueue::main()->async([&] { jvStallBusyFunction(clock, monitor, 8.0); });
    NSRunLoop::runUntilIdle();
    monitor.stop();
    ASSERT_EQ(codesOf(dumps), (std::vector<long> { 2007 }));
    EXPECT_EQ((*dumps)[0].name, "DumpWithLaunchBlock");
    EXPECT_TRUE(namesBusyFunction((*dumps)[0].stack));
}

TEST(JVStallMonitorRun, ALongStretchOfHighCPUIsACPUBlockAndAFullMachineAnIntervalHigh)
{
    auto clock = ManualClock::install();
    JVStallMonitor monitor;
    auto dumps = collectDumps(monitor);
    JVStallConfiguration config;
    // One sample per period keeps the minute short to play.
    config.perStackInterval = config.checkPeriodTime;
    // Use is given in percent of one core, so two processors reach 80 % each at 160. The 95 below
    // stays under that and the 170 goes over it.
    config.cpuCount = 2;
    monitor.setConfiguration(config);
    auto usage = std::make_shared<double>(95);
    monitor.setCPUReader([usage] { return *usage; });
    monitor.start(pthread_self());
    // The first wait: no period is measured.
    passQuietly(clock, monitor, 4.0, 1.0);
    // 95 % of one core: 60 periods are not yet an alarm, the 61st is.
    passQuietly(clock, monitor, 60.0, 1.0);
    EXPECT_TRUE(dumps->empty());
    passQuietly(clock, monitor, 1.0, 1.0);
    EXPECT_EQ(codesOf(dumps), (std::vector<long> { 2003 }));
    EXPECT_EQ(dumps->back().name, "DumpWithCPUBlock");
    // After an alarm the next minute adds nothing.
    passQuietly(clock, monitor, 59.0, 1.0);
    EXPECT_EQ(dumps->size(), 1u);

    // Both processors above 80 %: one dump for the whole stretch.
    *usage = 170;
    passQuietly(clock, monitor, 5.0, 1.0);
    EXPECT_EQ(codesOf(dumps), (std::vector<long> { 2003, 2008 }));
    EXPECT_EQ(dumps->back().name, "DumpWithCPUIntervalHigh");
    // A quiet period ends the stretch; the next one is dumped again (once
    // the same code's 10 s have passed).
    *usage = 10;
    // The stretch was dumped on the first of its 5 s. With these 6 s and the next step, the
    // following dump comes 11 s later, just beyond the 10 s gap.
    passQuietly(clock, monitor, 6.0, 1.0);
    *usage = 170;
    passQuietly(clock, monitor, 1.0, 1.0);
    EXPECT_EQ(codesOf(dumps), (std::vector<long> { 2003, 2008, 2008 }));
    // Unknown use (a failed reading) counts for nothing.
    *usage = -1;
    passQuietly(clock, monitor, 3.0, 1.0);
    monitor.stop();
    EXPECT_EQ(dumps->size(), 3u);
}

// The first run survives its stall and clears its own marker, so the test keeps the last marker
// that was not empty and hands it to a second monitor, as a killed run would have left it.
TEST(JVStallMonitorRun, AProcessKilledInAStallSaysSoAtItsNextStart)
{
    auto clock = ManualClock::install();
    std::string marker, lastMarked;
    std::vector<std::string> saves;
    {
        JVStallMonitor first;
        auto dumps = collectDumps(first);
        first.setBlockMarkerStore("", [&](const std::string& json) {
            marker = json;
            saves.push_back(json);
            if (!json.empty())
                lastMarked = json;
        });
        first.start(pthread_self());
        passQuietly(clock, first, 7.0);
        DispatchQueue::main()->async([&] { jvStallBusyFunction(clock, first, 6.0); });
        NSRunLoop::runUntilIdle();
        // Quiet passes after the stall let the monitor see that it is over before stop.
        passQuietly(clock, first, 2.0);
        first.stop();
        EXPECT_EQ(codesOf(dumps), (std::vector<long> { 2001 }));
    }
    // The stall was marked once and cleared when its pass ended.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(marker, "");
    ASSERT_FALSE(lastMarked.empty());

    // The next start finds the marker a killed run left.
    JVStallMonitor next;
    auto dumps = collectDumps(next);
    std::vector<std::string> cleared;
    next.setBlockMarkerStore(lastMarked, [&](const std::string& json) { cleared.push_back(json); });
    next.start(pthread_self());
    // The clock is not moved here: the dump comes from the start itself, not from a new stall.
    next.waitUntilIdle();
    next.stop();
    ASSERT_EQ(codesOf(dumps), (std::vector<long> { 2010 }));
    EXPECT_EQ((*dumps)[0].name, "DumpWithBlockAndBeKilled");
    // Its stack, taken over by module and offset, still names the function.
    EXPECT_TRUE(namesBusyFunction((*dumps)[0].stack));
    // The marker is cleared exactly once, so a further start would not report the same kill again.
    EXPECT_EQ(cleared, (std::vector<std::string> { "" }));

    // A marker that does not read gives nothing.
    JVStallMonitor broken;
    auto none = collectDumps(broken);
    broken.setBlockMarkerStore("{\"frames\": [", [](const std::string&) {});
    broken.start(pthread_self());
    broken.waitUntilIdle();
    broken.stop();
    EXPECT_TRUE(none->empty());
}

TEST(JVStallMonitorRun, FrameKeysSurviveTheWayBackAndRefuseJunk)
{
    // Unlike a stack feature, a frame key keeps the exact address, 3 bytes in. It stores module
    // and offset because a module can be loaded elsewhere in the next run.
    auto address = reinterpret_cast<std::uintptr_t>(&jvStallOtherFunction) + 3;
    std::string key = JVStallMonitor::frameKey(address);
    EXPECT_NE(key.find("+0x"), std::string::npos);
    EXPECT_EQ(JVStallMonitor::addressOfKey(key), address);
    // Zero stands for no address. The rows cover a missing or unloaded module, a missing offset,
    // digits that are not hex, and an offset too large for 64 bits in a module that is loaded.
    for (const char* junk : { "", "+0x10", "nomodule+0x10", "x", "a+0x", "a+0xzz", "libc.so.6+0xfffffffffffffffffff" })
        EXPECT_EQ(JVStallMonitor::addressOfKey(junk), 0u) << junk;
}

} // namespace
