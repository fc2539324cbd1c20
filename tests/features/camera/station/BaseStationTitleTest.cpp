// The station panel's bar: its title is the station's name, cut short
// between the back arrow and the siren and "more" pictures, never drawn
// under either (a long name once ran into the siren's word), and each item
// is a picture named for what it does.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/features/camera/BarTitleClearance.h"
#include "tests/features/camera/station/BaseStationWorldFixture.h"

namespace {

class BaseStationTitle : public BaseStationWorldFixture { };

} // namespace

TEST_F(BaseStationTitle, TheNameKeepsClearOfTheSirenAndMorePictures)
{
    struct Case {
        const char* name;
        bool cut;
    };
    auto station = JarvoSmartDevice::deviceWithDeviceId(kStation);
    ASSERT_TRUE(station);
    for (const Case& c : { Case { "Yard base station", false }, Case { "Yard base station by the old garden gate", true } }) {
        SCOPED_TRACE(c.name);
        station->deviceModel()->setName(c.name);
        ASSERT_NO_FATAL_FAILURE(openPanel());
        auto title = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("jv_center"));
        auto back = UITestDriver::findViewWithAccessibilityIdentifier("jv_back");
        auto siren = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_station_siren"));
        auto more = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_station_more"));
        ASSERT_TRUE(title && back && siren && more) << UITestDriver::viewDump();
        struct Item {
            std::shared_ptr<UIButton> button;
            const char* says;
        };
        for (const auto& [button, says] : { Item { siren, "Siren" }, Item { more, "More" } }) {
            EXPECT_TRUE(button->imageForState(UIControlStateNormal)) << says << ": a picture";
            EXPECT_TRUE(button->titleForState(UIControlStateNormal).value_or("").empty()) << says << ": no words on the bar";
            EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel(says), button) << says;
        }
        EXPECT_EQ(title->titleLabel()->text(), c.name);
        testsupport::expectTitleClearOfItems(*title, { back }, { siren, more }, c.cut);
        nav->popViewControllerAnimated(false);
        settle();
        panel.reset();
    }
    station->deviceModel()->setName("Yard base station");
}
