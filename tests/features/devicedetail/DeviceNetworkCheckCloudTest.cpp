// The network check against the local cloud and simulated devices on a
// test broker: the simulator answers the signal query (MQTT 22, answer on
// 23), the cloud gives the threshold and the device's facts. Verdicts for
// an answering, a weak, a silent and an offline device; the verdict table
// itself; the steps' states on the clock.
#include <cmath>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "features/devicedetail/ui/JVDeviceDetailCells.h"
#include "tests/features/devicedetail/DeviceDetailScreenFixture.h"
#include "tests/support/ReferenceImage.h"

#include "foundation/localization/NSStringJVLocalized.h"

#include "features/devicedetail/network/JXDeviceDetailDetectingResultCell.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkServiceModel.h"
#include "features/devicedetail/network/JXDeviceDetailNetworkViewController.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"

namespace {

using Verdict = JXDeviceDetailNetworkServiceModel::Verdict;
using Model = JXDeviceDetailNetworkServiceModel;

// Ties three parts into one run: the cloud inherited from the base fixture, a broker with a
// simulated lamp on it, and a network source the test sets by hand. Tests on `plug-2` use the same
// set-up but never touch the lamp.
class DeviceNetworkCheckCloudTest : public DeviceDetailScreenFixture {
protected:
    void SetUp() override
    {
        DeviceDetailScreenFixture::SetUp();
        // A fatal assertion in the base `SetUp` only returns from that function, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The source is shared by the whole process, so the current one is kept here and put back
        // in `TearDown`; otherwise later tests would see this fixture's network.
        previousSource = Reachability::source();
        net = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi(WifiNetwork { "Home", "aa:bb:cc:dd:ee:ff" }));
        Reachability::setSource(net);
        // The broker has to listen before the channel and the lamp connect to it in the next
        // steps.
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_netcheck", kLamp));
        lamp = devicekit::simulatedDevice(broker, kLamp, kKey, Value::dict());
        ASSERT_TRUE(lamp->start());
        // Starting the lamp does not make it ready at once. Waiting here keeps a test from sending
        // its query to a simulator that cannot answer yet.
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));
        // `ip` sits at the top level and `mac` inside `extProperties`; the tests expect to read
        // both back through the model's facts.
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kLamp,
            Value::dict({ { "ip", "192.0.2.10" }, { "extProperties", Value::dict({ { "mac", "aa:bb:cc:00:11:22" } }) } })));
    }

    void TearDown() override
    {
        lamp.reset();
        // googletest runs `TearDown` even after a fatal failure in `SetUp`, so the channel may
        // never have been made.
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        Reachability::setSource(previousSource);
        DeviceDetailScreenFixture::TearDown();
    }

    // Runs a check of the device to its end, the clock moving.
    std::shared_ptr<Model> check(const std::string& devId)
    {
        auto model = std::make_shared<Model>();
        // The counter is held by a shared pointer that the callback copies, because the model is
        // returned and may call back after this function has ended.
        auto refreshes = std::make_shared<int>(0);
        model->setDataDidChanged([refreshes] { ++*refreshes; });
        model->setDeviceId(devId);
        model->startDetecting();
        // Both conditions are needed: the last step must be over and the header must have left its
        // detecting state.
        EXPECT_TRUE(until([&] { return model->detectingTarget() == Model::Finished && model->stateForHeader() != Verdict::Detecting; }));
        // The facts come after the verdict.
        int seen = *refreshes;
        // The result is not asserted, so a check that brings no further refresh still goes on and
        // returns its model. `notInSameWifi` ends the wait without a refresh.
        until([&] { return *refreshes > seen || model->notInSameWifi(); });
        settle();
        return model;
    }

    // Returns the value of the first fact with this key, or an empty string when there is none. A
    // missing fact and an empty one therefore look the same to the caller.
    std::string fact(const Model& model, const std::string& key)
    {
        for (const auto& f : model.facts())
            if (f.titleKey == key)
                return f.value;
        return "";
    }

    // Declared first, so it is destroyed last, after the channel and the lamp that connect to it.
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
    std::shared_ptr<ManualReachabilitySource> net;
    std::shared_ptr<ReachabilitySource> previousSource;
};

} // namespace

