// Reference pictures of every page of the value dialog, alone and as a tab
// of the paged dialog, on a 375 × 667 screen once its bubbles have faded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/panel/actiondialog/JVSmartActionDialog.h"
#include "features/panel/actiondialog/JVSmartActionDialogCollectionTopView.h"
#include "features/panel/actiondialog/JVSmartActionDialogDefaultModels.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/dialog/JVActionDialogView.h"

namespace {

// Draws value pages with fixed contents and compares the whole screen with stored pictures, first
// in dialogs of their own and then as tabs of one paged dialog. The builder functions make the
// models, so most pages have the same contents in both tests. matches() lets motion end, takes the
// snapshot and looks up the reference by the case's name, so renaming a case points it at another
// picture.
const char* kFolder = "tests/features/panel/actiondialog/reference";

// Builds one slider running from 10 to 1000 in steps of 1. The callers here keep start inside that
// range; the saturation sliders pass type 2 and the others keep 0.
std::shared_ptr<JVSmartActionDialogSliderNumberDefaultModel> referenceLevel(const char* title, double start, std::uint64_t type = 0)
{
    auto m = std::make_shared<JVSmartActionDialogSliderNumberDefaultModel>();
    m->setDialogTitle(title);
    m->setDialogIconName("\ue601");
    m->setDialogMin(10);
    m->setDialogMax(1000);
    m->setDialogStep(1);
    m->setDialogStartValue(start);
    m->setModelType(type);
    return m;
}

std::shared_ptr<JVSmartActionDialogSliderColoursModel> referenceHue(double progress)
{
    auto m = std::make_shared<JVSmartActionDialogSliderColoursModel>();
    m->setDialogTitle("Colour");
    m->setOriginalColorProgress(progress);
    return m;
}

// Wraps two slider models in one page. The outer title belongs to the page, the inner ones to its
// sliders.
std::shared_ptr<JVSmartActionDialogTwoSliderDefaultModel> pair()
{
    auto m = std::make_shared<JVSmartActionDialogTwoSliderDefaultModel>();
    m->setDialogTitle("Light");
    m->setSaturabilityModel(referenceLevel("Saturation", 300, 2));
    m->setIntensityModel(referenceLevel("Brightness", 800));
    return m;
}

// The starting values 62, 600 and 400 all differ, so sliders that took each other's model would
// change the picture.
std::shared_ptr<JVSmartActionDialogThreeSliderDefaultModel> trio()
{
    auto m = std::make_shared<JVSmartActionDialogThreeSliderDefaultModel>();
    m->setDialogTitle("Colour light");
    m->setColoursModel(referenceHue(62));
    m->setSaturabilityModel(referenceLevel("Saturation", 600, 2));
    m->setIntensityModel(referenceLevel("Brightness", 400));
    return m;
}

// Times are in seconds: 4000 is 1:06:40, 7200 is 2:00:00 and 3725 is 1:02:05. running chooses
// between a page that is counting and one for setting a time.
std::shared_ptr<JVSmartActionDialogTimerDefaultModel> countdown(bool running)
{
    auto m = std::make_shared<JVSmartActionDialogTimerDefaultModel>();
    m->setDialogTitle("Countdown");
    m->setTimerSetType(1);
    m->setNeedBottomButton(true);
    m->setDialogTimer(running ? 4000 : 7200);
    m->setDialogDefaultTimer(3725);
    m->setHasSetTimer(running);
    return m;
}

// Starts on, so the pictures show the selected look and the title "On".
std::shared_ptr<JVSmartActionDialogSwitchDefaultModel> power()
{
    auto m = std::make_shared<JVSmartActionDialogSwitchDefaultModel>();
    m->setDialogTitle("Power");
    m->setDefaultOn(true);
    m->setSelectTitle("On");
    m->setNormalTitle("Off");
    return m;
}

struct ReferenceTest : alert_test::AlertTest {
    ::testing::AssertionResult matches(const std::string& name)
    {
        // Long enough for the opening bubbles to fade. A running countdown goes on during this
        // wait, so a different length can change the time drawn in its picture.
        settle(1.5);
        window->layoutIfNeeded();
        // Runs work still queued after the layout, so that the snapshot shows its result.
        NSRunLoop::runUntilIdle();
        return testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kFolder, name);
    }
};

} // namespace

