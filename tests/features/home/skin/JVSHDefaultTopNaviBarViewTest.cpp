// The home screen's top bar: which left item shows for the user's homes,
// the bar's colour, the right icons' places, where each tap lands (the
// icons take touches a little outside themselves) and the pressed tint.

#include <gtest/gtest.h>

#include "features/home/JVHICommonHeaderEntity.h"
#include "features/home/skin/JVSHDefaultTopNaviBarView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/skin/SkinViewFixture.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

// Keeps one bar in the window for the whole test, so each show() is a refresh of a bar that may
// still carry state from the one before. Some tests depend on that.
struct TopBarTest : SkinViewFixture {
    void SetUp() override
    {
        SkinViewFixture::SetUp();
        bar = std::static_pointer_cast<JVSHDefaultTopNaviBarView>(JVSHDefaultTopNaviBarView::getComponentView());
        bar->setEventDelegate(events);
        window->addSubview(bar);
        settle();
    }
    void TearDown() override
    {
        bar.reset();
        SkinViewFixture::TearDown();
    }
    // Builds a new header for each call, so nothing is carried over in the data; what remains from
    // an earlier call is kept by the bar. Both optional icons are off unless asked for.
    void show(bool onlyOneHome, bool isDefaultHome, const std::string& name, bool voice = false, bool ipc = false)
    {
        auto header = std::make_shared<JVHICommonHeaderEntity>();
        header->onlyOneHome = onlyOneHome;
        header->isDefaultHome = isDefaultHome;
        header->currentHomeName = name;
        header->enableVoiceControl = voice;
        header->isShowIpc = ipc;
        bar->refreshWithData(header);
        settle();
    }
    // Brings views at different depths into window coordinates, which makes them comparable and
    // gives points that tapAtPoint can use.
    CGRect onScreen(const UIView& view) const { return view.convertRect_toView(view.bounds(), window.get()); }
    std::uint32_t background() const { return bar->backgroundColor()->argb(); }

    std::shared_ptr<JVSHDefaultTopNaviBarView> bar;
};

TEST_F(TopBarTest, OneHomeShowsTheAvatarWhichAloneAnswersATap)
{
    // Shown first for its long name, which widens the left item. The refresh to one home hides the
    // title but keeps that width, and the test needs the space beside the avatar.
    show(false, false, "Holiday flat");
    show(true, false, "Flat");
    auto left = bar->leftItemView();
    EXPECT_FALSE(left->iconImageView()->isHidden());
    EXPECT_TRUE(left->titleLabel()->isHidden());
    EXPECT_TRUE(left->arrawImageView()->isHidden());
    EXPECT_EQ(background(), jv_colorWithHexString("#F8F8F8")->argb());
    CGRect avatar = onScreen(*left->iconImageView());
    EXPECT_EQ(avatar.size.width, avatar.size.height) << "a square, shown round";
    EXPECT_EQ(avatar.midY(), bar->frame().size.height - 22) << "centred on the line 22 points above the bottom";

    ASSERT_TRUE(UITestDriver::tapView(*left->iconImageView()));
    settle();
    EXPECT_EQ(events->seen, std::vector<std::string> { "user" });
    // Beside the avatar, inside the item: the recogniser moved to the avatar.
    CGRect item = onScreen(*left);
    // Without this room the next tap, 1 point inside the item's right edge, could land on the
    // avatar and the check would mean nothing.
    ASSERT_GT(item.size.width, avatar.size.width + 4) << "the earlier name still sizes the item";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ item.maxX() - 1, item.midY() }));
    settle();
    // The list was not cleared, so a single "user" means the second tap added nothing.
    EXPECT_EQ(events->seen, std::vector<std::string> { "user" });
}

TEST_F(TopBarTest, SeveralHomesShowTheNameWhoseWholeItemOpensTheSwitcher)
{
    show(false, false, "Holiday flat");
    auto left = bar->leftItemView();
    EXPECT_EQ(left->titleLabel()->text(), "Holiday flat");
    EXPECT_FALSE(left->titleLabel()->isHidden());
    EXPECT_FALSE(left->arrawImageView()->isHidden());
    EXPECT_TRUE(left->iconImageView()->isHidden());
    EXPECT_EQ(bar->backgroundColor()->alpha(), 0) << "clear";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("homepage_family"));
    CGRect title = onScreen(*left->titleLabel()), arrow = onScreen(*left->arrawImageView());
    EXPECT_GT(arrow.minX(), title.maxX()) << "the arrow follows the name";
    EXPECT_EQ(arrow.size, (CGSize { 10, 6 }));

    // The arrow is tapped, not the name, to show that the item as a whole answers.
    ASSERT_TRUE(UITestDriver::tapView(*left->arrawImageView()));
    settle();
    EXPECT_EQ(events->seen, std::vector<std::string> { "homes" });

    show(false, false, "");
    EXPECT_EQ(left->titleLabel()->text(), "Holiday flat") << "an empty name keeps the title";
    // Still several homes, yet the bar takes the same colour as with a single one: either flag is
    // enough.
    show(false, true, "My home");
    EXPECT_EQ(background(), jv_colorWithHexString("#F8F8F8")->argb()) << "a home with the default name";
}

