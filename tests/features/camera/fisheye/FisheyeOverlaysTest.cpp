// The fisheye pages' overlays on the manual clock: the album entrance
// fades in, stays and fades out on its own times, a second snapshot
// replaces the first at once without the first one's hide touching it;
// the cellular tip is decided once per page; the menu drops its rows,
// reports the chosen one after hiding, and a tap on the dim area closes it.

#include <gtest/gtest.h>

#include "features/camera/fisheye/JVCameraUniversalPanelPopUpView.h"
#include "features/camera/fisheye/JVFisheyeOverlays.h"
#include "features/camera/panel/JVCameraAlbumFlash.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Stands in for the page that owns the menu: it keeps the rows reported to it, in order, so a test
// can check both how many choices came and which row each one was.
struct Menu : JVCameraUniversalPanelPopUpViewDelegate {
    std::vector<Value> chosen;
    std::shared_ptr<JVCameraUniversalPanelPopUpView> view;
    // Taken inside the callback, since the menu ends up hidden either way and a look at it
    // afterwards could not tell whether it hid before or after reporting.
    bool hiddenWhenReported { false };
    void popUpView_didSelectRowAtIndexPath_withRowModel(
        JVCameraUniversalPanelPopUpView& v, const NSIndexPath&, const Value& row) override
    {
        hiddenWhenReported = v.isHidden();
        chosen.push_back(row);
    }
};

} // namespace

// Timeline on the manual clock: the first entrance comes at 0 s and the second at 1.0 s. The later
// checks fall at 3.0, 3.4 and 4.1 s, which are 2.0, 2.4 and 3.1 s into the second one's stay.
TEST(FisheyeAlbumFlash, ASecondSnapshotReplacesTheFirstAndEachHidesOnItsOwnTime)
{
    testsupport::ScopedAppTexts texts;
    auto clock = ManualClock::install();
    auto parent = std::make_shared<UIView>(CGRect { 0, 0, 375, 667 });
    int opened = 0;
    auto flash = std::make_shared<JVCameraAlbumFlash>([&](UIButton&) { ++opened; });
    parent->addSubview(flash->flashEntranceView());
    // The entrance shown later must take over this frame and this view's parent, although this
    // view itself is hidden.
    flash->flashEntranceView()->setFrame({ 0, 531, 375, 64 });
    flash->flashEntranceView()->setHidden(true);

    flash->showFlashAlbumEntranceView_isVideo(UIImage::imageWithColor(UIColor::redColor(), { 4, 4 }), false);
    ASSERT_EQ(flash->flashViewQueue().size(), 1u);
    auto first = flash->flashViewQueue()[0];
    EXPECT_EQ(first->superview().get(), parent.get());
    EXPECT_EQ(first->frame(), (CGRect { 0, 531, 375, 64 }));
    EXPECT_EQ(flash->flashTitleLabel()->text(), "Snapshot saved to the album");
    clock->advance(1.0);
    flash->showFlashAlbumEntranceView_isVideo(nullptr, true);
    ASSERT_EQ(flash->flashViewQueue().size(), 1u);
    auto second = flash->flashViewQueue()[0];
    EXPECT_NE(second, first);
    EXPECT_EQ(first->superview(), nullptr) << "the first goes at once";
    EXPECT_EQ(flash->flashTitleLabel()->text(), "Recording saved to the album");
    // The first one's hide would have come at 2.5 s; the second stays until 3.0 s
    // after it came.
    clock->advance(2.0);
    // At 3.0 s the first one's hide time, 2.5 s, has passed. A hide that acted on whatever is
    // showing, not on its own entrance, would have taken the second away by now.
    EXPECT_EQ(second->superview().get(), parent.get());
    EXPECT_FALSE(second->isHidden());
    clock->advance(0.4);
    EXPECT_EQ(second->superview().get(), parent.get());
    clock->advance(0.7);
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_TRUE(flash->flashViewQueue().empty());
    // Neither being replaced nor running out counts as a press of the button.
    EXPECT_EQ(opened, 0);
}