TEST_F(ReferenceTest, EverySinglePage)
{
    struct Case {
        const char* name;
        // A function rather than a finished dialog: each dialog opens in its own turn, after the
        // one before it has closed.
        std::function<JVSmartActionDialogManager()> open;
    };
    const Case cases[] = {
        { "single_switch", [] { return JVSmartActionDialog::showSwitchDialogWithModel(power(), std::function<void(bool)>()); } },
        { "single_options",
            [] {
                auto m = std::make_shared<JVSmartActionDialogSingleSectionDefaultModel>();
                m->setDialogTitle("Mode");
                m->setDialogOptions({ "Low", "Medium", "High" });
                // Marks "Medium", so the picture holds one marked row between two unmarked ones.
                m->setOriginalSelectIndex(1);
                m->setNeedSureButton(true);
                return JVSmartActionDialog::showSelectorDialogWithModel(m, std::function<void(std::int64_t)>());
            } },
        { "single_colour", [] { return JVSmartActionDialog::showSliderColoursDialogWithModel(referenceHue(62), JVSmartActionDialogEventBlock()); } },
        { "single_saturation_intensity",
            [] { return JVSmartActionDialog::showSaturabilityIntensitySliderDialogWithModel(pair(), nullptr, nullptr); } },
        { "single_colour_saturation_intensity",
            [] { return JVSmartActionDialog::showColoursSaturabilityIntensitySliderDialogWithModel(trio(), nullptr, nullptr, nullptr); } },
        { "single_countdown_setting",
            [] { return JVSmartActionDialog::showTimerFunctionDialogWithModel(countdown(false), std::function<void(double)>()); } },
        { "single_countdown_running",
            [] { return JVSmartActionDialog::showTimerFunctionDialogWithModel(countdown(true), std::function<void(double)>()); } },
    };
    for (const auto& c : cases) {
        auto m = c.open();
        ASSERT_NE(m, nullptr) << c.name;
        // A picture that differs does not stop the loop, so one run shows all the pages that
        // changed.
        EXPECT_TRUE(matches(c.name));
        m->dismiss();
        // Without this wait the closing dialog could still be visible in the next picture.
        settle(1);
    }
}

TEST_F(ReferenceTest, EveryPagedTab)
{
    // The plain base delegate is enough here, since no event is checked.
    auto delegate = std::make_shared<JVDFCompleteDialogEventDelegate>();
    std::vector<JVSmartActionDialogModelPtr> models = { power(), referenceLevel("Brightness", 500), referenceHue(62), pair(), trio(), countdown(false),
        countdown(true) };
    // Runs parallel to models, seven entries each. The loop counts by models, so a page added
    // there needs its name here at the same position, or names is read past its end.
    const char* names[] = { "paged_switch", "paged_number", "paged_colour", "paged_saturation_intensity",
        "paged_colour_saturation_intensity", "paged_countdown_setting", "paged_countdown_running" };
    auto m = JVSmartActionDialog::showDialogWithModels(models, delegate);
    ASSERT_NE(m, nullptr);
    settle();
    auto tabs = std::dynamic_pointer_cast<JVSmartActionDialogCollectionTopView>(m->topView());
    for (long i = 0; i < long(models.size()); ++i) {
        // Seven tabs do not fit the strip together, and a tab out of view has no cell to tap.
        tabs->collectionView()->scrollToItemAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForItem_inSection(i, 0),
            UICollectionViewScrollPositionLeft, false);
        window->layoutIfNeeded();
        auto tab = tabs->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0));
        ASSERT_NE(tab, nullptr) << names[i];
        ASSERT_TRUE(UITestDriver::tapView(*tab));
        EXPECT_TRUE(matches(names[i]));
    }
    m->dismiss();
    settle(1);
}
