// The demo lamp's script panel end to end: the local cloud describes and
// serves the bundle, the panel factory prepares and opens it on a warm
// bridge, the panel's tap goes out through the real device kit over
// mosquitto (TLS on loopback) to a simulated lamp, and the lamp's report
// comes back to the script as "dpDataChange" and redraws the panel.
#include <gtest/gtest.h>

#include "features/home/actions/JVDeviceAnswerWatch.h"
#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelService.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPanelViewController.h"
#include "features/panel/script/JVRCTPreloadBridge.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/panel/script/CloudLampPanelFixture.h"
#include "tests/features/panel/script/PanelTestSettings.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tests/support/ClockWaits.h"

namespace {

class LampPanelEndToEndTest : public CloudLampPanelFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        usePanelApp();
        ASSERT_NO_FATAL_FAILURE(
            putLamp({ "uid-lamp", "Desk lamp", "demo.lamp", "demolamp", "tools/cloud/bundles/demolamp_1.0.0" }));
        ASSERT_NO_FATAL_FAILURE(connectLamp("iOS_test_script_panel"));
        showWindow();
    }

    std::shared_ptr<JVRCTPanelViewController> openPanel()
    {
        std::optional<std::optional<NSError>> answer;
        JVPanelViewControllerFactory::gotoPanelViewControllerWithDevice(cache->getDeviceInfoWithDevId("lamp1"), nullptr,
            Value(), Value(), [&](const std::optional<NSError>& error) { answer = error; });
        std::shared_ptr<JVRCTPanelViewController> panel;
        testsupport::waitMovingClock(*clock, [&] {
            panel = std::dynamic_pointer_cast<JVRCTPanelViewController>(nav->topViewController());
            return answer.has_value() && panel && panel->rootView() && panel->rootView()->hasContent();
        }, 0.05, kEventuallySeconds);
        EXPECT_TRUE(answer.has_value() && !answer->has_value()) << (answer && *answer ? (*answer)->message() : "");
        return panel;
    }

    // The panel runs as in a host without the module framework: its
    // settings come through the panel mediator.
    ScopedPanelHost host;

    std::string text(const JVRCTPanelViewController& panel, const char* id)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(panel.rootView()->viewWithAccessibilityIdentifier(id));
        return label ? label->text() : "<none>";
    }

};

TEST_F(LampPanelEndToEndTest, TheLampsPanelSwitchesTheLampAndRedrawsFromItsReports)
{
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->rootView());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVRCTPreloadBridge>(panel->bridge())) << "a business pack on a warm bridge";
    EXPECT_EQ(text(*panel, "lamp_name"), "Desk lamp");
    EXPECT_EQ(text(*panel, "lamp_state"), "Off");
    ASSERT_TRUE(panel->offlineCover());
    EXPECT_TRUE(panel->offlineCover()->isHidden()) << "an online lamp's panel has no offline notice";

    // The panel's own button: out through the kit, in through the lamp's report.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(eventually([&] { return !lamp->commands().empty(); }));
    EXPECT_EQ(lamp->dps()["1"], Value(true));
    ASSERT_EQ(host.clicks->size(), 1u) << "the command clicks while the sound switch is on";
    EXPECT_TRUE(host.clicks->front().ends_with("JVPanelContext.bundle/jv_put_dp.mp3")) << host.clicks->front();
    ASSERT_TRUE(eventually([&] {
        panel->bridge()->waitForIdle();
        return text(*panel, "lamp_state") == "On";
    }));

    // Switched off at the lamp itself: only the report redraws the panel.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] {
        panel->bridge()->waitForIdle();
        return text(*panel, "lamp_state") == "Off";
    }));
    EXPECT_EQ(lamp->commands().size(), 1u);

    // With the switch off the next command is silent.
    host.settings->sound = false;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("lamp_power"));
    ASSERT_TRUE(eventually([&] { return lamp->commands().size() == 2; }));
    EXPECT_EQ(host.clicks->size(), 1u);
}

// The cache took a new record of the lamp (a rename elsewhere): the next
// notice about the lamp gives the panel that record, and its settings page
// opens with it.
TEST_F(LampPanelEndToEndTest, ANoticeAboutTheLampGivesThePanelTheCachesNewRecord)
{
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    auto before = panel->device();
    ASSERT_TRUE(before);
    auto renamed = before->copy();
    renamed->setName("Reading lamp");
    cache->updateDeviceList({ renamed }, homeId);
    cache->drain();
    ASSERT_EQ(cache->getDeviceInfoWithDevId("lamp1"), renamed);
    EXPECT_EQ(panel->device(), before) << "nothing told the panel yet";

    NSNotificationCenter::defaultCenter().post(kNotificationDeviceInfoUpdate,
        JVNotificationPayload::make(Value::dict({ { "devId", "lamp1" } })));
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(panel->device());
    EXPECT_EQ(panel->device()->name(), "Reading lamp");
    EXPECT_EQ(panel->panelService()->deviceModel(), panel->device()) << "a service for the new record";
}

