// The chime page through mosquitto with camsim as the camera: a digital
// chime added (its rows and the remove button come once camsim reports it),
// the ringing time on a wheel kept to 5-30 s of the schema's 1-60 and a
// reported 45 shown as 30, the volume written as the whole part of where
// the slider was let go, and the chime type changed away from digital
// taking the digital rows with it.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/pages/JarvoSmartCameraBellSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartVolumeTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "tests/features/camera/settings/pages/PickerSlideChecks.h"

namespace {

using namespace camerasettingworld;
using BellPage = JarvoSmartCameraBellSettingViewController;

class CameraBellPage : public CameraSettingBrokerWorld {
protected:
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto point = [&](int id, const char* code, Value property) { addSchemaPoint(schema, id, code, std::move(property)); };
        point(165, "chime_type", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2", "3" }) } }));
        point(155, "ring_exist", Value::dict({ { "type", "string" }, { "maxlen", 2 } }));
        point(156, "ring_tune", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2", "3" }) } }));
        point(166, "chime_time", Value::dict({ { "type", "value" }, { "min", 1 }, { "max", 60 } }));
        point(157, "ring_volume", Value::dict({ { "type", "value" }, { "min", 1 }, { "max", 100 } }));
        return schema;
    }
    Value extraPoints() override
    {
        return Value::dict({ { "165", "2" }, { "155", "0" }, { "156", "1" }, { "166", 45 }, { "157", 20 } });
    }
};

} // namespace

TEST_F(CameraBellPage, ADigitalChimeIsAddedAndItsTimeAndVolumeAreWritten)
{
    auto page = open<BellPage>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Digital chime", "Add the chime" }));
    EXPECT_FALSE(page->tableView()->tableFooterView()) << "no chime to remove yet";
    row(*page, "Add the chime")->performAction();
    ASSERT_TRUE(arrives([&] { return row(*page, "Ring tune") != nullptr; })) << "once camsim reports the chime";
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Digital chime", "Ring tune=Tune 1", "Ring duration=30 s", "Volume" }));
    EXPECT_TRUE(page->tableView()->tableFooterView());
    EXPECT_EQ(page->minBellTime(), 5);
    EXPECT_EQ(page->maxBellTime(), 30);

    row(*page, "Ring duration")->performAction();
    EXPECT_TRUE(page->isPickerShow());
    auto wheel = page->alertPickerView()->pickerView();
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 26);
    EXPECT_EQ(wheel->selectedRowInComponent(0), 25) << "30 s";
    page->pickerView_didSelectRow_inComponent(*wheel, 7, 0);
    page->confirmButtonTap();
    ASSERT_TRUE(arrives([&] { return jv_int(dp->valueForDP("166")) == 12; }));
    EXPECT_FALSE(page->isPickerShow());

    auto volume = std::dynamic_pointer_cast<JarvoSmartCameraSliderRowModel>(row(*page, "Volume"));
    ASSERT_TRUE(volume);
    page->chimeVolumeAction(*volume, 37.8);
    ASSERT_TRUE(arrives([&] { return volume->value == 37; })) << "the whole part, as camsim reports it";
}