TEST(FisheyeAlbumFlash, TheButtonOpensTheAlbum)
{
    testsupport::ScopedAppTexts texts;
    auto clock = ManualClock::install();
    auto parent = std::make_shared<UIView>(CGRect { 0, 0, 375, 667 });
    // Declared before it is filled because the handler captures it by reference and calls back
    // into it; the handler runs only at the press below, when the pointer is set.
    std::shared_ptr<JVCameraAlbumFlash> flash;
    int opened = 0;
    flash = std::make_shared<JVCameraAlbumFlash>([&](UIButton& button) {
        ++opened;
        if (auto entrance = button.superview())
            flash->hideFlashAlbumEntrance(entrance->sharedFromThis<UIView>());
    });
    parent->addSubview(flash->flashEntranceView());
    flash->showFlashAlbumEntranceView_isVideo(nullptr, false);
    auto entrance = flash->flashViewQueue().at(0);
    // The button is expected as the entrance's second subview. If that order changes, the cast
    // gives null and the next line stops the test.
    auto button = std::dynamic_pointer_cast<UIButton>(entrance->subviews().at(1));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Album");
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, 1);
    // Enough for the fade-out that the handler started; the entrance's own hide is not due until
    // about 3 s.
    clock->advance(0.6);
    EXPECT_TRUE(flash->flashViewQueue().empty());
    clock->advance(3.0); // its own later hide finds it gone
    EXPECT_EQ(entrance->superview(), nullptr);
}

TEST(FisheyeCellularTip, IsDecidedOnceAPageAndHidesAfterThreeSeconds)
{
    const struct {
        bool cellular;
        bool shown;
    } cases[] = { { true, true }, { false, false } };
    for (const auto& c : cases) {
        auto clock = ManualClock::install();
        auto net = std::make_shared<ManualReachabilitySource>(
            c.cellular ? NetworkState::viaWWAN() : NetworkState::viaWiFi());
        // The source is shared by the whole process, so it is put back at the end of each pass.
        // The checks in between are EXPECTs, which do not leave the function; a failing ASSERT
        // here would skip the restore.
        auto before = Reachability::source();
        Reachability::setSource(net);
        auto tip = std::make_shared<JVFisheyeCellularTip>();
        const auto& strip = tip->mobileNetWorkTipView(44);
        EXPECT_TRUE(strip->isHidden());
        tip->handleMobileNetWorkTipView();
        EXPECT_EQ(!strip->isHidden(), c.shown) << c.cellular;
        // True over Wi-Fi as well: the flag records that the decision was made, not that the strip
        // was seen.
        EXPECT_TRUE(tip->hasDisplayedNetWorkTip());
        clock->advance(2.9);
        EXPECT_EQ(!strip->isHidden(), c.shown) << c.cellular;
        clock->advance(0.2);
        EXPECT_TRUE(strip->isHidden());
        // A later start on the other network changes nothing.
        net->setState(c.cellular ? NetworkState::viaWiFi() : NetworkState::viaWWAN());
        // The Wi-Fi case is the telling one: the network is cellular by now, so a tip decided anew
        // would show.
        tip->handleMobileNetWorkTipView();
        EXPECT_TRUE(strip->isHidden());
        Reachability::setSource(before);
    }
}

