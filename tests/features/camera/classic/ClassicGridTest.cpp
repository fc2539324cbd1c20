// The classic panel's function grid in a window, touched as a user does:
// rows beyond the two in view scroll into reach, two-state buttons turn
// blue and back, a button without permission ignores the lift, enabling
// keeps the flag, a finger that slides off a button presses nothing, and
// per-name operations reach the first of a name.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraPreviewGridView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Keeps the two delegate calls in separate lists, so a test can tell a touch that began from a tap
// that counted. A finger that slides away leaves an entry in the first list only.
struct GridOwner : JVCameraPreviewGridViewDelegate {
    std::vector<std::string> will;
    std::vector<std::pair<std::string, bool>> did;
    void gridView_willTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string&) override
    {
        will.push_back(action);
    }
    void gridView_didTapAction(JVCameraPreviewGridView&, const std::string& action, const std::string&, bool isSelect) override
    {
        did.emplace_back(action, isSelect);
    }
};

// With these five switches on, previewItems() returns seven items, and "playback" is the last of
// them.
std::vector<JVCameraButtonModel> sevenGridItems()
{
    return JVClassicFunctions::previewItems({ .motion = true, .talk = true, .ptz = true, .lamp = true, .listView = true });
}

// A null colour is a mismatch rather than a crash. Alpha is part of the comparison, so a greyed
// button at 0.2 does not pass for a normal one.
bool gridLooks(const UIColorPtr& a, unsigned rgb, double alpha = 1)
{
    return a && a->isEqual(*JV_HexColor(rgb)->colorWithAlphaComponent(alpha));
}

struct ClassicGridView : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        owner = std::make_shared<GridOwner>();
        // The grid reaches from 427 to 667, so two rows of 120 are in view. At three buttons a
        // row, seven items need a third row, which gives a content height of 3 x 120 = 360.
        grid = std::make_shared<JVCameraPreviewGridView>(CGRect { 0, 427, 375, 240 }, 3);
        grid->setDelegate(owner);
        grid->setItems(sevenGridItems());
        // Comes after setItems() here and in the tests that set other items, so that the buttons
        // just made take touches.
        grid->setAllButtonEnable(true);
        window->addSubview(grid);
        window->layoutIfNeeded();
    }
    void TearDown() override
    {
        grid->removeFromSuperview();
        grid.reset();
        AlertTest::TearDown();
    }
    std::shared_ptr<GridOwner> owner;
    std::shared_ptr<JVCameraPreviewGridView> grid;
};

TEST_F(ClassicGridView, TheSeventhButtonIsReachedByScrollingTheGrid)
{
    ASSERT_EQ(grid->items().size(), 7u);
    EXPECT_EQ(grid->items().back().action, "playback");
    EXPECT_DOUBLE_EQ(grid->scrollView()->contentSize().height, 360) << "three rows of half the grid's height";
    auto playback = jv_localized("pps_flashback");
    // The third row lies below the grid's edge, off the screen.
    (void)UITestDriver::tapViewWithText(playback);
    // The driver's own result is ignored above; what counts is that no tap reached the owner from
    // below the grid's edge.
    EXPECT_TRUE(owner->did.empty());

    // A finger pushes the rows up from the second row to the first.
    ASSERT_TRUE(UITestDriver::drag({ 187, 427 + 200 }, { 187, 427 + 40 }, 10, 0.6));
    settle(2);
    EXPECT_GT(grid->scrollView()->contentOffset().y, 0);
    // The drag began on the grid and may have left an entry of its own, so both lists are emptied
    // before the tap that is measured.
    owner->will.clear();
    owner->did.clear();
    auto tapped = UITestDriver::tapViewWithText(playback);
    ASSERT_TRUE(tapped) << tapped.error().message();
    EXPECT_EQ(owner->will, (std::vector<std::string> { "playback" }));
    ASSERT_EQ(owner->did.size(), 1u);
    EXPECT_EQ(owner->did[0].first, "playback");
}

TEST_F(ClassicGridView, TwoStateButtonsTurnBlueAndOthersOnlyFlipTheirFlag)
{
    // Buttons are looked up by image name, while the owner is told the action: this one reports
    // "rec".
    auto rec = grid->getButtonByName("jv_camera_rec_icon");
    auto photo = grid->getButtonByName("jv_camera_photo_icon");
    ASSERT_TRUE(rec && photo);
    struct Case {
        std::shared_ptr<JVCameraButton> button;
        bool flag;
        unsigned color;
    };
    // The order matters, because each tap starts from the flag the tap before it left: on, then
    // off, for each button.
    for (const Case& c : { Case { rec, true, JVCameraButton::kSelectedColor }, Case { rec, false, JVCameraButton::kNormalColor },
             Case { photo, true, JVCameraButton::kNormalColor }, Case { photo, false, JVCameraButton::kNormalColor } }) {
        owner->did.clear();
        ASSERT_TRUE(UITestDriver::tapView(*c.button->titleLabel()));
        ASSERT_EQ(owner->did.size(), 1u);
        EXPECT_EQ(owner->did[0].second, c.flag) << c.button->item().action;
        EXPECT_TRUE(gridLooks(c.button->lookColor(), c.color)) << c.button->item().action;
        EXPECT_TRUE(gridLooks(c.button->backgroundColor(), 0xFFFFFF));
    }
}