// A lamp that said it went offline: its panel opens under the offline
// notice, and the notice goes when the lamp is back.
TEST_F(LampPanelEndToEndTest, AnOfflineLampsPanelSaysSoUntilTheLampIsBack)
{
    auto online = [&] {
        auto model = cache->getDeviceInfoWithDevId("lamp1");
        return model && model->isOnline();
    };
    ASSERT_TRUE(lamp->publishOnline(false));
    ASSERT_TRUE(eventually([&] { return !online(); }));

    auto panel = openPanel();
    ASSERT_TRUE(panel);
    auto cover = panel->offlineCover();
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(cover->text(), "The device is offline");
    EXPECT_EQ(cover->frame().maxY(), panel->rootView()->frame().minY()) << "a band under the bar, the panel below it";
    // Measured in the window: no text of the panel (its name, its state,
    // "Timers", "Schedules") lies under the notice's.
    if (auto shown = cover->window())
        shown->layoutIfNeeded();
    CGRect notice = cover->convertRect_toView(cover->bounds(), nullptr);
    auto root = panel->rootView();
    auto texts = UITestDriver::findViewsMatching([&](const UIView& v) {
        return !v.visibleText().empty() && &v != cover.get() && v.isDescendantOfView(root.get());
    });
    bool sawTimers = false;
    for (const auto& text : texts) {
        SCOPED_TRACE(text->visibleText());
        sawTimers = sawTimers || text->visibleText() == "Timers";
        CGRect frame = text->convertRect_toView(text->bounds(), nullptr);
        EXPECT_FALSE(frame.intersects(notice)) << "drawn at y " << frame.minY() << " to " << frame.maxY() << ", the notice at y "
                                               << notice.minY() << " to " << notice.maxY();
    }
    EXPECT_TRUE(sawTimers) << "the panel's labels were measured";

    ASSERT_TRUE(lamp->publishOnline(true));
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return cover->isHidden(); }, 0.05, kEventuallySeconds));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("lamp_power"));
    EXPECT_TRUE(eventually([&] { return !lamp->commands().empty(); }));
}

// The broker takes a panel's command whether or not the lamp is there: a
// lamp gone without a word (its will never sent) leaves its panel online,
// and the user is told it did not answer; a lamp that reports is not, nor
// is one sent only write-only points, whose silence is its answer.
TEST_F(LampPanelEndToEndTest, APanelsCommandTheLampNeverAnswersIsSaidToHaveGoneUnanswered)
{
    std::string unanswered = jv_localized("jv_device_no_answer");
    unanswered.replace(unanswered.find("%@"), 2, "Desk lamp");
    struct Case {
        const char* name;
        bool lampThere;
        bool writeOnly;
        bool told;
    };
    for (const Case& c : { Case { "the lamp reports", true, false, false }, Case { "the lamp is gone", false, false, true },
             Case { "a write-only point to a lamp gone", false, true, false } }) {
        SCOPED_TRACE(c.name);
        bool lampThere = c.lampThere;
        if (c.writeOnly) {
            auto model = cache->getDeviceInfoWithDevId("lamp1");
            ASSERT_TRUE(model);
            auto schema = model->schemaArray();
            for (auto& point : schema)
                if (point.dpId == "1")
                    point.mode = "wo";
            model->setSchemaArray(schema);
        }
        if (!lampThere)
            lamp->stop();
        auto panel = openPanel();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("lamp_power"));
        for (int round = 0; round < 3; ++round) {
            panel->bridge()->waitForIdle();
            NSRunLoop::runUntilIdle();
        }
        // The broker took it (its acknowledgement is real time).
        ASSERT_TRUE(eventually([&] {
            NSRunLoop::runUntilIdle();
            return channel->unansweredPublishCount() == 0 && (!lampThere || !lamp->commands().empty());
        }));
        if (lampThere) {
            ASSERT_TRUE(eventually([&] {
                panel->bridge()->waitForIdle();
                return text(*panel, "lamp_state") == "On";
            }));
        }
        clock->advance(JVDeviceAnswerWatch::kAnswerSeconds - 1);
        NSRunLoop::runUntilIdle();
        EXPECT_NE(JXProgressUtils::shownErrorText(), unanswered) << "not before its time";
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(JXProgressUtils::shownErrorText() == unanswered, c.told) << JXProgressUtils::shownErrorText();
        // The dialog's animation ends on this clock, before it goes.
        clock->advance(3);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !nav->isTransitioning(); }));
        nav->popViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
}

// Closing the panel lets go of it, of its bridge and of its script engine.
// (Counting the process's engines would race with a warm bridge starting
// and other tests' engines going.)
TEST_F(LampPanelEndToEndTest, AClosedPanelLetsGoOfItsScriptEngine)
{
    auto panel = openPanel();
    ASSERT_TRUE(panel);
    std::weak_ptr<JVRCTPanelViewController> gone = panel;
    std::weak_ptr<JVRCTBridge> bridge = panel->bridge();
    ASSERT_FALSE(bridge.expired());
    std::weak_ptr<const void> engine = panel->bridge()->engineLifetime();
    ASSERT_FALSE(engine.expired()) << "the panel's script runs on an engine";

    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !nav->isTransitioning(); })) << "the push ends";
    nav->popViewControllerAnimated(false);
    ASSERT_NE(nav->topViewController(), panel);
    panel.reset();
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return gone.expired() && bridge.expired() && engine.expired(); },
        0.05, kEventuallySeconds))
        << "the panel " << (gone.expired() ? "went" : "stayed") << ", its bridge " << (bridge.expired() ? "went" : "stayed")
        << ", its engine " << (engine.expired() ? "went" : "stayed");
}

} // namespace
