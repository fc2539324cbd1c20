// The SIG online watch on a scheduler the test drives: the report wait and
// the answer wait after a command, the offline pass, the patrol period and
// its pass, and stopping, which must leave no timer that still acts.

#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/mesh/sig/JVSIGMeshNodeOnlineManager.h"

namespace {

// Tasks run in time order when the test moves the clock.
class PatrolClock {
public:
    // The returned function holds a pointer to this clock, so the clock must outlive whoever
    // schedules on it. Nothing here can cancel a task: a timer that was replaced or stopped still
    // runs, and the manager has to make it do nothing.
    MeshScheduler scheduler()
    {
        return [this](TimeInterval seconds, Task task) { m_tasks.push_back({ m_now + seconds, m_order++, std::move(task) }); };
    }
    // Runs the tasks due up to the new time, those queued along the way included, and then leaves
    // the clock exactly there.
    void advance(double seconds)
    {
        double until = m_now + seconds;
        while (true) {
            // Searched afresh on each turn because a task may have queued others. Equal times are
            // settled by the order of queueing, which keeps runs repeatable.
            auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                [](const Timed& a, const Timed& b) { return std::tie(a.at, a.order) < std::tie(b.at, b.order); });
            // The small margin lets a task due exactly at the end run even when adding up
            // fractions of seconds has put it a hair later.
            if (next == m_tasks.end() || next->at > until + 1e-9)
                break;
            // The task is taken out and erased before it runs. It may push to m_tasks, which can
            // move the elements and leave next pointing nowhere.
            Timed t = std::move(*next);
            m_tasks.erase(next);
            // Set before the call, so that hooks record the due time and new delays count from it,
            // not from the end of the jump.
            m_now = t.at;
            t.task();
        }
        m_now = until;
    }
    double now() const { return m_now; }

private:
    struct Timed {
        double at;
        std::uint64_t order;
        Task task;
    };
    std::vector<Timed> m_tasks;
    double m_now { 0 };
    std::uint64_t m_order { 0 };
};

std::shared_ptr<JarvoSmartDeviceModel> sigDevice(const std::string& nodeId, bool online)
{
    auto device = std::make_shared<JarvoSmartDeviceModel>();
    device->setDeviceType(12);
    device->setDevId("dev" + nodeId);
    device->setNodeId(nodeId);
    device->setIsMeshBleOnline(online);
    return device;
}

// Joins a manager to the test's clock and records what it asks and marks, with times. The hooks
// capture this, so a Watch must stay where it was built. The manager is declared last and is
// released before the clock and lists its hooks use.
struct Watch {
    PatrolClock clock;
    bool login { true };
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
    std::vector<std::pair<double, std::string>> gets;
    std::vector<std::pair<double, std::string>> offline;
    std::shared_ptr<JVSIGMeshNodeOnlineManager> online;

    Watch()
    {
        JVSIGMeshNodeOnlineManager::Hooks hooks;
        // Login and devices are read at the moment of the call, so a test can set them after
        // construction.
        hooks.isLogin = [this] { return login; };
        hooks.devices = [this] { return devices; };
        hooks.sendOnOffGet = [this](const Bytes& a) {
            // Four hex digits and a terminator; the address must hold at least two bytes.
            char text[8];
            std::snprintf(text, sizeof text, "%02x%02x", a[0], a[1]);
            gets.push_back({ clock.now(), text });
        };
        hooks.markOffline = [this](const std::shared_ptr<JarvoSmartDeviceModel>& d) {
            // The flag is really cleared, so passes that follow see the device as offline.
            d->setIsMeshBleOnline(false);
            offline.push_back({ clock.now(), d->nodeId() });
        };
        online = JVSIGMeshNodeOnlineManager::create(std::move(hooks), clock.scheduler());
    }
};

} // namespace

// Two waits of 2 s follow one another: the get goes out at 2.0 and the node is marked offline at
// 4.0. The steps stop just before and just after those moments, at 1.9, 2.1 and 4.1.
TEST(SigMeshOnlinePatrolTest, ACommandWithoutAReportIsAskedThenMarkedOffline)
{
    Watch w;
    w.devices = { sigDevice("0005", true) };
    w.online->addToOperateRecordList("0005", false);
    w.clock.advance(1.9);
    EXPECT_TRUE(w.gets.empty());
    w.clock.advance(0.2);
    ASSERT_EQ(w.gets.size(), 1u);
    EXPECT_EQ(w.gets[0], (std::pair<double, std::string> { 2.0, "0005" }));
    w.clock.advance(2.0);
    ASSERT_EQ(w.offline.size(), 1u);
    EXPECT_EQ(w.offline[0], (std::pair<double, std::string> { 4.0, "0005" }));
    EXPECT_EQ(w.online->waitingNodes(), 0u);
}