TEST(FisheyePopUpView, DropsItsRowsAndReportsTheChosenOneAfterHiding)
{
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    auto delegate = std::make_shared<Menu>();
    auto menu = std::make_shared<JVCameraUniversalPanelPopUpView>(CGRect { 0, 0, 375, 667 });
    menu->setDelegate(delegate);
    EXPECT_TRUE(menu->isHidden());
    menu->reloadViewData(); // no rows yet: nothing changes
    EXPECT_EQ(menu->rows().count(), 0u);
    Value rows = Value::array();
    for (const char* t : { "Privacy", "Messages", "Cloud", "Album", "Settings" })
        rows.append(Value::dict({ { "title", t }, { "imageName", "none" }, { "action", std::string("do") + t } }));
    menu->setDataSource(rows);
    menu->reloadViewData();
    double h = JV_NaviBarHeight();
    // Five rows of 48 points make 240, and the panel adds the navigation bar's height above them.
    EXPECT_DOUBLE_EQ(menu->contentView()->frame().size.height, h + 240);
    EXPECT_DOUBLE_EQ(menu->tableView()->frame().size.height, 240);
    menu->showWithAnimated(true);
    EXPECT_FALSE(menu->isHidden());
    menu->tableView()->layoutIfNeeded();
    // Calls the table's delegate method directly, without a touch; row 2, counted from 0, is
    // "Cloud", so the action reported below is "doCloud".
    menu->tableView_didSelectRowAtIndexPath(*menu->tableView(), NSIndexPath(0, 2));
    ASSERT_EQ(delegate->chosen.size(), 1u);
    EXPECT_TRUE(delegate->hiddenWhenReported);
    EXPECT_EQ(delegate->chosen[0]["action"].stringValue(), "doCloud");
    // Shown again: the close button slides it away in 0.3 s.
    menu->showWithAnimated(true);
    // Lets the opening animation end first, so that the close starts from a panel at rest.
    clock->advance(0.35);
    menu->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The clock has not moved since the press, so the slide is still to run and the menu must not
    // be hidden yet.
    EXPECT_FALSE(menu->isHidden());
    clock->advance(0.35);
    EXPECT_TRUE(menu->isHidden());
    // The panel is parked above the top edge by its whole height: with a 64-point bar, at -304.
    EXPECT_DOUBLE_EQ(menu->contentView()->frame().origin.y, -(h + 240));
}

TEST(FisheyePopUpView, ATapOnTheDimAreaSlidesItAwayAndATapOnARowChoosesIt)
{
    testsupport::ScopedAppResources resources;
    auto clock = ManualClock::install();
    UIScreen::mainScreen()->reset();
    // Screen and menu have the same size and origin, so the tap points below can be worked out in
    // the menu's own coordinates.
    UIScreen::mainScreen()->setBounds({ 0, 0, 375, 667 });
    UIScreen::mainScreen()->setScale(1);
    // The taps in this test are made at points on the screen, so the menu has to be in a visible
    // window to be found under them.
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<Menu>();
    auto menu = std::make_shared<JVCameraUniversalPanelPopUpView>(CGRect { 0, 0, 375, 667 });
    menu->setDelegate(delegate);
    Value rows = Value::array();
    for (const char* t : { "Messages", "Album" })
        rows.append(Value::dict({ { "title", t }, { "imageName", "jv_ipc_preview_message_forwhitetheme" }, { "action", t } }));
    menu->setDataSource(rows);
    menu->reloadViewData();
    window->addSubview(menu);
    menu->showWithAnimated(true);
    window->layoutIfNeeded();
    // Two rows of 48 points put the panel's foot at h + 96. The first tap, at h + 296, lands 200
    // points below it; the second, at h + 72, hits the middle of row 1, "Album".
    double h = JV_NaviBarHeight();
    // Each row: its title, its icon and a disclosure mark.
    menu->tableView()->layoutIfNeeded();
    auto cell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "Album");
    EXPECT_TRUE(cell->imageView()->image());
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);

    // Below the panel: the dim area closes the menu with its slide.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, h + 96 + 200 }));
    // A menu hidden at once would pass the later check too; this one shows that the dim area takes
    // the animated way out.
    EXPECT_FALSE(menu->isHidden()) << "it slides first";
    clock->advance(0.35);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(delegate->chosen.empty()) << "the dim area chooses nothing";

    // On a row: the row is chosen, the menu gone at once.
    menu->showWithAnimated(false);
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, h + 48 + 24 }));
    clock->advance(0.35);
    NSRunLoop::runUntilIdle();
    // Exactly one choice over the whole test, so the earlier tap on the dim area did not report
    // late either.
    ASSERT_EQ(delegate->chosen.size(), 1u);
    EXPECT_EQ(delegate->chosen[0]["action"].stringValue(), "Album");
    EXPECT_TRUE(menu->isHidden());
    menu->removeFromSuperview();
    // The window was made key and visible above; hiding it keeps it from staying on screen for the
    // tests that follow.
    window->setHidden(true);
}
