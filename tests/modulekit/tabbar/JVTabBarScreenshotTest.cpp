/*
 * Shows a tab bar controller in a window and checks it in two ways: one test compares a rendering
 * of badges and a raised custom button with a stored image, the other reads the frames of the tab
 * buttons. Both feed the controller through a data source whose items are filled in before it is
 * handed over. The fixture resets the clock, the shared application and the screen before each
 * test, so sizes and timing do not depend on what ran earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/tabbar/JVTabBar.h"
#include "modulekit/tabbar/JVTabBarController.h"
#include "modulekit/tabbar/JVTabBarCustomBadgeProtocol.h"
#include "modulekit/tabbar/JVTabBarCustomButton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UITabBarItem.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ReferenceImage.h"

namespace {

using Items = JVTabBarControllerDataSource::Items;

const char* const kReferenceFolder = "tests/modulekit/tabbar/reference";

// The "me" tab's red point: shown for "show", hidden for "hidden".
class RedPoint : public UIView, public JVTabBarCustomBadgeProtocol {
public:
    RedPoint() : UIView(CGRect::make(0, 0, 8, 8))
    {
        setBackgroundColor(UIColor::colorWithHex(0xFE3824));
        // Half of the 8-point side, which turns the square into a circle.
        layer()->setCornerRadius(4);
        // Hidden at first, so the later check that the point is visible proves that "show" was
        // delivered.
        setHidden(true);
    }
    bool respondsToSetBadgeValue() const override { return true; }
    void jv_setBadgeValue(const std::optional<std::string>& badge, const std::shared_ptr<JVTabItemAttribute>&) override
    {
        // Other texts, and a missing badge, leave the visibility as it was: an empty optional
        // compares unequal to both strings.
        if (badge == "show")
            setHidden(false);
        else if (badge == "hidden")
            setHidden(true);
    }
};

// Answers with whatever `items` holds at the time of the call, so a test fills it before giving
// the source to the controller.
class ScreenshotSource : public JVTabBarControllerDataSource {
public:
    std::optional<Items> jv_tabItemAttributes() const override { return items; }
    std::size_t jv_defaultTabIndex() const override { return 0; }
    std::optional<NSTextAttributes> jv_tabItemTitleTextAttributesForState(unsigned state) override
    {
        NSTextAttributes attributes;
        // The state must equal the selected state exactly; selected combined with another bit gets
        // the grey of the normal state.
        attributes.foregroundColor = UIColor::colorWithHex(state == UIControlStateSelected ? 0xFF4800 : 0x495054);
        return attributes;
    }
    Items items;
};

// Builds a tab from plain squares of colour, so the picture needs no image files. Only the
// selected icon takes `colour`; the normal one is the same grey for each tab.
std::shared_ptr<JVTabItemAttribute> shotItem(const std::string& title, std::uint32_t colour)
{
    auto attribute = std::make_shared<JVTabItemAttribute>();
    attribute->setItemTitle(title);
    attribute->setAccessibilityIdentifier("tab_" + title);
    attribute->setNormalImage(UIImage::imageWithColor(UIColor::colorWithHex(0xA2A5AD), { 24, 24 }));
    attribute->setSelectedImage(UIImage::imageWithColor(UIColor::colorWithHex(colour), { 24, 24 }));
    auto controller = std::make_shared<UIViewController>();
    controller->view()->setBackgroundColor(UIColor::colorWithHex(0xF4F5F7));
    attribute->setViewController(controller);
    return attribute;
}

class JVTabBarScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the window exists, so that delays and animations started later move
        // only when a test advances the clock.
        clock = ManualClock::install();
        UIApplication::setSharedApplication(nullptr);
        // The screen is shared by the whole process; a size left by an earlier test has to go
        // before the window is made.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The tabs are released and the window hidden first, so that work this queues still runs
        // inside the test that caused it.
        window->setRootViewController(nullptr);
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(JVTabBarScreenshotTest, BadgesAndARaisedCustomButtonMatchTheReference)
{
    auto source = std::make_shared<ScreenshotSource>();
    auto redPoint = std::make_shared<RedPoint>();
    source->items = { shotItem("Home", 0xFF4800), shotItem("Scenes", 0xFF4800), shotItem("Add", 0xFF4800),
        shotItem("Messages", 0xFF4800), shotItem("Me", 0xFF4800) };
    source->items[1]->setBadgeValue("3");
    source->items[3]->setBadgeValue("99+");
    source->items[4]->setCustomBadgeView(redPoint);
    source->items[4]->setBadgeValue("show");
    auto context = CGContext::bitmap({ 56, 56 }, 2.0);
    context->setFillColor(UIColor::colorWithHex(0xFF4800));
    context->fillEllipseInRect(CGRect::make(0, 0, 56, 56));
    context->setFillColor(UIColor::whiteColor());
    // Two bars of 4 × 28 and 28 × 4 points, both centred on (28, 28), make a white plus.
    context->fillRect(CGRect::make(26, 14, 4, 28));
    context->fillRect(CGRect::make(14, 26, 28, 4));
    auto disc = context->makeImage();
    auto button = std::make_shared<JVTabBarCustomButton>(CGRect::make(0, 0, 56, 56));
    button->setImage(disc, UIControlStateNormal);
    // The same image is picture and mask, so the touch area follows the painted circle.
    button->setJv_hitMask(disc);
    button->setJv_centerOffset({ 0, -14 });
    source->items[2]->setCustomButton(button);

    auto tabs = std::make_shared<JVTabBarController>();
    tabs->setJv_dataSource(source);
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    // Work due within 0.1 s runs here, and the layout after it takes in what that work changed
    // before the snapshot is taken.
    clock->advance(0.1);
    window->layoutIfNeeded();

    // Facts that hold whatever the reference says.
    EXPECT_FALSE(redPoint->isHidden());
    EXPECT_EQ(source->items[1]->badgeValue(), "3");
    auto bar = tabs->tabBar();
    // The bar is 49 points high; screens of 812 points and more add 34 for the home indicator, 49
    // + 34 = 83.
    double expectedHeight = UIScreen::mainScreen()->bounds().height() >= 812 ? 83 : 49;
    EXPECT_DOUBLE_EQ(bar->frame().height(), expectedHeight);
    // Both origins are converted to window coordinates by the null target, where a smaller y is
    // higher up.
    EXPECT_LT(button->convertPoint_toView({ 0, 0 }, nullptr).y, bar->convertPoint_toView({ 0, 0 }, nullptr).y)
        << "the custom button rises above the bar";

    auto image = ViewRenderer::snapshot(*window, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testsupport::matchesReference(image, kReferenceFolder, "tabs_badges_custom_button"));
}

TEST_F(JVTabBarScreenshotTest, ItemLayoutCentresEachButtonOnItsFraction)
{
    auto source = std::make_shared<ScreenshotSource>();
    source->items = { shotItem("A", 0xFF4800), shotItem("B", 0xFF4800), shotItem("C", 0xFF4800) };
    auto tabs = std::make_shared<JVTabBarController>();
    tabs->setJv_dataSource(source);
    window->setRootViewController(tabs);
    window->layoutIfNeeded();
    auto bar = tabs->jvTabBar();
    // The frames expected below are worked out for this width, so the test stops here if it
    // differs.
    ASSERT_DOUBLE_EQ(bar->bounds().width(), 375);
    // Each fraction is the centre of a button, and each button starts where the one before ends
    // and reaches as far past its centre. The centres are 37.5, 187.5 and 375: the first runs from
    // 0 to 75, the second from 75 to 300, the third from 300 to 450.
    bar->setItemLayout({ 0.1, 0.5, 1.4 });
    bar->layoutIfNeeded();
    struct Frame {
        double x, width;
    };
    // 1.4 counts as 1: the last button spans 300 ... 375 + 25.
    const Frame expected[] = { { 0, 75 }, { 75, 225 }, { 300, 150 } };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto system = tabs->systemTabButtonAtIndex(i);
        ASSERT_TRUE(system);
        EXPECT_DOUBLE_EQ(system->frame().origin.x, expected[i].x);
        EXPECT_DOUBLE_EQ(system->frame().width(), expected[i].width);
    }
    // A layout that does not fit the buttons is ignored, and so is one whose
    // fractions fall back: a button would get a negative width.
    const std::vector<double> ignored[] = { { 0.2, 0.8 }, { 0.5, 0.2, 0.9 }, { 0.1, 0.5, 0.3 } };
    // With { 0.5, 0.2, 0.9 } the first button would end at 375, and the second, centred on 75,
    // would need a width of −600.
    for (const auto& layout : ignored) {
        SCOPED_TRACE(layout.size() == 2 ? "two numbers" : std::to_string(layout[1]) + "," + std::to_string(layout[2]));
        bar->setItemLayout(layout);
        bar->layoutIfNeeded();
        for (std::size_t i = 0; i < 3; ++i) {
            CGRect frame = tabs->systemTabButtonAtIndex(i)->frame();
            // An ignored layout brings back equal thirds, 375 / 3 = 125, and does not leave the
            // frames of the custom layout in place. The tolerance allows for rounding to whole
            // points.
            EXPECT_NEAR(frame.origin.x, 125.0 * double(i), 1) << i;
            EXPECT_NEAR(frame.width(), 125, 1) << i;
        }
    }
}
