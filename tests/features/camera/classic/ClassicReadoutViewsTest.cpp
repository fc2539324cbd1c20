// The classic panel's battery and weather readouts as drawn: the rounded
// level beside its icon (the plug on mains or charging), and the two
// readings with their icons, centred, reading "--" without a sensor.

#include <gtest/gtest.h>

#include "features/camera/classic/JVClassicReadoutViews.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

using ClassicReadoutViews = alert_test::AlertTest;

// Puts real readout views into the fixture's window, forces a layout and compares their texts,
// icon names and frames with worked-out values. Battery cases set the power mode before the level,
// because the plug appears as soon as the mode turns on but goes away only with the next level.
// Weather cases build a strip from optional readings and then feed it new ones; a humidity of 0
// stands for an absent sensor and blanks both readings. Views added to the window are taken out
// again when a case ends.
TEST_F(ClassicReadoutViews, BatteryLevelsShowTheirRoundedTextBesideTheirIcon)
{
    struct Case {
        std::int64_t level;
        std::string mode;
        std::string text;
        std::string icon;
    };
    // Builds the expected text from the localised pattern, so the cases hold whatever the
    // pattern's wording is.
    auto format = [](int n) { return JVClassicReadouts::fillNumber(jv_localized("ipc_panel_baterrylevel"), std::to_string(n)); };
    // An empty battery charges only on its cable; without it, it is empty.
    for (const Case& c : { Case { 0, "1", jv_localized("ipc_electric_power_charging"), "jv_camera_battery_plug" },
             Case { 0, "0", format(0), "jv_camera_battery3" },
             Case { 3, "0", format(5), "jv_camera_battery3" }, Case { 35, "0", format(30), "jv_camera_battery3" },
             Case { 36, "0", format(40), "jv_camera_battery2" }, Case { 65, "0", format(60), "jv_camera_battery2" },
             Case { 66, "0", format(70), "jv_camera_battery1" }, Case { 96, "0", format(100), "jv_camera_battery1" },
             Case { 50, "1", format(50), "jv_camera_battery_plug" } }) {
        auto view = std::make_shared<JVLowPowerElectricityView>(CGRect { 0, 0, 375, 55 });
        // The mode goes in first so that the level set next is judged with it: level 0 reads as
        // charging under "1" but as an empty battery under "0".
        view->setPowerMode(c.mode);
        view->setElectricity(c.level);
        window->addSubview(view);
        window->layoutIfNeeded();
        EXPECT_EQ(view->electricityLabel()->text(), c.text) << c.level;
        EXPECT_EQ(view->iconName(), c.icon) << c.level;
        EXPECT_TRUE(view->electricityImage()->image()) << c.icon << " is drawn";
        // Text and icon side by side about the middle, 6 points apart.
        CGRect label = view->electricityLabel()->frame(), icon = view->electricityImage()->frame();
        // With a 6-point gap this sum holds only for a label that starts at x 0, where its width
        // is also its right edge: a label 200 wide puts the icon at 206.
        EXPECT_DOUBLE_EQ(icon.origin.x, label.size.width + 6);
        EXPECT_DOUBLE_EQ(icon.size.width, 34);
        EXPECT_DOUBLE_EQ(icon.origin.y + icon.size.height / 2, 27.5);
        // The width follows the text, so only a band is checked: 40 points either side of 187.5,
        // that is 147.5 to 227.5.
        EXPECT_LT(label.size.width, 375 / 2.0 + 40);
        EXPECT_GT(label.size.width, 375 / 2.0 - 40);
        view->removeFromSuperview();
    }
}

TEST_F(ClassicReadoutViews, PowerModeShowsThePlugAtOnceButLeavingItWaitsForTheNextLevel)
{
    auto view = std::make_shared<JVLowPowerElectricityView>(CGRect { 0, 0, 375, 55 });
    // This view never enters the window: the icon name must follow the setters without any layout.
    view->setElectricity(80);
    EXPECT_EQ(view->iconName(), "jv_camera_battery1");
    view->setPowerMode("1");
    EXPECT_EQ(view->iconName(), "jv_camera_battery_plug");
    // Turning the mode off leaves the plug up. The icon is chosen again when a level arrives, even
    // the same 80 as before, so the level setter must not skip an unchanged value.
    view->setPowerMode("0");
    EXPECT_EQ(view->iconName(), "jv_camera_battery_plug");
    view->setElectricity(80);
    EXPECT_EQ(view->iconName(), "jv_camera_battery1");
}