TEST_F(CameraBellPage, AnotherChimeTypeTakesTheDigitalRowsAway)
{
    ASSERT_TRUE(written("155", Value("1")));
    auto page = open<BellPage>();
    ASSERT_TRUE(row(*page, "Ring tune"));
    row(*page, "Chime")->performAction();
    ASSERT_TRUE(arrives([&] { return top<JarvoSmartSelectorViewController>() != nullptr; }));
    auto selector = top<JarvoSmartSelectorViewController>();
    EXPECT_EQ(selector->optionArray(), (std::vector<std::string> { "Mechanical chime", "Digital chime", "No chime" }));
    selector->selectionAction(*selector->datas().front()->rowModels[0]);
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Mechanical chime" }));
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

TEST_F(CameraBellPage, TheWheelGoesByItsMaskTheSliderWritesWhereItIsLetGoAndTheButtonRemovesTheChime)
{
    ASSERT_TRUE(written("155", Value("1")));
    auto page = open<BellPage>();
    ASSERT_TRUE(row(*page, "Ring duration"));
    // The wheel's own title reads the same, below the screen: the row is the one behind it.
    auto tapRow = [&] {
        auto shown = UITestDriver::findViewsWithText("Ring duration");
        return !shown.empty() && UITestDriver::tapView(*shown.back(), CGPoint { 2, 2 });
    };
    ASSERT_TRUE(tapRow());
    ASSERT_TRUE(page->isPickerShow());
    EXPECT_FALSE(page->pickerMaskView()->isHidden());
    // A tap beside the wheel puts it away and writes nothing.
    ASSERT_TRUE(UITestDriver::tapView(*page->pickerMaskView(), CGPoint { 20, 120 }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->isPickerShow());
    EXPECT_TRUE(page->pickerMaskView()->isHidden());
    EXPECT_EQ(jv_int(dp->valueForDP("166")), 45);

    // Confirmed unmoved: the time shown (45 kept to 30) is written.
    ASSERT_TRUE(tapRow());
    ASSERT_TRUE(page->isPickerShow());
    ASSERT_TRUE(UITestDriver::tapView(*page->alertPickerView()->confirmButton(), CGPoint { 5, 5 }));
    ASSERT_TRUE(arrives([&] { return jv_int(dp->valueForDP("166")) == 30; }));

    // The volume slider, dragged by a finger and let go. The written time's
    // report redraws the rows: the slider is looked up once that is done,
    // and again after the drag, so the one read is the one on screen.
    NSRunLoop::runUntilIdle();
    auto shownSlider = [] {
        auto sliders = UITestDriver::findViewsMatching([](const UIView& v) { return dynamic_cast<const UISlider*>(&v) != nullptr; });
        return sliders.size() == 1 ? std::dynamic_pointer_cast<UISlider>(sliders[0]) : nullptr;
    };
    auto slider = shownSlider();
    ASSERT_TRUE(slider);
    // A quiet and a loud speaker at the slider's ends, the slider between them.
    auto cells = UITestDriver::findViewsMatching(
        [](const UIView& v) { return dynamic_cast<const JarvoSmartVolumeTableViewCell*>(&v) != nullptr; });
    ASSERT_EQ(cells.size(), 1u);
    auto volumeCell = std::dynamic_pointer_cast<JarvoSmartVolumeTableViewCell>(cells[0]);
    struct End {
        std::shared_ptr<UIImageView> view;
        const char* picture;
    };
    for (const auto& end : std::vector<End> { { volumeCell->minimumImageView(), "ipc_ring_low" },
             { volumeCell->maximumImageView(), "ipc_ring_high" } }) {
        ASSERT_TRUE(end.view->image()) << end.picture;
        EXPECT_FALSE(end.view->isHidden()) << end.picture;
        auto want = ipc_setting_imageNamed(end.picture);
        EXPECT_EQ(end.view->image()->size(), want->size()) << end.picture;
    }
    EXPECT_GE(slider->frame().origin.x, volumeCell->minimumImageView()->frame().origin.x + 20);
    EXPECT_LE(slider->frame().origin.x + slider->frame().size.width, volumeCell->maximumImageView()->frame().origin.x);
    CGRect track = slider->bounds();
    CGPoint from = slider->convertPoint_toView(CGPoint { track.size.width * 0.19, track.size.height / 2 }, nullptr);
    CGPoint to = slider->convertPoint_toView(CGPoint { track.size.width * 0.7, track.size.height / 2 }, nullptr);
    ASSERT_TRUE(UITestDriver::drag(from, to, 10, 0.2));
    slider = shownSlider();
    ASSERT_TRUE(slider);
    std::int64_t let = std::int64_t(slider->value());
    EXPECT_GT(let, 40);
    ASSERT_TRUE(arrives([&] { return jv_int(dp->valueForDP("157")) == let; })) << "the whole part of " << slider->value();

    auto removed = UITestDriver::tapViewWithText("Remove the chime");
    ASSERT_TRUE(removed) << removed.error().description();
    ASSERT_TRUE(arrives([&] { return row(*page, "Add the chime") != nullptr; })) << "once camsim reports no chime";
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Digital chime", "Add the chime" }));
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

namespace {

// A doorbell whose digital chime has none of the tune, time or volume points.
class CameraBellPageBareChime : public CameraSettingBrokerWorld {
protected:
    Value extraSchema() override
    {
        Value schema = Value::array();
        addSchemaPoint(schema, 165, "chime_type", Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2", "3" }) } }));
        addSchemaPoint(schema, 155, "ring_exist", Value::dict({ { "type", "string" }, { "maxlen", 2 } }));
        return schema;
    }
    Value extraPoints() override { return Value::dict({ { "165", "2" }, { "155", "1" } }); }
};

} // namespace

TEST_F(CameraBellPageBareChime, APresentChimeWithoutItsPointsShowsOnlyTheTypeAndTheRemoveButton)
{
    auto page = open<BellPage>();
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Digital chime" }));
    EXPECT_EQ(page->datas().size(), 1u) << "no digital section";
    EXPECT_TRUE(page->tableView()->tableFooterView()) << "the chime can still be removed";
}

TEST_F(CameraBellPage, TheRingingTimesWheelSlidesUpAndAway)
{
    ASSERT_TRUE(written("155", Value("1")));
    auto page = open<BellPage>();
    auto time = row(*page, "Ring duration");
    ASSERT_TRUE(time);
    auto clock = ManualClock::install();
    expectPanelSlides(*clock, *page->view(), *page->alertPickerView(), [&] { time->performAction(); },
        [&] { page->hidePicker(); });
    EXPECT_FALSE(page->isPickerShow());
}
