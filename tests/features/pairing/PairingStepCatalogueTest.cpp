// The step views' catalogue (a step type's name, its class, the view made
// by name) and the container's slides on the platform clock.
#include <gtest/gtest.h>

#include "features/pairing/flow/JVNewAddDeviceView.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

// Keeps the order of delegate calls. The hook runs inside the dismiss call, so a test can look at
// the container at that very moment.
struct Recorder : JVNewAddDeviceViewDelegate {
    std::vector<std::string> calls;
    std::function<void()> onDismiss;
    void JVNewAddDeviceViewDidDismiss() override
    {
        calls.push_back("dismiss");
        if (onDismiss)
            onDismiss();
    }
    void rightButtonAction() override { calls.push_back("right"); }
};

class PairingStepCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
        // The container set up below starts at 88 and is 579 high, so it ends at the screen's
        // foot: 88 + 579 = 667.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        // Allowed, so a Wi-Fi step made here raises no location alert.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        container = JVNewAddDeviceView::initWithFrame(CGRect::make(0, 88, 375, 579));
        window->addSubview(container);
        container->setDelegate(recorder);
        // Lets one full slide time pass, so nothing started during set-up mixes with the movements
        // a test measures.
        clock->advance(JVNewAddDeviceView::kDuration);
    }
    void TearDown() override
    {
        container.reset();
        window.reset();
        // The authorization status and the main screen are shared by the whole process, so they
        // are put back for the tests that follow.
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        UIScreen::mainScreen()->reset();
        // The notch answer is kept for the process; this screen is another.
        jv_forgetNotchScreen();
    }
    static std::shared_ptr<UIView> plain() { return std::make_shared<UIView>(CGRect::make(0, 0, 375, 579)); }
    // A view's own frame already holds the slide's end value. The presentation state gives the
    // position at the current clock time.
    static CGPoint shown(const UIView& v) { return v.layer()->presentationState().frame().origin; }
    // Steps are children of the container's content view, not of the container itself.
    bool inHierarchy(const std::shared_ptr<UIView>& v) const { return v->superview() == container->contentView(); }

    // Initialised first among the members and before SetUp runs, so the window and container are
    // already made under the manual clock.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNewAddDeviceView> container;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

} // namespace

TEST_F(PairingStepCatalogueTest, StepTypesNameTheirViewsAndTheCatalogueMakesThem)
{
    // Types 0 and 17 have names but only a plain view. 18 and -1 lie outside the table and give an
    // empty name, yet still a plain view and not null.
    struct Case {
        std::int64_t type;
        std::string name;
        std::string className;
    } cases[] = {
        { 0, "JVAActivatorViewTypeDefault", "UIView" },
        { 4, "JVAActivatorWiFiPassword", "JVAActivatorWiFiPasswordView" },
        { 5, "JVAActivatorScanResult", "JVAActivatorScanResultView" },
        { 13, "JVAActivatorDetailPrepare", "JVAActivatorDetailPrepareView" },
        { 14, "JVAActivatorNewSearchDevice", "JVAActivatorNewSearchDeviceView" },
        { 15, "JVAActivatorNewWiFiPd", "JVAActivatorNewWiFiPdView" },
        { 16, "JVAActivatorSimplePrepare", "JVAActivatorSimplePrepareView" },
        { 17, "JVAActivatorViewTypeEnd", "UIView" },
        { 18, "", "UIView" },
        { -1, "", "UIView" },
    };
    auto frame = CGRect::make(0, 0, 375, 579);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(NSStringFromJVAViewType(c.type), c.name);
        EXPECT_EQ(JVAViewTools::getClsNameWithViewType(c.type), c.className);
        auto view = JVAViewTools::getStepView(c.type, frame);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->className(), c.className);
        EXPECT_EQ(view->frame(), frame);
        if (c.className == "UIView") {
            EXPECT_TRUE(view->subviews().empty()) << "a plain, empty view";
        }
    }
    // className is only a string the object reports. The cast proves the object really has the
    // derived C++ type.
    EXPECT_TRUE(std::dynamic_pointer_cast<JVAActivatorNewSearchDeviceView>(JVAViewTools::getStepView(14, frame)))
        << "made whole, by its own maker";
    // Every type of the table between has a view of its own here.
    for (std::int64_t type = 1; type <= 16; ++type) {
        SCOPED_TRACE(type);
        auto view = JVAViewTools::getStepView(type, frame);
        ASSERT_TRUE(view);
        EXPECT_NE(view->className(), "UIView");
    }
}