TEST_F(ClassicReadoutViews, WeatherReadingsCarryTheirIconsCentredEitherSideOfTheMiddle)
{
    auto view = std::make_shared<JVCameraWeatherView>(CGRect { 0, 0, 375, 55 }, 23, 45);
    window->addSubview(view);
    window->layoutIfNeeded();
    // Both items are dereferenced below, so the test stops here if either was not built.
    ASSERT_TRUE(view->temperatureView() && view->humidityView());
    EXPECT_EQ(view->temperatureView()->textLabel()->text(), "23\u2103");
    EXPECT_EQ(view->humidityView()->textLabel()->text(), "45%");
    EXPECT_EQ(view->temperatureView()->imageName(), "jv_camera_temperature");
    EXPECT_EQ(view->humidityView()->imageName(), "jv_camera_humidity");
    EXPECT_TRUE(view->temperatureView()->imageView()->image());
    EXPECT_TRUE(view->humidityView()->imageView()->image());
    // The 45 here is a distance, not the humidity reading: the two centres lie at 142.5 and 232.5.
    EXPECT_DOUBLE_EQ(view->temperatureView()->center().x, 375 / 2.0 - 45);
    EXPECT_DOUBLE_EQ(view->humidityView()->center().x, 375 / 2.0 + 45);
    // The centre is 27, not 27.5: an item 22 high then starts at y 16, a whole point.
    EXPECT_DOUBLE_EQ(view->humidityView()->center().y, 27);
    // A tag is the reading type plus 100, with type 0 for the temperature and 1 for the humidity.
    EXPECT_EQ(view->temperatureView()->tag(), 100);
    EXPECT_EQ(view->humidityView()->tag(), 101);

    // No sensor, then a reading: the temperature waits for its own report.
    double width = view->humidityView()->frame().size.width;
    // Humidity 0 marks the sensor as absent, so the temperature that follows is not shown.
    view->setHumidity(0);
    view->setTemperature(21);
    EXPECT_EQ(view->temperatureView()->text(), "--");
    EXPECT_EQ(view->humidityView()->text(), "--");
    // A real humidity brings back its own item only. The 21 given while the sensor was absent is
    // not replayed; it has to be set again.
    view->setHumidity(40);
    EXPECT_EQ(view->humidityView()->text(), "40%");
    EXPECT_EQ(view->temperatureView()->text(), "--");
    view->setTemperature(21);
    EXPECT_EQ(view->temperatureView()->text(), "21\u2103");
    EXPECT_DOUBLE_EQ(view->humidityView()->frame().size.width, width) << "an item keeps its first width";
    view->removeFromSuperview();
}

TEST_F(ClassicReadoutViews, ALoneReadingIsCentredAndAnAbsentSensorReadsDashes)
{
    // A missing reading builds no item at all, while a humidity of 0, as further down, builds both
    // items with dashes.
    auto lone = std::make_shared<JVCameraWeatherView>(CGRect { 0, 0, 375, 55 }, std::nullopt, 45);
    window->addSubview(lone);
    window->layoutIfNeeded();
    EXPECT_FALSE(lone->temperatureView());
    ASSERT_TRUE(lone->humidityView());
    EXPECT_DOUBLE_EQ(lone->humidityView()->center().x, 375 / 2.0);
    // Nothing is expected of this call except that it copes with a strip that has no temperature
    // item.
    lone->setTemperature(30);
    lone->removeFromSuperview();

    auto absent = std::make_shared<JVCameraWeatherView>(CGRect { 0, 0, 375, 55 }, 23, 0);
    EXPECT_TRUE(absent->sensorDisable());
    EXPECT_EQ(absent->temperatureView()->text(), "--");
    EXPECT_EQ(absent->humidityView()->text(), "--");
}

// An item is built per reading type, with its text and icon; an unknown
// type builds nothing, and an absent sensor reads dashes.
TEST_F(ClassicReadoutViews, ItemsAreBuiltForTheTwoReadingTypesOnly)
{
    struct Case {
        std::optional<std::int64_t> humidity;
        std::int64_t type, value;
        // Null marks a type that must build no item; the loop then skips the remaining checks.
        const char* text;
        const char* icon;
    };
    const Case cases[] = {
        { 45, 0, 19, "19\u2103", "jv_camera_temperature" },
        { 45, 1, 60, "60%", "jv_camera_humidity" },
        { 45, 2, 60, nullptr, nullptr },
        { 45, -1, 60, nullptr, nullptr },
        { 0, 0, 19, "--", "jv_camera_temperature" },
        { 0, 1, 60, "--", "jv_camera_humidity" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto strip = std::make_shared<JVCameraWeatherView>(CGRect { 0, 0, 375, 55 }, 23, c.humidity);
        auto item = strip->weatherViewWithType(c.type, c.value);
        if (!c.text) {
            EXPECT_FALSE(item);
            continue;
        }
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(), c.text);
        EXPECT_EQ(item->imageName(), c.icon);
        // The width is measured from the text shown, so an item that reads "--" is sized to the
        // dashes and not to the "60%" it was asked for.
        EXPECT_DOUBLE_EQ(item->frame().size.width, JVCameraWeatherItemView::textWidth(c.text) + 25);
        EXPECT_DOUBLE_EQ(item->frame().size.height, 22);
        // Building an item also stores it: it takes the place of the one the strip made for that
        // type when it was constructed.
        EXPECT_EQ(c.type == 0 ? strip->temperatureView() : strip->humidityView(), item) << "kept as that reading's view";
    }
}

} // namespace