TEST_F(ClassicGridView, AFingerDownShadesTheButtonAndWithoutPermissionTheLiftDoesNothing)
{
    auto rec = grid->getButtonByName("jv_camera_rec_icon");
    auto point = UITestDriver::tapPointOfView(*rec);
    ASSERT_TRUE(point);
    // Only the permission is withdrawn; the button still takes touches. The touch is therefore
    // shaded and announced to the owner, and it is the lift that stays without effect.
    grid->setPermissonWithName_isOn_isSelect("jv_camera_rec_icon", false, false);
    auto touch = UITestDriver::touchDown(*point);
    ASSERT_TRUE(touch);
    EXPECT_TRUE(gridLooks(rec->backgroundColor(), JVCameraButton::kPressedBackground));
    EXPECT_EQ(owner->will, (std::vector<std::string> { "rec" }));
    UITestDriver::touchUp(*touch);
    EXPECT_TRUE(gridLooks(rec->backgroundColor(), 0xFFFFFF));
    EXPECT_TRUE(owner->did.empty());
    EXPECT_FALSE(rec->currentSelected());
    EXPECT_TRUE(gridLooks(rec->lookColor(), JVCameraButton::kNormalColor));
}

// A finger that lands on a button and slides off before lifting (a drag
// begun on a grid too short to scroll) pressed nothing; a lift near the
// button still counts, as with any button.
TEST_F(ClassicGridView, AFingerThatSlidesOffAButtonBeforeLiftingPressesNothing)
{
    grid->setItems(JVClassicFunctions::previewItems({}));
    // New items mean new buttons, so they are enabled and laid out before one is looked up and its
    // tap point taken.
    grid->setAllButtonEnable(true);
    window->layoutIfNeeded();
    auto photo = grid->getButtonByName("jv_camera_photo_icon");
    auto start = UITestDriver::tapPointOfView(*photo);
    ASSERT_TRUE(start);
    struct Case {
        double dy;
        std::size_t presses;
    };
    // The grid begins at 427 and ends at 667, so 300 points up from any button in it lands above
    // the grid. 20 points down stays close enough to count.
    for (const Case& c : { Case { -300, 0 }, Case { 20, 1 } }) {
        owner->will.clear();
        owner->did.clear();
        auto touch = UITestDriver::touchDown(*start);
        ASSERT_TRUE(touch);
        CGPoint end { start->x, start->y + c.dy };
        UITestDriver::touchMove(*touch, end);
        UITestDriver::touchUp(*touch);
        settle();
        // The owner hears of the touch as the finger lands, before it is known whether the lift
        // will count, so this entry is there in both cases.
        EXPECT_EQ(owner->will, (std::vector<std::string> { "photo" })) << c.dy;
        EXPECT_EQ(owner->did.size(), c.presses) << c.dy;
        EXPECT_TRUE(gridLooks(photo->backgroundColor(), 0xFFFFFF)) << c.dy;
    }
}

TEST_F(ClassicGridView, EnablingKeepsTheFlagAndDisablingGreysAndRefusesTouches)
{
    grid->selectButton("jv_camera_rec_icon");
    auto rec = grid->getButtonByName("jv_camera_rec_icon");
    grid->setOtherButtonsEnable_except(false, "jv_camera_rec_icon");
    EXPECT_TRUE(grid->isEnabled("jv_camera_rec_icon"));
    EXPECT_FALSE(grid->isEnabled("jv_camera_photo_icon"));
    EXPECT_TRUE(gridLooks(grid->getButtonByName("jv_camera_photo_icon")->lookColor(), JVCameraButton::kNormalColor, 0.2));
    // The driver reports failure here because the greyed button refuses the touch.
    EXPECT_FALSE(UITestDriver::tapView(*grid->getButtonByName("jv_camera_photo_icon")->titleLabel()));
    EXPECT_TRUE(owner->did.empty());

    // Enabling resets the colour but not the flag, so the button looks normal while still
    // selected. The next tap flips the flag from on to off, and the owner is told false.
    grid->enableButton("jv_camera_rec_icon", true);
    EXPECT_TRUE(gridLooks(rec->lookColor(), JVCameraButton::kNormalColor));
    EXPECT_TRUE(rec->currentSelected());
    ASSERT_TRUE(UITestDriver::tapView(*rec->titleLabel()));
    ASSERT_EQ(owner->did.size(), 1u);
    EXPECT_FALSE(owner->did[0].second) << "the flag was still on";
}

TEST_F(ClassicGridView, NamesReachTheFirstOfTheirItemsAndAnEmptyGridDoesNotScroll)
{
    auto items = sevenGridItems();
    // The copy shares the image name of item 0 but gets another action, so one name now fits two
    // buttons.
    items.insert(items.begin() + 1, items[0]);
    items[1].action = "second";
    grid->setItems(items);
    grid->setAllButtonEnable(true);
    window->layoutIfNeeded();
    // Tags count from 1, so this is the button of item 0 and not its copy.
    EXPECT_EQ(grid->getButtonByName(items[0].imageName)->tag(), 1);
    EXPECT_EQ(grid->getButtonByName("jv_camera_nothing"), nullptr);
    // A name that fits no button must be ignored; reaching the next line is the check.
    grid->selectButton("jv_camera_nothing");

    grid->setItems({});
    window->layoutIfNeeded();
    EXPECT_TRUE(grid->buttons().empty());
    EXPECT_DOUBLE_EQ(grid->scrollView()->contentSize().height, 0);
}

} // namespace