TEST_F(PairingStepCatalogueTest, PushModalAndPopSlideOnTheClock)
{
    auto a = plain(), b = plain(), c = plain();
    container->pushView(a);
    EXPECT_EQ(a->frame().origin, (CGPoint { 0, 0 })) << "the first view is in place at once";
    container->pushView(b);
    EXPECT_EQ(shown(*b), (CGPoint { 375, 0 })) << "the next comes in from the right";
    // Halfway through, the covered view should be near -375 / 2 = -187.5. The tolerance of 40
    // leaves room for easing.
    clock->advance(JVNewAddDeviceView::kDuration / 2);
    EXPECT_NEAR(shown(*a).x, -187.5, 40);
    // The extra 0.01 carries the clock past the end of the slide, when the covered view is taken
    // out of the hierarchy.
    clock->advance(JVNewAddDeviceView::kDuration / 2 + 0.01);
    EXPECT_EQ(b->frame().origin, (CGPoint { 0, 0 }));
    EXPECT_EQ(a->frame().origin, (CGPoint { -375, 0 }));
    EXPECT_FALSE(inHierarchy(a)) << "covered, it leaves the screen";
    EXPECT_EQ(container->views().size(), 2u) << "but stays held";

    container->modalView(c);
    // The start is the full screen height of 667, not the container's 579.
    EXPECT_EQ(shown(*c), (CGPoint { 0, 667 })) << "a modal step rises from below";
    clock->advance(JVNewAddDeviceView::kDuration + 0.01);
    // The covered view moves the way the new one travels: up by 667 here, left by 375 for a push.
    EXPECT_EQ(b->frame().origin, (CGPoint { 0, -667 }));

    // The modal step on top is dropped and the view under it returns. That view re-enters from
    // above, where the modal sent it, while the modal leaves sideways although it came from below.
    container->popView();
    EXPECT_TRUE(inHierarchy(b));
    EXPECT_EQ(shown(*b), (CGPoint { 0, -667 })) << "it comes back from where it went";
    clock->advance(JVNewAddDeviceView::kDuration + 0.01);
    EXPECT_EQ(b->frame().origin, (CGPoint { 0, 0 }));
    EXPECT_EQ(c->frame().origin, (CGPoint { 375, 0 })) << "a pop always leaves to the right";
    EXPECT_FALSE(inHierarchy(c));
    ASSERT_EQ(container->views().size(), 2u);

    // Back to the first view, which was covered by a push and not by a modal step.
    container->popView();
    clock->advance(JVNewAddDeviceView::kDuration + 0.01);
    EXPECT_EQ(container->views(), (std::vector<std::shared_ptr<UIView>> { a }));
    EXPECT_EQ(a->frame().origin, (CGPoint { 0, 0 }));
    EXPECT_TRUE(inHierarchy(a));
    EXPECT_FALSE(inHierarchy(b));

    // With a single view left, a pop changes nothing, even after a full slide time.
    container->popView();
    clock->advance(JVNewAddDeviceView::kDuration + 0.01);
    EXPECT_EQ(container->views().size(), 1u) << "the last view stays";
    EXPECT_TRUE(container->superview()) << "and so does the container";
    // Pushes, modal steps and pops are not reported to the delegate, not even the pop that was
    // refused.
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(PairingStepCatalogueTest, HideTellsTheDelegateFirstThenFadesAway)
{
    container->pushView(plain());
    // Starts at -1 so that a hook that never ran cannot pass for full opacity.
    double alphaWhenTold = -1;
    recorder->onDismiss = [&] { alphaWhenTold = container->layer()->presentationState().opacity; };
    container->hide();
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "dismiss" }));
    EXPECT_DOUBLE_EQ(alphaWhenTold, 1) << "before the fade starts";
    // Removal waits for the end of the fade: hide() returns with the container still in the
    // window.
    EXPECT_TRUE(container->superview());
    clock->advance(JVNewAddDeviceView::kDuration + 0.01);
    EXPECT_FALSE(container->superview());
    EXPECT_EQ(container->closeBtn()->frame(), CGRect::make(16, JV_StatusBarHeight(), 100, 40));
    // The container has left the window, so a touch could not reach the button. The event is sent
    // to it directly, which works because the fixture still holds the container.
    container->rightBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(recorder->calls.back(), "right");
}