TEST(SigMeshOnlinePatrolTest, RecordsTableOfReportsAndRepeats)
{
    struct Case {
        const char* name;
        // Plays the start of a story; the loop then lets 20 s pass, enough for both waits to run
        // out if they still act.
        std::function<void(Watch&)> play;
        std::size_t gets;
        std::size_t offline;
    } cases[] = {
        { "a report within 2 s cancels both waits",
            [](Watch& w) {
                w.online->addToOperateRecordList("0005", false);
                w.clock.advance(1.0);
                w.online->removeFromOperateRecordListWhenNodeReport("0005");
            },
            0, 0 },
        { "a report after the get saves the node",
            [](Watch& w) {
                w.online->addToOperateRecordList("0005", false);
                w.clock.advance(3.0);
                w.online->removeFromOperateRecordListWhenNodeReport("0005");
            },
            1, 0 },
        { "an unacknowledged command records nothing",
            [](Watch& w) { w.online->addToOperateRecordList("0005", true); }, 0, 0 },
        { "an empty node id records nothing", [](Watch& w) { w.online->addToOperateRecordList("", false); }, 0, 0 },
        { "two commands within 2 s leave one timer, the second's",
            [](Watch& w) {
                w.online->addToOperateRecordList("0005", false);
                w.clock.advance(1.5);
                // The second command at 1.5 moves the get from 2.0 to 3.5. At 2.5 nothing has been
                // asked, and the node goes offline at 5.5.
                w.online->addToOperateRecordList("0005", false);
                w.clock.advance(1.0);
                EXPECT_TRUE(w.gets.empty()) << "the first timer no longer acts";
            },
            1, 1 },
        { "stopping cancels the node timers",
            [](Watch& w) {
                w.online->addToOperateRecordList("0005", false);
                // The get went out at 2.0, so the stop at 2.5 falls within the answer wait, which
                // would have ended at 4.0.
                w.clock.advance(2.5);
                w.online->invalidateAllTimers();
            },
            1, 0 },
    };
    for (auto& c : cases) {
        Watch w;
        w.devices = { sigDevice("0005", true) };
        c.play(w);
        w.clock.advance(20);
        EXPECT_EQ(w.gets.size(), c.gets) << c.name;
        EXPECT_EQ(w.offline.size(), c.offline) << c.name;
    }
}

// The period is 6 s per device, held between 120 and 600: 30 devices give 180, while 3 would give
// 18 and get 120, and 150 would give 900 and get 600.
TEST(SigMeshOnlinePatrolTest, PatrolPeriodGrowsWithTheHome)
{
    for (auto [devices, period] : { std::pair { 1, 120.0 }, { 3, 120.0 }, { 20, 120.0 }, { 30, 180.0 }, { 50, 300.0 },
             { 100, 600.0 }, { 150, 600.0 } })
        EXPECT_DOUBLE_EQ(JVSIGMeshNodeOnlineManager::patrolPeriod(std::size_t(devices)), period) << devices;
}

TEST(SigMeshOnlinePatrolTest, OfflinePassThenPatrolPassThenTheNextPeriod)
{
    Watch w;
    w.devices = { sigDevice("0100", false), sigDevice("0108", true), sigDevice("0110", false), sigDevice("0118", true) };
    w.online->queryOffLineNodeStatus();
    EXPECT_TRUE(w.online->queryOfflineIsRunning());
    // A second call during a pass must add no gets, or 0100 and 0110 would appear twice below.
    w.online->queryOffLineNodeStatus();
    w.clock.advance(1.3);
    EXPECT_EQ(w.gets, (std::vector<std::pair<double, std::string>> { { 0.0, "0100" }, { 0.6, "0110" } }))
        << "offline devices only, 0.6 s apart, one pass at a time";
    EXPECT_FALSE(w.online->queryOfflineIsRunning());
    EXPECT_TRUE(w.online->patrolArmed());
    w.gets.clear();
    // The clock now stands at 121.21. Four devices give the shortest period, 120 s, so the patrol
    // has asked 0108 and its report still comes in time.
    w.clock.advance(119.91);
    EXPECT_TRUE(w.online->isPatroling());
    w.online->removeFromOperateRecordListWhenNodeReport("0108");
    w.clock.advance(10.0);
    ASSERT_EQ(w.gets.size(), 2u);
    EXPECT_EQ(w.gets[0].second, "0108");
    EXPECT_EQ(w.gets[1].second, "0118");
    // The times are sums of fractions, so the 5 s gap is compared with a tolerance.
    EXPECT_NEAR(w.gets[1].first - w.gets[0].first, 5.0, 1e-6);
    EXPECT_EQ(w.offline.size(), 1u) << "0118 did not answer";
    EXPECT_FALSE(w.online->isPatroling());
    EXPECT_TRUE(w.online->patrolArmed()) << "the next period";
}

TEST(SigMeshOnlinePatrolTest, EmptyPassesNotLoggedInAndStopping)
{
    Watch none;
    none.online->queryOffLineNodeStatus();
    EXPECT_FALSE(none.online->queryOfflineIsRunning()) << "an empty pass finishes at once";
    EXPECT_FALSE(none.online->patrolArmed()) << "a home without SIG devices arms no patrol";

    Watch out;
    out.login = false;
    out.devices = { sigDevice("0100", false) };
    out.online->queryOffLineNodeStatus();
    out.online->startPatrol();
    // Longer than the longest period of 600 s, so a patrol that had been armed would have shown
    // itself.
    out.clock.advance(700);
    EXPECT_TRUE(out.gets.empty());

    Watch allOffline;
    allOffline.devices = { sigDevice("0100", false) };
    allOffline.online->startPatrol();
    allOffline.clock.advance(121);
    EXPECT_FALSE(allOffline.online->patrolArmed()) << "nobody online: no pass and no next patrol";
    EXPECT_TRUE(allOffline.gets.empty());

    Watch stopped;
    stopped.devices = { sigDevice("0100", true), sigDevice("0108", true) };
    stopped.online->startPatrol();
    // Half a second into the pass: 0100 has been asked and its answer wait is open, while 0108 is
    // not due until 5 s after the first get.
    stopped.clock.advance(120.5);
    EXPECT_TRUE(stopped.online->isPatroling());
    stopped.online->invalidateAllTimers();
    stopped.clock.advance(700);
    EXPECT_EQ(stopped.gets.size(), 1u) << "the pass stops at its next device";
    EXPECT_TRUE(stopped.offline.empty()) << "and its answer wait no longer acts";
    EXPECT_FALSE(stopped.online->patrolArmed());
}
