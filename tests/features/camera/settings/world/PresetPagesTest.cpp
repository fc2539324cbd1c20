// The preset pages headless on the manual clock, the camera unreachable:
// one row per slot of the schema's range, titled by number; rows sharing
// one helper that carries the tapped number; the zoom buttons by the
// camera's points; a save the camera's schema cannot take says so; and
// the background keeps the link 15 s.

#include <gtest/gtest.h>

#include "features/camera/settings/presets/JarvoSmartPresetPointConfigViewController.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointListViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

struct PresetPages : CameraHeadlessFixture {
    void releasePage() override
    {
        for (const auto& page : nav->viewControllers())
            JVProgressHUD::hideAllHUDFor(page->view());
        list.reset();
        config.reset();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // The camera's record with its schema and points changed by `edit`.
    void putCameraWith(const std::function<void(Value& schema, Value& dps)>& edit)
    {
        Value json = devicekit::deviceJSON("live-cam");
        json.set("name", "Porch camera");
        json.set("isOnline", true);
        Value schema = cameralive::ptzSchema();
        Value dps = cameralive::ptzPoints();
        edit(schema, dps);
        json.set("schema", schema.toJSON());
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
        cache->drain();
    }
    static Value withoutCode(const Value& schema, const std::string& code)
    {
        Value out = Value::array();
        for (const auto& point : schema.arrayValue())
            if (point["code"].stringValue() != code)
                out.append(point);
        return out;
    }
    static void setRange(Value& schema, const std::string& code, Value range)
    {
        Value out = Value::array();
        for (auto point : schema.arrayValue()) {
            if (point["code"].stringValue() == code)
                point.set("property", Value::dict({ { "type", "enum" }, { "range", range } }));
            out.append(point);
        }
        schema = out;
    }
    void openList()
    {
        list = std::make_shared<JarvoSmartPresetPointListViewController>();
        list->setDevId("live-cam");
        nav->pushViewController(list, false);
        settle();
    }
    std::shared_ptr<JarvoSmartPresetPointConfigViewController> top()
    {
        return std::dynamic_pointer_cast<JarvoSmartPresetPointConfigViewController>(nav->topViewController());
    }
    std::vector<std::string> rowTitles()
    {
        std::vector<std::string> titles;
        for (const auto& section : list->datas())
            for (const auto& row : section->rowModels)
                titles.push_back(row->leftText().value_or(""));
        return titles;
    }

    std::shared_ptr<JarvoSmartPresetPointListViewController> list;
    std::shared_ptr<JarvoSmartPresetPointConfigViewController> config;
};

} // namespace

TEST_F(PresetPages, OneRowPerSlotOfTheRangeWhateverItsValues)
{
    struct Case {
        const char* name;
        std::optional<Value> range; // nothing: the schema lacks the code
        std::size_t rows;
    } cases[] = {
        { "four slots", Value::array({ "1", "2", "3", "4" }), 4 },
        { "values that are no numbers", Value::array({ "a", "b" }), 2 },
        { "an empty range", Value::array(), 0 },
        { "no such point", std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putCameraWith([&](Value& schema, Value&) {
            if (c.range)
                setRange(schema, "ipc_preset_set", *c.range);
            else
                schema = withoutCode(schema, "ipc_preset_set");
        });
        ASSERT_NO_FATAL_FAILURE(openList());
        std::vector<std::string> expected;
        for (std::size_t i = 1; i <= c.rows; ++i)
            expected.push_back(JarvoSmartPresetPointListViewController::titleForPreset(i));
        EXPECT_EQ(rowTitles(), expected);
        EXPECT_EQ(list->datas().empty(), c.rows == 0) << "no rows, no section";
        EXPECT_EQ(list->tableView()->tableFooterView() == nullptr, c.rows == 0) << "the guide goes with the rows";
        EXPECT_TRUE(list->imageView() && list->imageView()->image()) << "the picture shows either way";
        releasePage();
    }
    // The number fills the localised title's one placeholder.
    EXPECT_EQ(JarvoSmartPresetPointListViewController::titleForPreset(12), "Preset 12");
}

TEST_F(PresetPages, TheListDrawsItsPictureTheSlotsAndTheGuide)
{
    ASSERT_NO_FATAL_FAILURE(openList());
    window->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/settings/reference",
        "preset_list"));
}