TEST(DeviceNetworkVerdictTest, VerdictByReachSignalAndThreshold)
{
    struct Case {
        bool unreachable, answered;
        const char* signal;
        std::int64_t threshold;
        Verdict verdict;
    };
    // The threshold itself still counts as good: -70 against -70 passes, -75 does not. The two
    // garbage rows match what a signal of 0 would give, as 0 is above -70 but below 10.
    // Unreachable wins over everything, even an answer with a strong signal.
    for (const auto& c : std::vector<Case> {
             { false, true, "-60", -70, Verdict::Good },
             { false, true, "-70", -70, Verdict::Good },
             { false, true, "-75", -70, Verdict::Weak },
             { false, true, "80", 50, Verdict::Good },
             { false, true, "garbage", -70, Verdict::Good },
             { false, true, "garbage", 10, Verdict::Weak },
             // Silence is never good, whatever the threshold.
             { false, false, "", -70, Verdict::Silent },
             { false, false, "-40", -70, Verdict::Silent },
             { true, true, "-40", -70, Verdict::Unreachable },
             { true, false, "", -70, Verdict::Unreachable },
         }) {
        SCOPED_TRACE(std::string(c.signal) + " vs " + std::to_string(c.threshold));
        EXPECT_EQ(Model::verdict(c.unreachable, c.answered, c.signal, c.threshold), c.verdict);
    }
}

TEST_F(DeviceNetworkCheckCloudTest, AnAnsweringDeviceIsGoodAndShowsItsFacts)
{
    lamp->setSignal(-60);
    auto model = check(kLamp);
    EXPECT_EQ(model->stateForHeader(), Verdict::Good);
    EXPECT_EQ(model->threshold(), -70);
    EXPECT_EQ(fact(*model, "jv_wifi_strength"), "-60");
    EXPECT_EQ(fact(*model, "jv_ip_addr"), "192.0.2.10");
    EXPECT_EQ(fact(*model, "jv_mac_addr"), "aa:bb:cc:00:11:22");
    auto commands = lamp->commands();
    // Guards the next line, since `back()` on an empty vector is undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().protocol, 22);
}

TEST_F(DeviceNetworkCheckCloudTest, ASignalBelowTheProductsThresholdIsWeak)
{
    // The stored product is read, changed in one field and written back, so its other fields stay.
    // The same -60 that is good against -70 falls below -50 here and turns weak.
    auto product = *CloudHomeStore(cloud->store()).product("lamp.p");
    product.set("rssiThreshold", -50);
    ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(product));
    lamp->setSignal(-60);
    auto model = check(kLamp);
    EXPECT_EQ(model->threshold(), -50);
    EXPECT_EQ(model->stateForHeader(), Verdict::Weak);
}

TEST_F(DeviceNetworkCheckCloudTest, ASilentDeviceGetsItsOwnVerdictAndNoSignalLine)
{
    // With no signal set, the simulator leaves the query unanswered. The address is still expected
    // below because it comes from the cloud, not from the device.
    lamp->setSignal(std::nullopt);
    auto model = check(kLamp);
    EXPECT_EQ(model->stateForHeader(), Verdict::Silent);
    EXPECT_EQ(fact(*model, "jv_wifi_strength"), "");
    EXPECT_EQ(fact(*model, "jv_ip_addr"), "192.0.2.10");
}

TEST_F(DeviceNetworkCheckCloudTest, AnOfflineDeviceIsUnreachableWithTheReasonForThePhonesState)
{
    struct Case {
        bool phoneOnline;
        const char* card;
    };
    addCloudDevice("plug-2", "plug.p", false);
    sync("plug-2");
    settle();
    // The device stays the same in both rounds and only the phone's network changes, so a
    // different card can come only from the phone's state. The verdict must not change with it.
    for (auto [phoneOnline, card] : { Case { true, "jv_dndr_network_not_around_device" }, Case { false, "jv_dndr_network_error" } }) {
        SCOPED_TRACE(phoneOnline);
        net->setState(phoneOnline ? NetworkState::viaWiFi(WifiNetwork { "Home", "aa:bb:cc:dd:ee:ff" }) : NetworkState::notReachable());
        auto model = check("plug-2");
        EXPECT_EQ(model->stateForHeader(), Verdict::Unreachable);
        ASSERT_EQ(model->cards().size(), 1u);
        EXPECT_EQ(model->cards()[0].titleKey, card);
        EXPECT_TRUE(model->facts().empty());
    }
}

