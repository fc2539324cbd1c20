// The preset pages against camsim and the local cloud: a preset saved
// where the camera looks, the camera moved away, and the preset's page
// opened again sends it back, as the picture's band shows; each row's
// page serves its own slot; the pad turns the camera and its release stops it.

#include "features/camera/settings/presets/JarvoSmartPresetPointConfigViewController.h"
#include "features/camera/settings/presets/JarvoSmartPresetPointListViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/features/camera/settings/world/SettingsWorldFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"

namespace {

// Reads the band of each frame the page's camera session shows.
class BandReader : public JarvoSmartCameraObserver {
public:
    std::optional<TimeCode> last;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&) override
    {
        if (sample && sample->imageBuffer())
            if (auto code = readTimeCode(*sample->imageBuffer()))
                last = code;
    }
};

class PresetWorldTest : public SettingsWorldFixture {
protected:
    void SetUp() override
    {
        SettingsWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = std::make_shared<JarvoSmartPresetPointListViewController>();
        list->setDevId(kCamera);
        nav->pushViewController(list, false);
        NSRunLoop::runUntilIdle();
    }
    void releasePages() override
    {
        page.reset();
        list.reset();
    }

    // Opens preset `number` from the list and waits for its picture.
    void openPreset(int number)
    {
        if (nav->topViewController() != list) {
            nav->popViewControllerAnimated(false);
            ASSERT_TRUE(until([&] { return nav->topViewController() == list; }, 10));
        }
        page.reset();
        auto tapped = UITestDriver::tapViewWithText(JarvoSmartPresetPointListViewController::titleForPreset(std::size_t(number)));
        ASSERT_TRUE(tapped) << tapped.error().description() << UITestDriver::viewDump();
        ASSERT_TRUE(until([&] { return nav->topViewController() != list; }, 10));
        page = std::dynamic_pointer_cast<JarvoSmartPresetPointConfigViewController>(nav->topViewController());
        ASSERT_TRUE(page);
        reader = std::make_shared<BandReader>();
        page->camera()->addObserver(reader);
        ASSERT_TRUE(until([&] { return reader->last.has_value(); })) << "state " << page->connectState();
        // The frame reaches observers before the page hears of its first one.
        EXPECT_TRUE(until([&] {
            return page->statusView()->isHidden() || page->statusView()->status() == JVCameraStatusViewStatusHidden;
        })) << "the status still shows over the picture";
    }
    bool bandShows(const std::function<bool(const TimeCode&)>& holds)
    {
        return until([&] { return reader->last && holds(*reader->last); });
    }
    // Save, and wait for the camera's answer to show.
    void save()
    {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preset_save"));
        ASSERT_TRUE(until([] { return UITestDriver::findViewWithText(jv_localized("save_success")) != nullptr; }, 20));
    }

    std::shared_ptr<JarvoSmartPresetPointListViewController> list;
    std::shared_ptr<JarvoSmartPresetPointConfigViewController> page;
    std::shared_ptr<BandReader> reader;
};

} // namespace

TEST_F(PresetWorldTest, APresetSavedWhereTheCameraLooksBringsItBackLater)
{
    ASSERT_EQ(list->presetRange()->size(), 4u);
    ASSERT_NO_FATAL_FAILURE(openPreset(2));
    EXPECT_EQ(page->naviTitle(), JarvoSmartPresetPointListViewController::titleForPreset(2));
    camsim->control(kCamera, Value::dict({ { "pan", 45 }, { "tilt", -20 }, { "zoom", 2 } }));
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.pan == 45; }));
    ASSERT_NO_FATAL_FAILURE(save());
    Value stored = ptz()["presets"]["2"];
    EXPECT_EQ(stored["pan"].intValue(), 45);
    EXPECT_EQ(stored["tilt"].intValue(), -20);
    EXPECT_EQ(stored["zoom"].intValue(), 2);

    // Preset 3 keeps another place.
    camsim->control(kCamera, Value::dict({ { "pan", -60 }, { "tilt", 5 }, { "zoom", 1 } }));
    ASSERT_NO_FATAL_FAILURE(openPreset(3));
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.pan == -60; }));
    ASSERT_NO_FATAL_FAILURE(save());
    EXPECT_EQ(ptz()["presets"]["3"]["pan"].intValue(), -60);

    // Moved away, each page sends the camera back to its own slot.
    camsim->control(kCamera, Value::dict({ { "pan", 120 }, { "tilt", 0 }, { "zoom", 1 } }));
    ASSERT_NO_FATAL_FAILURE(openPreset(2));
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.pan == 45 && c.tilt == -20 && c.zoom == 2; }))
        << reader->last->pan;
    ASSERT_NO_FATAL_FAILURE(openPreset(3));
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.pan == -60 && c.tilt == 5; })) << reader->last->pan;
    // A slot never saved leaves the camera where it is.
    ASSERT_NO_FATAL_FAILURE(openPreset(4));
    ASSERT_TRUE(until([&] { return page->dpHelper()->dpManager()->valueForDP("191").stringValue() == "4"; }))
        << "the camera reports the go-to";
    EXPECT_EQ(ptz()["pan"].intValue(), -60);
    EXPECT_TRUE(ptz()["presets"]["4"].isNil());
}

TEST_F(PresetWorldTest, ThePadTurnsTheCameraUntilItIsLetGo)
{
    ASSERT_NO_FATAL_FAILURE(openPreset(1));
    int pan0 = reader->last->pan;
    auto pad = page->ptzControlView();
    std::shared_ptr<UIButton> right;
    for (const auto& button : pad->directionButtons())
        if (button->tag() == 1)
            right = button;
    ASSERT_TRUE(right);
    pad->directionButtonTouchDownAction(*right);
    ASSERT_TRUE(bandShows([&](const TimeCode& c) { return c.pan >= pan0 + 10; })) << reader->last->pan;
    pad->directionButtonTouchUpAction(*right);
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
    int stopped = int(ptz()["pan"].intValue());
    EXPECT_GT(stopped, pan0);
    ASSERT_TRUE(bandShows([&](const TimeCode& c) { return c.pan == stopped; }));
}

TEST_F(PresetWorldTest, AHeadAtItsEndOrCalibratingSaysSoAndAFreeTurnSaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(openPreset(1));
    auto pad = page->ptzControlView();
    auto button = [&](unsigned tag) {
        for (const auto& b : pad->directionButtons())
            if (b->tag() == long(tag))
                return b;
        return std::shared_ptr<UIButton>();
    };
    struct Case {
        Value setup;
        unsigned tag;
        const char* warning;
    };
    const std::vector<Case> cases {
        { Value::dict({ { "pan", 180 } }), 1, "ipc_gambal_toast_limit" },
        { Value::dict({ { "pan", 0 }, { "calibrating", true } }), 2, "ipc_gambal_toast_calibrating" },
        { Value::dict({ { "calibrating", false } }), 2, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning ? c.warning : "free");
        camsim->control(kCamera, c.setup);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        JXProgressUtils::hideHUDForView(page->view(), false);
        auto pressed = button(c.tag);
        ASSERT_TRUE(pressed);
        pad->directionButtonTouchDownAction(*pressed);
        if (c.warning) {
            EXPECT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized(c.warning)) != nullptr; }, 20));
        } else {
            // The turn is confirmed by the head moving; no warning comes with it.
            EXPECT_TRUE(until([&] { return ptz()["moving"].boolValue(); }, 20));
            NSRunLoop::runUntilIdle();
            EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_gambal_toast_limit")));
            EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_gambal_toast_calibrating")));
        }
        pad->directionButtonTouchUpAction(*pressed);
        ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }, 20));
    }
}
