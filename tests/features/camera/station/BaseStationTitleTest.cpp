// The station panel's bar: its title is the station's name, cut short
// between the back arrow and the siren and "more" pictures, never drawn
// under either (a long name once ran into the siren's word), and each item
// is a picture named for what it does.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/features/camera/station/BaseStationWorldFixture.h"

namespace {

class BaseStationTitle : public BaseStationWorldFixture { };

CGRect onScreen(const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); }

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
        for (const auto& [button, says] : { Item { siren, "ipc_siren_title" }, Item { more, "action_more" } }) {
            EXPECT_TRUE(button->imageForState(UIControlStateNormal)) << says << ": a picture";
            EXPECT_TRUE(button->titleForState(UIControlStateNormal).value_or("").empty()) << says << ": no words on the bar";
            EXPECT_EQ(UITestDriver::findViewWithAccessibilityLabel(jv_localized(says)), button) << says;
        }
        auto label = title->titleLabel();
        EXPECT_EQ(label->text(), c.name);
        CGRect t = onScreen(*label), b = onScreen(*back);
        double rightItems = std::min(onScreen(*siren).minX(), onScreen(*more).minX());
        EXPECT_GE(t.minX(), b.maxX() + 0.5) << "clear of the back arrow";
        EXPECT_LE(t.maxX(), rightItems - 0.5) << "clear of the siren";
        CGSize whole = label->sizeThatFits({ 1000, 44 });
        EXPECT_EQ(label->frame().width() < whole.width - 0.5, c.cut) << "cut only when the room is short";
        nav->popViewControllerAnimated(false);
        settle();
        panel.reset();
    }
}