TEST_F(PresetPages, ARowOpensItsPresetThroughTheListsOneHelper)
{
    ASSERT_NO_FATAL_FAILURE(openList());
    ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(3)));
    settle();
    auto third = top();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->naviTitle(), JarvoSmartPresetPointListViewController::titleForPreset(3));
    EXPECT_EQ(third->dpHelper(), list->dpHelper());
    EXPECT_EQ(list->dpHelper()->pointNumString(), "3");
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(1)));
    settle();
    ASSERT_TRUE(top());
    EXPECT_EQ(top()->dpHelper(), third->dpHelper()) << "both pages share the list's helper";
    EXPECT_EQ(list->dpHelper()->pointNumString(), "1");
}

TEST_F(PresetPages, TheZoomButtonsFollowTheCamerasPoints)
{
    struct Case {
        const char* name;
        std::vector<const char*> dropped;
        bool zoomIn, zoomOut;
    } cases[] = {
        { "both points", {}, true, true },
        { "zoom without its stop", { "164" }, true, false },
        { "neither", { "163", "164" }, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putCameraWith([&](Value&, Value& dps) {
            Value kept = Value::dict();
            for (const auto& [id, value] : dps.dictionaryValue())
                if (std::find_if(c.dropped.begin(), c.dropped.end(), [&](const char* d) { return id == d; }) == c.dropped.end())
                    kept.set(id, value);
            dps = kept;
        });
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(1)));
        settle();
        auto page = top();
        ASSERT_TRUE(page);
        EXPECT_EQ(!page->ptzControlView()->zoomInButton()->isHidden(), c.zoomIn);
        EXPECT_EQ(!page->ptzControlView()->zoomOutButton()->isHidden(), c.zoomOut);
        EXPECT_TRUE(page->ptzControlView()->addButton()->isHidden());
        // The pad learns the camera's directions from the schema.
        EXPECT_EQ(page->ptzControlView()->rangeOfPTZConfig(), list->dpHelper()->fetchRangeOfDevicePTZConfig());
        releasePage();
    }
}

TEST_F(PresetPages, TheOverlaySaysWhyThereIsNoPicture)
{
    struct Case {
        bool online, asleep;
        std::uint64_t status;
        const char* key;
        int fetches;
    } cases[] = {
        { false, false, JVCameraStatusViewStatusError, "title_device_offline", 0 },
        { true, true, JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip", 0 },
        { true, false, JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        fetches = 0;
        putCamera(c.online, c.asleep);
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(1)));
        settle();
        auto page = top();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->statusView()->status(), c.status);
        EXPECT_EQ(fetches, c.fetches);
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized(c.key)));
        releasePage();
    }
}

TEST_F(PresetPages, ASaveTheCamerasSchemaCannotTakeSaysItFailed)
{
    putCameraWith([](Value& schema, Value&) { schema = withoutCode(schema, "ipc_preset_set"); });
    config = std::make_shared<JarvoSmartPresetPointConfigViewController>();
    config->setDevId("live-cam");
    config->setNaviTitle("Preset 1");
    auto helper = JarvoSmartPresetPointMQTTHelper::initWithDevId("live-cam");
    helper->setPointNumString("1");
    config->setDpHelper(helper);
    nav->pushViewController(config, false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preset_save"));
    settle(0.1);
    EXPECT_TRUE(UITestDriver::findViewWithText("Failed, try again"));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("save_success")));
}

TEST_F(PresetPages, TheBackgroundKeepsTheLinkFifteenSeconds)
{
    ASSERT_NO_FATAL_FAILURE(openList());
    ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(2)));
    settle();
    auto page = top();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->connectState(), JarvoSmartPresetPointConfigViewController::ConnectFailed);
    auto& center = NSNotificationCenter::defaultCenter();
    // Back after 14 s: nothing was dropped, the stream starts again.
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(page->hasPendingDisconnect());
    clock->advance(14);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(page->connectState(), JarvoSmartPresetPointConfigViewController::Disconnected);
    int before = fetches;
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->hasPendingDisconnect());
    EXPECT_EQ(fetches, before + 1);
    clock->advance(2);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(page->connectState(), JarvoSmartPresetPointConfigViewController::Disconnected) << "the cancelled drop never runs";

    // Away for 15 s: the link goes.
    center.post(UIApplicationDidEnterBackgroundNotification);
    clock->advance(14.9);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(page->connectState(), JarvoSmartPresetPointConfigViewController::Disconnected);
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(page->connectState(), JarvoSmartPresetPointConfigViewController::Disconnected);
    EXPECT_FALSE(page->hasPendingDisconnect());
}