TEST_F(TopBarTest, TheIconsKeepAddAtTheRightAndTheCameraTakesTheVoiceIconsPlace)
{
    struct Case {
        bool voice, ipc;
        bool voiceShown, cameraShown;
        CGFloat cameraX;
    };
    // The places are 0, 44 and 88. The camera sits at 44 without voice and moves to 0 with it. Its
    // place follows the voice flag even while the camera is hidden, as the last two rows show.
    for (const Case c : { Case { false, true, false, true, 44 }, Case { true, true, true, true, 0 },
             Case { true, false, true, false, 0 }, Case { false, false, false, false, 44 } }) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voice << " camera " << c.ipc);
        show(false, false, "Flat", c.voice, c.ipc);
        auto right = bar->rightItemView();
        EXPECT_EQ(!right->voiceView()->isHidden(), c.voiceShown);
        EXPECT_EQ(!right->ipcView()->isHidden(), c.cameraShown);
        EXPECT_EQ(right->ipcView()->frame().origin.x, c.cameraX);
        EXPECT_EQ(right->voiceView()->frame().origin.x, 44);
        EXPECT_EQ(right->addView()->frame().origin.x, 88);
        // The right edge stays at 359 for every combination, so switching icons on or off does not
        // shift the add icon.
        EXPECT_EQ(onScreen(*right).maxX(), 375 - 16);
    }
}

TEST_F(TopBarTest, EachIconSendsItsEventAndTheAddIconTakesTouchesJustOutsideIt)
{
    // Both optional icons are switched on, as the loop taps all three.
    show(false, false, "Flat", true, true);
    auto right = bar->rightItemView();
    for (const auto& [id, event] : { std::pair { "homepage_ipc", "camera" }, std::pair { "homepage_speech", "voice" },
             std::pair { "homepage_adddevice", "add" } }) {
        events->seen.clear();
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(id));
        settle();
        EXPECT_EQ(events->seen, std::vector<std::string> { event }) << id;
    }
    CGRect add = onScreen(*right->addView());
    events->seen.clear();
    // The add icon is the rightmost, so no neighbouring icon can take a touch on this side; 6 and
    // 12 points bracket the limit of its enlarged touch area.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ add.maxX() + 6, add.midY() }));
    settle();
    EXPECT_EQ(events->seen, std::vector<std::string> { "add" }) << "6 points outside still hits";
    events->seen.clear();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ add.maxX() + 12, add.midY() }));
    settle();
    EXPECT_TRUE(events->seen.empty()) << "12 points outside misses";
}

TEST_F(TopBarTest, APressedIconDarkensAndGetsItsOwnTintBack)
{
    show(false, false, "Flat");
    auto add = bar->rightItemView()->addView();
    // Taken before the touch, because the pressed tint replaces it and the icon must return to
    // this very colour.
    auto before = add->tintColor();
    CGRect frame = onScreen(*add);
    auto touch = UITestDriver::touchDown({ frame.midX(), frame.midY() });
    ASSERT_TRUE(touch);
    // Checked while the touch is still held, with no settling: the tint has to change at once on
    // touch down.
    EXPECT_EQ(add->tintColor()->argb(), jv_colorWithHexString("#933615")->argb());
    UITestDriver::touchUp(*touch);
    settle();
    ASSERT_TRUE(before);
    EXPECT_EQ(add->tintColor()->argb(), before->argb());
}

TEST_F(TopBarTest, ADelegateOfAnotherKindHearsNothingAndNothingFails)
{
    // Implements the general callback protocol only, none of the top bar's own events, so the bar
    // has to find out that this delegate cannot take them.
    struct Other : JVTSViewCallbackProtocol { };
    auto other = std::make_shared<Other>();
    // Takes the place of the recorder set in SetUp, which therefore must stay empty after the tap.
    bar->setEventDelegate(other);
    show(false, false, "Flat");
    EXPECT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_adddevice"));
    settle();
    EXPECT_TRUE(events->seen.empty());
}

} // namespace
