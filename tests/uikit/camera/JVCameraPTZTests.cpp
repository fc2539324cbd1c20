// The PTZ pads: the layout the screen leaves room for, one start and one
// end per press (also when the finger slides off), and the round pad's
// directions filtered by what the camera supports.

#include <vector>

#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/ptz/JVCameraPTZControlView.h"
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"

using namespace camera_kit_test;

namespace {

struct Moves : JVCameraPTZControlViewDelegate, JVCameraPTZNewControlViewDelegate {
    std::vector<std::string> said;
    std::optional<std::vector<std::string>> supported;
    void ptzControlView_startPtz(JVCameraPTZControlView&, unsigned d) override { said.push_back("start " + std::to_string(d)); }
    void ptzControlView_endPtz(JVCameraPTZControlView&, unsigned d) override { said.push_back("end " + std::to_string(d)); }
    void startPTZWithDirection(unsigned tag) override { said.push_back("start " + std::to_string(tag)); }
    void stopPTZ() override { said.push_back("stop"); }
    std::optional<std::vector<std::string>> configPTZControl(JVCameraPTZNewControlView&) override { return supported; }
};

// Every arrow kind's own messages, with the view each came with.
struct ArrowHeard : JVCameraPTZUpViewDelegate,
                    JVCameraPTZDownViewDelegate,
                    JVCameraPTZLeftViewDelegate,
                    JVCameraPTZRightViewDelegate,
                    JVCameraPTZSmallViewDelegate {
    std::vector<std::pair<std::string, const UIView*>> said;
    void UpViewTouchStart(JVCameraPTZUpView& v) override { said.emplace_back("UpViewTouchStart", &v); }
    void UpViewTouchEnd(JVCameraPTZUpView& v) override { said.emplace_back("UpViewTouchEnd", &v); }
    void downViewTouchStart(JVCameraPTZDownView& v) override { said.emplace_back("downViewTouchStart", &v); }
    void downViewTouchEnd(JVCameraPTZDownView& v) override { said.emplace_back("downViewTouchEnd", &v); }
    void leftViewTouchStart(JVCameraPTZLeftView& v) override { said.emplace_back("leftViewTouchStart", &v); }
    void leftViewTouchEnd(JVCameraPTZLeftView& v) override { said.emplace_back("leftViewTouchEnd", &v); }
    void rightViewTouchStart(JVCameraPTZRightView& v) override { said.emplace_back("rightViewTouchStart", &v); }
    void rightViewTouchEnd(JVCameraPTZRightView& v) override { said.emplace_back("rightViewTouchEnd", &v); }
    void smallViewTouchStart(JVCameraPTZSmallView& v) override { said.emplace_back("smallViewTouchStart", &v); }
    void smallViewTouchEnd(JVCameraPTZSmallView& v) override { said.emplace_back("smallViewTouchEnd", &v); }
};

struct PTZTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        moves = std::make_shared<Moves>();
    }
    void useScreen(double w, double h)
    {
        window->setHidden(true);
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, w, h));
        window = keyWindow();
    }
    // A press held on the view, moved off it, then lifted.
    void pressAndSlideOff(const UIView& view)
    {
        CGPoint centre = view.convertPoint_toView({ view.bounds().midX(), view.bounds().midY() }, nullptr);
        auto touch = UITestDriver::touchDown(centre);
        ASSERT_TRUE(touch);
        clock->advance(0.1);
        UITestDriver::touchMove(*touch, { centre.x + 150, centre.y + 150 });
        UITestDriver::touchUp(*touch);
    }
    std::shared_ptr<Moves> moves;
};

} // namespace

TEST_F(PTZTest, TheClassicPadChoosesItsLayoutByTheSpaceLeft)
{
    struct Case {
        double w, h;
        double space;
        bool large;
    };
    for (auto c : { Case { 320, 568, 221, false }, Case { 375, 812, 434.0625, true }, Case { 375, 667, 289.0625, true } }) {
        useScreen(c.w, c.h);
        EXPECT_NEAR(JVCameraPTZControlView::spaceLeft(), c.space, 1e-9) << c.w << "×" << c.h;
        auto pad = std::make_shared<JVCameraPTZControlView>(CGRect::make(0, c.h - 300, c.w, 300));
        EXPECT_EQ(pad->isLargeLayout(), c.large);
        ASSERT_EQ(pad->arrows().size(), 4u);
        if (!c.large) {
            double g = (c.w - 236) / 3;
            EXPECT_EQ(pad->arrows()[0]->direction(), 2u) << "the row starts with the right arrow";
            EXPECT_EQ(pad->arrows()[3]->frame().origin.x, 26 + 3 * (g + 46));
            EXPECT_NEAR(pad->arrows()[3]->frame().maxX(), c.w - 26, 1e-9);
        }
    }
}