TEST_F(DeviceNetworkCheckCloudTest, AnUnreachableDevicesCardShowsTheErrorMarkAndItsSuggestion)
{
    addCloudDevice("plug-2", "plug.p", false);
    sync("plug-2");
    settle();
    auto page = std::make_shared<JXDeviceDetailNetworkViewController>();
    // The id is set before the push because the page starts the check by itself; this test never
    // calls `startDetecting`.
    page->setDevId("plug-2");
    nav->pushViewController(page, false);
    ASSERT_TRUE(until([&] { return page->serviceModel()->detectingTarget() == Model::Finished; }));
    settle();
    auto card = std::dynamic_pointer_cast<JXDeviceDetailDetectingResultCell>(
        UITestDriver::findViewWithAccessibilityIdentifier("network_card_0"));
    ASSERT_TRUE(card) << "the failure is a card, not a plain line";
    // Two null images would also compare equal, so the next assertion is what proves that the icon
    // was really loaded.
    EXPECT_EQ(card->iconView()->image(), UIImage::imageNamed(JXDeviceDetailDetectingResultCell::kErrorIcon));
    ASSERT_TRUE(card->iconView()->image()) << "the error mark is in the bundle";
    EXPECT_EQ(card->titleLabel()->text(), "The device is offline");
    EXPECT_FALSE(card->contentLabel()->isHidden());
    EXPECT_EQ(card->contentLabel()->text(), "Check that the device has power and is within reach of its Wi-Fi.");
    EXPECT_GT(card->contentLabel()->frame().origin.y, card->titleLabel()->frame().origin.y + card->titleLabel()->frame().size.height)
        << "the suggestion sits under the title";
    // The height computed from the texts alone must agree with the height of the cell on screen,
    // or the suggestion could be cut off or leave a gap.
    EXPECT_DOUBLE_EQ(card->frame().size.height,
        JXDeviceDetailDetectingResultCell::heightForRecord(jv_localized("jv_dndr_network_not_around_device"),
            jv_localized("jv_dndr_network_not_around_device_suggest")));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "network_check_unreachable"));

    // A normal record: the arrow, no suggestion.
    card->loadData(Value::dict({ { "title", jv_localized("jv_dndr_network_normal") }, { "subTitle", "" }, { "isNormal", true } }));
    // This is the cell that just showed the error, so loading a normal record has to replace the
    // icon and hide the old suggestion.
    EXPECT_EQ(card->iconView()->image(), UIImage::imageNamed(JXDeviceDetailDetectingResultCell::kNormalIcon));
    ASSERT_TRUE(card->iconView()->image());
    EXPECT_TRUE(card->contentLabel()->isHidden());
}

TEST(DeviceNetworkResultCardHeight, GrowsWithTheSuggestionOnly)
{
    const std::string shortTip = "Retry.";
    std::string longTip;
    for (int i = 0; i < 60; ++i)
        longTip += "suggestion ";
    // An empty suggestion adds neither text nor margin, which leaves exactly 50.
    EXPECT_DOUBLE_EQ(JXDeviceDetailDetectingResultCell::heightForRecord("Network normal", ""), 50);
    const double one = JXDeviceDetailDetectingResultCell::heightForRecord("Unreachable", shortTip);
    const double many = JXDeviceDetailDetectingResultCell::heightForRecord("Unreachable", longTip);
    EXPECT_GT(one, 50) << "title, suggestion and 30 of margins";
    EXPECT_GT(many, one) << "a long suggestion wraps and the card grows";
    EXPECT_EQ(many, std::floor(many)) << "heights are whole points";
}

TEST_F(DeviceNetworkCheckCloudTest, StepsRunOneAfterAnotherOnTheClock)
{
    lamp->setSignal(-60);
    auto model = std::make_shared<Model>();
    model->setDeviceId(kLamp);
    model->startDetecting();
    ASSERT_TRUE(arrived([&] { return model->detectingTarget() == Model::Connection; }));
    auto states = [&] {
        std::vector<int> out;
        for (const auto& s : model->steps())
            out.push_back(s.state);
        return out;
    };
    // The step under way holds 2, a completed one 1 and those still to come 0. The list becomes 1,
    // 2, 0 once the signal step begins.
    EXPECT_EQ(states(), (std::vector<int> { 2, 0, 0 }));
    // A second start before the first threshold answer would be ignored;
    // this one comes after it and restarts at step 1.
    clock->advance(1.4);
    // Moving the clock makes timers due, and the run loop then handles what they queued. After 1.4
    // seconds the first step still holds, and after 1.6 in all the second has begun, so the change
    // is pinned between the two.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(model->detectingTarget(), Model::Connection);
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(model->detectingTarget(), Model::Signal);
    EXPECT_EQ(states(), (std::vector<int> { 1, 2, 0 }));
    ASSERT_TRUE(until([&] { return model->detectingTarget() == Model::Finished; }));
    // The steps are cleared at the end, so their states can be read only while the check runs.
    EXPECT_TRUE(model->steps().empty());
}

TEST_F(DeviceNetworkCheckCloudTest, TheSettingsRowOpensTheCheckPage)
{
    lamp->setSignal(-60);
    ASSERT_TRUE(open(Value::dict({ { "devId", kLamp } })));
    ASSERT_TRUE(tap(jv_localized("jv_device_network_status_init")));
    // The cast gives null unless the tap really put the check page on top of the stack.
    auto page = std::dynamic_pointer_cast<JXDeviceDetailNetworkViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // The facts arrive after the verdict, so waiting for the verdict alone could look for the
    // address too early.
    ASSERT_TRUE(until([&] { return page->serviceModel()->stateForHeader() == Verdict::Good && !page->serviceModel()->facts().empty(); }));
    settle();
    EXPECT_TRUE(shows("The network is good"));
    EXPECT_TRUE(shows("192.0.2.10"));
}