TEST_F(PresetPages, ThePadIsLimitedOnlyByDirectionsTheSchemaLists)
{
    struct Case {
        const char* name;
        std::optional<Value> range; // nothing: the point as a text point
        std::optional<std::vector<std::string>> allowed;
    } cases[] = {
        { "a text point", std::nullopt, std::nullopt },
        { "up and down", Value::array({ "0", "4" }), std::vector<std::string> { "0", "4" } },
        { "an empty list", Value::array(), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putCameraWith([&](Value& schema, Value&) {
            if (c.range)
                setRange(schema, "ptz_control", *c.range);
        });
        auto helper = JarvoSmartPresetPointMQTTHelper::initWithDevId("live-cam");
        EXPECT_EQ(helper->fetchRangeOfDevicePTZConfig(), c.allowed);
    }
}

TEST_F(PresetPages, ThePadWritesOnlyPointsTheCameraHas)
{
    struct Case {
        const char* name;
        std::vector<const char*> dropped;
        std::size_t afterPress, afterRelease;
    } cases[] = {
        { "both points", {}, 1, 2 },
        { "no stop point", { "116" }, 1, 1 },
        { "no direction point", { "119" }, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putCameraWith([&](Value&, Value& dps) {
            Value kept = Value::dict();
            for (const auto& [id, value] : dps.dictionaryValue())
                if (std::find_if(c.dropped.begin(), c.dropped.end(), [&](const char* d) { return id == d; }) == c.dropped.end())
                    kept.set(id, value);
            dps = kept;
        });
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(1)));
        settle();
        auto page = top();
        ASSERT_TRUE(page);
        // No channel here: a write stays pending until its time-out.
        page->startPTZWithDirection(1);
        EXPECT_EQ(page->steering()->pendingCount(), c.afterPress);
        page->stopPTZ();
        EXPECT_EQ(page->steering()->pendingCount(), c.afterRelease);
        page->steering()->removeAllRequest();
        releasePage();
    }
}

TEST_F(PresetPages, WakingAsksTheCameraUnlessItIsShared)
{
    struct Case {
        const char* name;
        bool shared;
        std::uint64_t status;
        std::size_t writes;
        bool refused;
    } cases[] = {
        { "the owner's camera", false, JVCameraStatusViewStatusLoading, 1, false },
        { "a camera shared with the user", true, JVCameraStatusViewStatusClosed, 0, true },
    };
    // The cloud takes the write and never answers: it stays pending while
    // the page is looked at.
    SilentCloud cloud;
    ASSERT_GT(cloud.port.port(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putCameraWith([&](Value&, Value& dps) { dps.set("105", true); });
        if (c.shared)
            JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel()->setIsShare(true);
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_TRUE(UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(1)));
        settle();
        auto page = top();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->statusView()->status(), JVCameraStatusViewStatusClosed);
        page->statusView()->buttonAction();
        settle(0.1);
        EXPECT_EQ(page->statusView()->status(), c.status);
        EXPECT_EQ(page->steering()->pendingCount(), c.writes) << "privacy off goes to the camera";
        EXPECT_EQ(JXProgressUtils::_errorAlertIsShowing("Only the camera's owner can wake it"), c.refused);
        page->steering()->removeAllRequest();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        releasePage();
    }
}

TEST(PresetPadDirections, EachPadTagSendsItsDirection)
{
    struct Case {
        unsigned tag;
        const char* value;
    } cases[] = { { 1, "2" }, { 2, "6" }, { 4, "0" }, { 8, "4" }, { 3, "0" } };
    for (const auto& c : cases)
        EXPECT_STREQ(JarvoSmartPresetPointMQTTHelper::directionForTag(c.tag), c.value) << c.tag;
}