TEST_F(PTZTest, EachPressOfTheClassicPadStartsAndEndsOnceEvenSlidingOff)
{
    auto pad = std::make_shared<JVCameraPTZControlView>(CGRect::make(0, 300, 375, 300));
    pad->setDelegate(moves);
    window->addSubview(pad);
    pad->show();
    clock->advance(0.4);
    EXPECT_FALSE(pad->isHidden());
    EXPECT_EQ(pad->frame().origin.y, 355);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_direction_up"));
    auto left = UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_direction_left");
    ASSERT_TRUE(left);
    pressAndSlideOff(*left);
    EXPECT_EQ(moves->said, (std::vector<std::string> { "start 3", "end 3", "start 1", "end 1" }));
    ASSERT_TRUE(UITestDriver::tapView(*pad->closeButton()));
    clock->advance(0.4);
    EXPECT_TRUE(pad->isHidden());
    EXPECT_EQ(pad->frame().origin.y, 300 + 55 + 300);
    pad->removeFromSuperview();
}

TEST_F(PTZTest, EachArrowTellsItsOwnDelegateWithItselfAndShowsItsHighlightOnlyWhilePressed)
{
    auto heard = std::make_shared<ArrowHeard>();
    auto up = std::make_shared<JVCameraPTZUpView>(CGRect::make(10, 100, 56, 56));
    auto down = std::make_shared<JVCameraPTZDownView>(CGRect::make(80, 100, 56, 56));
    auto left = std::make_shared<JVCameraPTZLeftView>(CGRect::make(150, 100, 56, 56));
    auto right = std::make_shared<JVCameraPTZRightView>(CGRect::make(220, 100, 56, 56));
    auto small = std::make_shared<JVCameraPTZSmallView>(CGRect::make(290, 100, 46, 48), JVCameraPTZArrowView::Up);
    up->setDelegate(std::weak_ptr<JVCameraPTZUpViewDelegate>(heard));
    down->setDelegate(std::weak_ptr<JVCameraPTZDownViewDelegate>(heard));
    left->setDelegate(std::weak_ptr<JVCameraPTZLeftViewDelegate>(heard));
    right->setDelegate(std::weak_ptr<JVCameraPTZRightViewDelegate>(heard));
    small->setDelegate(std::weak_ptr<JVCameraPTZSmallViewDelegate>(heard));
    struct Case {
        std::shared_ptr<JVCameraPTZArrowView> view;
        const char* start;
        const char* end;
    };
    for (const auto& c : { Case { up, "UpViewTouchStart", "UpViewTouchEnd" }, Case { down, "downViewTouchStart", "downViewTouchEnd" },
             Case { left, "leftViewTouchStart", "leftViewTouchEnd" }, Case { right, "rightViewTouchStart", "rightViewTouchEnd" },
             Case { small, "smallViewTouchStart", "smallViewTouchEnd" } }) {
        window->addSubview(c.view);
        heard->said.clear();
        CGPoint centre = c.view->convertPoint_toView({ 28, 24 }, nullptr);
        auto touch = UITestDriver::touchDown(centre);
        ASSERT_TRUE(touch) << c.start;
        EXPECT_FALSE(c.view->highlightView()->isHidden()) << c.start << ": lit while held";
        UITestDriver::touchUp(*touch);
        EXPECT_TRUE(c.view->highlightView()->isHidden()) << c.end << ": dark once lifted";
        using Said = std::vector<std::pair<std::string, const UIView*>>;
        EXPECT_EQ(heard->said, (Said { { c.start, c.view.get() }, { c.end, c.view.get() } }));
        c.view->removeFromSuperview();
    }
}

