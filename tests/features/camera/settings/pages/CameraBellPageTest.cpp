// The chime page through mosquitto with camsim as the camera: a digital
// chime added (its rows and the remove button come once camsim reports it),
// the ringing time on a wheel kept to 5-30 s of the schema's 1-60 and a
// reported 45 shown as 30, the volume written as the whole part of where
// the slider was let go, and the chime type changed away from digital
// taking the digital rows with it.

#include <gtest/gtest.h>

#include "features/camera/settings/pages/JarvoSmartCameraAlertPickerView.h"
#include "features/camera/settings/pages/JarvoSmartCameraBellSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"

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
    selector->choose(0);
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; }));
    EXPECT_EQ(texts(*page), (std::vector<std::string> { "Chime=Mechanical chime" }));
    EXPECT_FALSE(page->tableView()->tableFooterView());
}
