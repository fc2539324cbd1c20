/*
 * Checks Reachability and WifiInfo against a network state that the tests set by hand. A
 * ManualReachabilitySource is installed for the whole process; monitors and WifiInfo read their
 * answers from it at once, while change notifications pass through the main queue and need the run
 * loop to turn. The tests therefore call setState or setSource, run the loop, and then look at the
 * number of posts.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/WifiInfo.h"

namespace {

// Starts each test on the Wi-Fi network "Home" with an empty main queue, and takes the source away
// again afterwards.
class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_source = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi(WifiNetwork { "Home", "aa:bb:cc:dd:ee:ff" }));
        Reachability::setSource(m_source);
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        // The handler holds a plain pointer to this fixture, so it has to go before the fixture
        // does.
        NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
        Reachability::setSource(nullptr);
        // Runs what is still queued, so that no block of this test runs during the next one.
        NSRunLoop::runUntilIdle();
    }
    // Counts change notifications from `monitor`, checking they arrive on the main thread.
    void observe(const std::shared_ptr<Reachability>& monitor)
    {
        // The handler holds the monitor weakly. A strong reference would keep it alive after the
        // test's own reset(), and the source would never lose its last listener.
        NSNotificationCenter::defaultCenter().addObserver(m_observer, Reachability::kReachabilityChangedNotification,
            [this, weak = std::weak_ptr<Reachability>(monitor)](const NSNotification& n) {
                EXPECT_TRUE(DispatchQueue::isMainThread());
                if (n.object == weak.lock())
                    ++m_posts;
            });
    }

    std::shared_ptr<ManualReachabilitySource> m_source;
    // Stands for the observer when adding and removing it; the number inside is not used.
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
    // A plain int is enough, as the handler is expected on the main thread, where the tests read
    // it.
    int m_posts { 0 };
};

} // namespace

TEST_F(ReachabilityTest, ReportsTheSourcesState)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    EXPECT_EQ(monitor->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(monitor->reachabilityFlags(), kReachabilityFlagsReachable);
    EXPECT_TRUE(monitor->isReachable());
    EXPECT_TRUE(monitor->isReachableViaWiFi());
    EXPECT_FALSE(monitor->isReachableViaWWAN());

    // No notifier runs and the loop does not turn here: a monitor's answers follow the source
    // directly.
    m_source->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    EXPECT_TRUE(monitor->isReachableViaWWAN());
    // Cellular keeps the reachable bit and adds its own, so both are set.
    EXPECT_EQ(monitor->reachabilityFlags(), kReachabilityFlagsReachable | kReachabilityFlagsIsWWAN);
    m_source->setState(NetworkState::notReachable());
    EXPECT_FALSE(monitor->isReachable());
    EXPECT_EQ(monitor->reachabilityFlags(), 0u);
}

TEST_F(ReachabilityTest, NotifiesChangesOnTheMainQueueWhileTheNotifierRuns)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    observe(monitor);
    m_source->setState(NetworkState::notReachable());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 0) << "no notifier yet";
    EXPECT_FALSE(m_source->isMonitoring());

    ASSERT_TRUE(monitor->startNotifier());
    EXPECT_TRUE(m_source->isMonitoring());
    // The state was unreachable when the notifier started, so Wi-Fi is a change. The post is only
    // queued at this point, even though the call comes from the main thread.
    m_source->setState(NetworkState::viaWiFi());
    EXPECT_EQ(m_posts, 0) << "posted later, on the main queue";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 1);

    // Another network with the same reachability is no change.
    m_source->setState(NetworkState::viaWiFi(WifiNetwork { "Office", "11:22:33:44:55:66" }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 1);

    // Changes reported from another thread arrive on the main thread.
    std::thread([source = m_source] { source->setState(NetworkState::viaWWAN()); }).join();
    // The other thread has ended by now, so the second post can only be delivered by this loop.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_posts == 2; }));
    EXPECT_TRUE(monitor->isReachableViaWWAN());

    monitor->stopNotifier();
    // This was the only running notifier, so the source stops monitoring with it.
    EXPECT_FALSE(m_source->isMonitoring());
    m_source->setState(NetworkState::notReachable());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 2);
}

TEST_F(ReachabilityTest, SwitchingSourcesMovesRunningNotifiers)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    // Never started, this one shows that a monitor without a notifier also reads from the new
    // source.
    auto idle = Reachability::reachabilityForInternetConnection();
    observe(monitor);
    monitor->startNotifier();

    auto cellular = std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    Reachability::setSource(cellular);
    EXPECT_FALSE(m_source->isMonitoring());
    EXPECT_TRUE(cellular->isMonitoring());
    NSRunLoop::runUntilIdle();
    // Going from Wi-Fi to cellular by switching the source counts as a change, just as setState
    // would.
    EXPECT_EQ(m_posts, 1);
    EXPECT_TRUE(idle->isReachableViaWWAN());

    // The old source's changes no longer matter.
    m_source->setState(NetworkState::notReachable());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 1);

    // Switching to a source in the same state posts nothing.
    Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN()));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_posts, 1);
    EXPECT_FALSE(cellular->isMonitoring());

    // A monitor that goes away stops the source when it was the last listener.
    auto last = std::make_shared<ManualReachabilitySource>();
    Reachability::setSource(last);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(last->isMonitoring());
    // Destroyed without stopNotifier(), the monitor has to give up its listening by itself.
    monitor.reset();
    EXPECT_FALSE(last->isMonitoring());
    // A change after that must not reach the destroyed monitor.
    last->setState(NetworkState::viaWiFi());
    NSRunLoop::runUntilIdle();
}

TEST_F(ReachabilityTest, WifiInfoReadsTheJoinedNetworkAndCarrier)
{
    // WifiInfo needs no monitor; it asks the installed source. The name comes both as text and as
    // its bytes.
    Value info = WifiInfo::currentNetworkInfo();
    EXPECT_EQ(info["SSID"].stringValue(), "Home");
    EXPECT_EQ(info["BSSID"].stringValue(), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(info["SSIDDATA"].dataValue(), bytesFromString("Home"));
    EXPECT_EQ(WifiInfo::currentSSID(), "Home");
    EXPECT_EQ(WifiInfo::currentBSSID(), "aa:bb:cc:dd:ee:ff");

    NetworkState phone = NetworkState::viaWWAN(kRadioAccessTechnologyHSDPA);
    phone.carrierISOCountryCode = "cn";
    m_source->setState(phone);
    // On cellular there is no joined network: the dictionary is nil and the name an empty
    // optional, not an empty string.
    EXPECT_TRUE(WifiInfo::currentNetworkInfo().isNil());
    EXPECT_FALSE(WifiInfo::currentSSID());
    EXPECT_EQ(WifiInfo::currentRadioAccessTechnology(), kRadioAccessTechnologyHSDPA);
    EXPECT_EQ(WifiInfo::carrierISOCountryCode(), "cn");

    // On Wi-Fi without a known network, nothing is made up.
    m_source->setState(NetworkState::viaWiFi());
    EXPECT_TRUE(WifiInfo::currentNetworkInfo().isNil());
    EXPECT_FALSE(WifiInfo::currentBSSID());
    // The "cn" of the state before does not linger. A missing country code is an empty string,
    // unlike the missing BSSID above.
    EXPECT_EQ(WifiInfo::carrierISOCountryCode(), "");
}