TEST_F(PTZTest, TheClassicPadNamesItsArrowsAndEachOfTheSmallRowReportsItsDirection)
{
    useScreen(375, 812);
    auto large = std::make_shared<JVCameraPTZControlView>(CGRect::make(0, 512, 375, 300));
    ASSERT_TRUE(large->isLargeLayout());
    ASSERT_TRUE(large->leftView() && large->rightView() && large->upView() && large->downView());
    EXPECT_EQ(large->leftView()->arrowButton()->accessibilityIdentifier(), "jarvo_ipc_direction_left");
    EXPECT_EQ(large->downView()->arrowButton()->accessibilityIdentifier(), "jarvo_ipc_direction_down");
    EXPECT_FALSE(large->sLeftView() || large->sRightView() || large->sUpView() || large->sDownView());

    useScreen(320, 568);
    auto pad = std::make_shared<JVCameraPTZControlView>(CGRect::make(0, 268, 320, 300));
    ASSERT_FALSE(pad->isLargeLayout());
    EXPECT_FALSE(pad->leftView() || pad->rightView() || pad->upView() || pad->downView());
    pad->setDelegate(moves);
    window->addSubview(pad);
    pad->show();
    clock->advance(0.4);
    struct Case {
        std::shared_ptr<JVCameraPTZSmallView> view;
        unsigned direction;
    };
    for (const auto& c : { Case { pad->sLeftView(), 1 }, Case { pad->sRightView(), 2 }, Case { pad->sUpView(), 3 }, Case { pad->sDownView(), 4 } }) {
        ASSERT_TRUE(c.view);
        EXPECT_EQ(c.view->direction(), c.direction);
        moves->said.clear();
        ASSERT_TRUE(UITestDriver::tapView(*c.view->arrowButton()));
        EXPECT_EQ(moves->said, (std::vector<std::string> { "start " + std::to_string(c.direction), "end " + std::to_string(c.direction) }));
    }
    pad->removeFromSuperview();
}

TEST_F(PTZTest, TheRoundPadStartsOnlySupportedDirectionsButAlwaysStops)
{
    auto pad = std::make_shared<JVCameraPTZNewControlView>(CGRect::make(0, 300, 375, 220));
    moves->supported = std::vector<std::string> { "0", "4" };
    pad->setDelegate(moves);
    pad->fetchPTZConfig();
    window->addSubview(pad);
    pad->layoutIfNeeded();
    for (const char* id : { "jarvo_ipc_direction_left", "jarvo_ipc_direction_right", "jarvo_ipc_direction_up", "jarvo_ipc_direction_down" })
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(id)) << id;
    EXPECT_EQ(moves->said, (std::vector<std::string> { "stop", "stop", "start 4", "stop", "start 8", "stop" }));

    moves->said.clear();
    pad->setRangeOfPTZConfig(std::nullopt);
    pad->disableDirection(1);
    (void)UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_direction_right");
    EXPECT_TRUE(moves->said.empty()) << "a disabled direction reports nothing";
    pad->enableAllDirection();
    auto right = UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_direction_right");
    ASSERT_TRUE(right);
    pressAndSlideOff(*right);
    EXPECT_EQ(moves->said, (std::vector<std::string> { "start 1", "stop" }));
    pad->removeFromSuperview();
}

TEST_F(PTZTest, TheRoundPadLightsThePressedDirection)
{
    auto pad = std::make_shared<JVCameraPTZNewControlView>(CGRect::make(0, 0, 375, 220));
    pad->setDelegate(moves);
    auto holder = std::make_shared<UIView>(CGRect::make(0, 300, 375, 220));
    holder->setBackgroundColor(JV_HexColor(0x11131C));
    holder->addSubview(pad);
    window->addSubview(holder);
    holder->layoutIfNeeded();
    auto down = UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_direction_down");
    ASSERT_TRUE(down);
    CGPoint centre = down->convertPoint_toView({ 30, 30 }, nullptr);
    auto touch = UITestDriver::touchDown(centre);
    ASSERT_TRUE(touch);
    EXPECT_FALSE(pad->highlihgtImage()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kReferences, "ptz_round_pressed_dark"));
    UITestDriver::touchUp(*touch);
    EXPECT_TRUE(pad->highlihgtImage()->isHidden());
    holder->removeFromSuperview();
}

TEST_F(PTZTest, TheClassicPadPictured)
{
    auto pad = std::make_shared<JVCameraPTZControlView>(CGRect::make(0, 0, 375, 300));
    window->addSubview(pad);
    pad->setHidden(false);
    pad->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*pad, 1), kReferences, "ptz_classic_light"));
    pad->removeFromSuperview();
}

TEST_F(PTZTest, TheRoundPadPicturedOnALightPage)
{
    auto pad = std::make_shared<JVCameraPTZNewControlView>(CGRect::make(0, 0, 375, 220));
    auto holder = std::make_shared<UIView>(CGRect::make(0, 300, 375, 220));
    holder->setBackgroundColor(JV_HexColor(0x8E96A8));
    holder->addSubview(pad);
    window->addSubview(holder);
    holder->layoutIfNeeded();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*holder, 1), kReferences, "ptz_round_light"));
    holder->removeFromSuperview();
}
