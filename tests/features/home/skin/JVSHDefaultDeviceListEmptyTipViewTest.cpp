// The empty device list's tip: its button in each style, and a tap on it
// reaching the delegate with the tip's data.
#include <gtest/gtest.h>

#include "features/home/model/JVHomeRowEntities.h"
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

// Keeps every tip the delegate is handed, as the same shared pointer, so a test can count the taps
// and check that the very entity given to the view came back, not a copy with equal texts.
struct EmptyTipTaps : JVSHDeviceListEmptyTipCallback {
    std::vector<std::shared_ptr<JVHomeEmptyEntity>> taps;
    void viewComponentTriggerDeviceListEmptyAction(const std::shared_ptr<JVHomeEmptyEntity>& tip) override
    {
        taps.push_back(tip);
    }
};

using EmptyTipTest = SkinViewFixture;

// The texts are the same for each type, so a difference between two cases can come from the type
// alone.
std::shared_ptr<JVHomeEmptyEntity> tipOfType(std::uint64_t type)
{
    auto tip = std::make_shared<JVHomeEmptyEntity>();
    tip->tipTitle = "No devices yet";
    tip->buttonTitle = "Add device";
    tip->type = type;
    return tip;
}

TEST_F(EmptyTipTest, EachTypeStylesTheButtonAndATapReachesTheDelegateWithTheTip)
{
    struct Case {
        const char* name;
        std::uint64_t type;
        bool shown;
        bool filled;
        CGFloat gapBelowText;
    };
    // The last two fields are read only for a shown button, so the 0 in the "none" row is a filler
    // and is not compared with anything.
    const Case cases[] = {
        { "filled", 0, true, true, 20 },
        { "link", 1, true, false, 10 },
        { "none", JVHomeEmptyEntity::kNoButton, false, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::static_pointer_cast<JVSHDefaultDeviceListEmptyTipView>(JVSHDefaultDeviceListEmptyTipView::getComponentView());
        // A new recorder for each case lets the count of taps start from zero.
        auto taps = std::make_shared<EmptyTipTaps>();
        view->setEventDelegate(taps);
        auto tip = tipOfType(c.type);
        view->setData(tip);
        view->setFrame(CGRectMake(0, 0, 375, 500));
        view->refreshWithData(tip);
        window->addSubview(view);
        settle();
        EXPECT_EQ(view->tipTitleLabel()->text(), "No devices yet");
        auto button = view->handleButton();
        EXPECT_EQ(!button->isHidden(), c.shown);
        // Stands in for the button's middle when there is no button. 28 points below the text lies
        // inside the place of a filled button, which would span 20 to 56 points below it (gap 20,
        // height 36).
        CGPoint centre { 187, view->tipTitleLabel()->frame().maxY() + 28 };
        if (c.shown) {
            EXPECT_EQ(button->accessibilityIdentifier(), "homepage_emptyadd");
            EXPECT_EQ(button->currentTitle().value_or(""), "Add device");
            // Measured from the label's bottom edge, so the check does not depend on how tall the
            // text is laid out.
            EXPECT_DOUBLE_EQ(button->frame().minY(), view->tipTitleLabel()->frame().maxY() + c.gapBelowText);
            EXPECT_NEAR(button->frame().midX(), 187.5, 0.5) << "centred";
            if (c.filled) {
                EXPECT_DOUBLE_EQ(button->frame().size.height, 36);
                EXPECT_GE(button->frame().size.width, 120) << "at least its set width, wider for its title";
                EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 18);
                auto theme = JVTheme::theme();
                auto primary = theme ? theme->primary_button_bg_color() : nullptr;
                // The theme, or its colour, may be null; the view is then expected to use the
                // fixed colour.
                EXPECT_EQ(jv_RGBHexString(*button->backgroundColor()), primary ? jv_RGBHexString(*primary) : "#ff5a28");
            } else {
                EXPECT_EQ(jv_RGBHexString(*button->currentTitleColor()), "#2374cc");
                EXPECT_DOUBLE_EQ(button->backgroundColor()->alpha(), 0);
            }
            centre = { button->frame().midX(), button->frame().midY() };
        }
        // Converting to a null view gives window coordinates. The tap must succeed for the hidden
        // button too, otherwise an empty record would prove nothing.
        ASSERT_TRUE(UITestDriver::tapAtPoint(view->convertPoint_toView(centre, nullptr)));
        settle();
        if (c.shown) {
            ASSERT_EQ(taps->taps.size(), 1u);
            // Comparing shared pointers compares addresses, so this holds for the same entity
            // only.
            EXPECT_EQ(taps->taps[0], tip);
        } else {
            EXPECT_TRUE(taps->taps.empty()) << "nothing where the button was";
        }
        // The window serves all three cases; a view left in it would occupy the same frame as the
        // next one.
        view->removeFromSuperview();
    }
}

} // namespace
