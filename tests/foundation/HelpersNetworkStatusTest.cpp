#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/helpers/JVNetworkStatus.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace {

NetworkState cellular(std::string radio, bool wwanFlag = true)
{
    NetworkState state = NetworkState::viaWWAN(std::move(radio));
    if (!wwanFlag)
        state.flags &= ~kReachabilityFlagsIsWWAN;
    return state;
}

class HelpersNetworkStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_source = std::make_shared<ManualReachabilitySource>(NetworkState::notReachable());
        Reachability::setSource(m_source);
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        NSRunLoop::runUntilIdle();
        Reachability::setSource(nullptr);
    }
    void change(NetworkState state)
    {
        m_source->setState(std::move(state));
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<ManualReachabilitySource> m_source;
};

} // namespace

TEST_F(HelpersNetworkStatusTest, ClassifiesEveryRoad)
{
    struct Case {
        const char* name;
        NetworkState state;
        JVNetworkStatus expected;
    };
    NetworkState wifiWithCellular = NetworkState::viaWiFi();
    wifiWithCellular.radioAccessTechnology = kRadioAccessTechnologyLTE;
    wifiWithCellular.flags |= kReachabilityFlagsIsWWAN;
    const std::vector<Case> cases = {
        { "not reachable", NetworkState::notReachable(), kJVNetworkStatusNotReachable },
        { "wifi", NetworkState::viaWiFi(), kJVNetworkStatusWiFi },
        { "wifi whatever the cellular state", wifiWithCellular, kJVNetworkStatusWiFi },
        { "lte", cellular(kRadioAccessTechnologyLTE), kJVNetworkStatus4G },
        { "wcdma", cellular(kRadioAccessTechnologyWCDMA), kJVNetworkStatus3G },
        { "hsdpa", cellular(kRadioAccessTechnologyHSDPA), kJVNetworkStatus3G },
        { "hsupa", cellular(kRadioAccessTechnologyHSUPA), kJVNetworkStatus3G },
        { "ev-do 0", cellular(kRadioAccessTechnologyCDMAEVDORev0), kJVNetworkStatus3G },
        { "ev-do A", cellular(kRadioAccessTechnologyCDMAEVDORevA), kJVNetworkStatus3G },
        { "ev-do B", cellular(kRadioAccessTechnologyCDMAEVDORevB), kJVNetworkStatus3G },
        { "ehrpd", cellular(kRadioAccessTechnologyeHRPD), kJVNetworkStatus3G },
        { "edge", cellular(kRadioAccessTechnologyEdge), kJVNetworkStatus2G },
        { "gprs", cellular(kRadioAccessTechnologyGPRS), kJVNetworkStatus2G },
        { "cdma 1x", cellular(kRadioAccessTechnologyCDMA1x), kJVNetworkStatus2G },
        { "unlisted radio", cellular(kRadioAccessTechnologyNR), kJVNetworkStatusUnknown },
        { "no radio named", cellular(""), kJVNetworkStatusUnknown },
        { "cellular without the flag", cellular(kRadioAccessTechnologyLTE, false), kJVNetworkStatusUnknown },
    };
    for (const auto& c : cases) {
        m_source->setState(c.state);
        EXPECT_EQ(JV_NetworkStatus(), c.expected) << c.name;
    }
}

TEST_F(HelpersNetworkStatusTest, ReachableAnswers)
{
    m_source->setState(NetworkState::notReachable());
    EXPECT_FALSE(JV_NetworkReachable());
    EXPECT_FALSE(JV_NetworkWWANReachable());
    m_source->setState(cellular(kRadioAccessTechnologyLTE));
    EXPECT_TRUE(JV_NetworkReachable());
    EXPECT_TRUE(JV_NetworkWWANReachable());
    m_source->setState(NetworkState::viaWiFi());
    EXPECT_TRUE(JV_NetworkReachable());
    EXPECT_FALSE(JV_NetworkWWANReachable());
}

TEST_F(HelpersNetworkStatusTest, ObserversHearChangesAndKeepTheirFirstHandler)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    auto observer = std::make_shared<NSObject>();
    std::vector<JVNetworkStatus> first, second;
    jv_addNetworkStatusObserver(monitor, observer, [&](JVNetworkStatus s) { first.push_back(s); });
    jv_addNetworkStatusObserver(monitor, observer, [&](JVNetworkStatus s) { second.push_back(s); });
    EXPECT_TRUE(jv_isListening(*monitor));
    EXPECT_TRUE(monitor->isNotifying());

    change(NetworkState::viaWiFi());
    change(cellular(kRadioAccessTechnologyEdge));
    EXPECT_EQ(first, (std::vector<JVNetworkStatus> { kJVNetworkStatusWiFi, kJVNetworkStatus2G }));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(jv_internalNetworkStatusHandler(*observer));
}

TEST_F(HelpersNetworkStatusTest, ObserversAreToldInOrder)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    std::vector<std::string> calls;
    auto a = std::make_shared<NSObject>();
    auto b = std::make_shared<NSObject>();
    jv_addNetworkStatusObserver(monitor, a, [&](JVNetworkStatus) { calls.push_back("a"); });
    jv_addNetworkStatusObserver(monitor, b, [&](JVNetworkStatus) { calls.push_back("b"); });
    change(NetworkState::viaWiFi());
    EXPECT_EQ(calls, (std::vector<std::string> { "a", "b" }));
}

TEST_F(HelpersNetworkStatusTest, StopsListeningWhenEveryObserverIsGone)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    int calls = 0;
    {
        auto observer = std::make_shared<NSObject>();
        jv_addNetworkStatusObserver(monitor, observer, [&](JVNetworkStatus) { ++calls; });
        change(NetworkState::viaWiFi());
        EXPECT_EQ(calls, 1);
    }
    change(NetworkState::notReachable());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(jv_isListening(*monitor));
    EXPECT_FALSE(monitor->isNotifying());
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(Reachability::kReachabilityChangedNotification), 0u);

    // A new observer starts it again.
    auto observer = std::make_shared<NSObject>();
    jv_addNetworkStatusObserver(monitor, observer, [&](JVNetworkStatus) { ++calls; });
    change(NetworkState::viaWiFi());
    EXPECT_EQ(calls, 2);
}

TEST_F(HelpersNetworkStatusTest, ChangesOfAnotherMonitorAreIgnored)
{
    auto monitor = Reachability::reachabilityForInternetConnection();
    auto other = Reachability::reachabilityForInternetConnection();
    auto observer = std::make_shared<NSObject>();
    int calls = 0;
    jv_addNetworkStatusObserver(monitor, observer, [&](JVNetworkStatus) { ++calls; });
    jv_reachabilityChanged(monitor, NSNotification { Reachability::kReachabilityChangedNotification, other, Value() });
    EXPECT_EQ(calls, 0);
    jv_reachabilityChanged(monitor, NSNotification { Reachability::kReachabilityChangedNotification, monitor, Value() });
    EXPECT_EQ(calls, 1);
}
