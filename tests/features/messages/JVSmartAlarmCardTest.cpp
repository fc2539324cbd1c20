// The security alarm card over a window: what it shows, the count of
// further alarms, alarms that arrive while it closes, and the view button's
// checks against the local cloud.

#include "platform/uikit/graphics/UIImage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "features/messages/alarm/JVSmartAlarmToastModuleImpl.h"
#include "features/messages/alarm/JVSmokeAlarmView.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/messages/MessagesCloudFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"

// Drives the alarm card from posted security notifications to its closing, with a toast that
// listens on the notification centre and shows its card in the fixture's window. Tests call
// alarm(), which posts and then moves the clock, and read the card back through the toast or the
// view tree. The card is in one of three states, shown, closing or gone, and the same alarm is
// shown, counted or queued depending on that state. A test must therefore let a closing run to its
// end before it expects a fresh card.
class AlarmCard : public MessagesCloudFixture {
protected:
    void SetUp() override
    {
        MessagesCloudFixture::SetUp();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        // The tests look views up by their English texts, so the app's strings must be in place
        // before a card is built.
        useAppStrings();
        // The card's pictures, as the app finds them.
        savedPicturePaths = UIImage::resourcePaths();
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        openWindow();
        // A fatal failure here skips the test body, but TearDown still runs, so the picture paths
        // are saved before this point.
        ASSERT_TRUE(makeCurrent(homeId));
        toast = std::make_shared<JVSmartAlarmToast>();
        // The host view is set before listening starts, so that the first notification already has
        // a window to show its card in.
        toast->setHostView(window);
        toast->startListening();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        toast.reset();
        settle(1);
        window.reset();
        NSRunLoop::runUntilIdle();
        // The picture paths are shared by the whole process; without this the added bundle path
        // would stay for later tests.
        UIImage::setResourcePaths(savedPicturePaths);
        MessagesCloudFixture::TearDown();
    }

    std::vector<std::filesystem::path> savedPicturePaths;

    // Posts one notification and moves the clock by settleFor. The name, event, home and time are
    // the same in each payload, so tests can look for "Door" or "Flat", while title, device, link
    // and kind vary. Pass 0 for settleFor to look at the card before an animation has moved on.
    void alarm(const std::string& title, const std::string& devId, const std::string& link = {},
        const std::string& kind = "securityMsg", double settleFor = 0.5)
    {
        NSNotificationCenter::defaultCenter().post(kNotificationSecurityMessageCenter,
            JVNotificationPayload::make(Value::dict({ { "bizType", kind }, { "title", title }, { "dn", "Door" },
                { "et", "Opened" }, { "gn", "Flat" }, { "t", "2023-11-14 23:13:20" }, { "link", link },
                { "devId", devId } })));
        settle(settleFor);
    }

    bool shows(const std::string& text) { return UITestDriver::findViewWithText(text) != nullptr; }

    std::shared_ptr<JVSmartAlarmToast> toast;
};

// Of the four alarms posted first, the notice is ignored, the next one is shown and the last two
// are counted, which gives 2.
TEST_F(AlarmCard, TheFirstAlarmShowsAndFurtherOnesOnlyCount)
{
    alarm("Other news", "dev-door", {}, "notice");
    EXPECT_FALSE(toast->alarmView()->isShow()) << "only security messages";
    alarm("Front door opened", "dev-door");
    alarm("Window opened", "dev-window");
    // A second alarm from dev-window raises the count again: alarms are counted one by one, not
    // per device.
    alarm("Smoke", "dev-window");
    auto card = toast->alarmView();
    ASSERT_TRUE(card->isShow());
    EXPECT_TRUE(shows("Front door opened"));
    EXPECT_FALSE(shows("Window opened"));
    EXPECT_TRUE(shows("Door"));
    EXPECT_TRUE(shows("2023-11-14 23:13:20"));
    EXPECT_EQ(card->nums(), 2);
    EXPECT_TRUE(shows("2 more alarms"));
    // The count line's arrow is a picture, not a glyph after the text.
    ASSERT_TRUE(card->arrowView()->image());
    EXPECT_FALSE(card->arrowView()->isHidden());
    EXPECT_EQ(card->moreLbl()->text(), "2 more alarms");
    // The close button is a picture named for a screen reader, not a cross text.
    auto close = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityLabel("Close"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->imageForState(UIControlStateNormal));
    EXPECT_FALSE(close->titleForState(UIControlStateNormal).has_value());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 2), "tests/features/messages/reference",
        "alarm_card"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alarm_close"));
    // The card counts as shown until its closing animation ends, so the wait goes a little past
    // that length.
    settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
    EXPECT_FALSE(card->isShow());
    EXPECT_EQ(card->nums(), 0);
    alarm("Back door opened", "dev-door");
    EXPECT_TRUE(card->isShow());
    EXPECT_TRUE(shows("Back door opened"));
    // The count went back to 0 with the closing, so the new card must not carry the old count
    // line.
    EXPECT_FALSE(shows("2 more alarms"));
}

// The card pops in past its size and settles while the cover darkens in
// two steps; it shrinks away with the cover on closing. Its rows fade out
// under a white band at their foot.
TEST_F(AlarmCard, TheCardPopsInSettlesAndShrinksAwayOverFadingRows)
{
    // The post settles the clock: shown straight here, the first step is seen.
    alarm("Front door opened", "dev-door", {}, "securityMsg", 0);
    auto card = toast->alarmView();
    ASSERT_TRUE(card->isShow());
    EXPECT_EQ(card->card()->transform(), CGAffineTransform::makeScale(1.2, 1.2)) << "the first step: past its size";
    EXPECT_NEAR(card->cover()->alpha(), 0.35, 1e-6);
    // Passing the pop's length brings the second step: scale from 1.2 to 1 and cover from 0.35 to
    // 0.7.
    settle(JVSmokeAlarmView::kPopSeconds + 0.05);
    EXPECT_TRUE(card->card()->transform().isIdentity()) << "then settled";
    EXPECT_NEAR(card->cover()->alpha(), 0.7, 1e-6);

    card->layoutIfNeeded();
    // Sizes are laid out for a width of 375 and scaled to the real one: a card 390 wide has a
    // scale of 1.04, which makes the fade 20.8 high.
    const double scale = card->bounds().size.width / 375.0;
    EXPECT_NEAR(card->fadeView()->frame().size.height, 20 * scale, 1e-6);
    EXPECT_EQ(card->fadeView()->frame().size.width, card->card()->bounds().size.width);
    auto gradient = card->fadeGradient();
    ASSERT_TRUE(gradient);
    ASSERT_EQ(gradient->colors().size(), 2u);
    // Both stops are white and differ only in alpha, so the band brings in no other colour between
    // clear and opaque.
    EXPECT_TRUE(gradient->colors()[0]->isEqual(*UIColor::whiteColor()->colorWithAlphaComponent(0)));
    EXPECT_TRUE(gradient->colors()[1]->isEqual(*UIColor::whiteColor()));
    EXPECT_EQ(gradient->frame(), card->fadeView()->bounds());

    // The end values of transform and alpha can be read at once, before the clock moves; only
    // isShow() waits for the animation.
    card->dismissFromSuperview();
    EXPECT_EQ(card->card()->transform(), CGAffineTransform::makeScale(0, 0));
    EXPECT_NEAR(card->cover()->alpha(), 0, 1e-6);
    EXPECT_TRUE(card->isShow()) << "shown until the shrinking ends";
    settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
    EXPECT_FALSE(card->isShow());
}

// The details sit in a scrolling band of fixed height, so more lines than
// it holds can still be reached; a tap on the count line's arrow leaves for
// the alarm list.
TEST_F(AlarmCard, TheDetailsScrollInTheirBandAndTheCountLinesArrowLeaves)
{
    alarm("Front door opened", "dev-door");
    auto card = toast->alarmView();
    ASSERT_TRUE(card->isShow());
    // Both steps of the pop are over before any geometry is read or tapped.
    settle(JVSmokeAlarmView::kPopSeconds * 2);
    card->layoutIfNeeded();
    const double scale = card->bounds().size.width / 375.0;
    auto scroll = card->scrollView();
    ASSERT_TRUE(scroll);
    EXPECT_NEAR(scroll->frame().size.height, 177 * scale, 1e-6);
    double lowest = 0;
    for (const char* text : { "Door", "Opened", "Flat", "2023-11-14 23:13:20" }) {
        auto value = UITestDriver::findViewWithText(text);
        ASSERT_TRUE(value) << text;
        EXPECT_TRUE(value->isDescendantOfView(scroll.get())) << text << " scrolls with the details";
        // Each value's bounds are converted to the scroll view's own coordinates, the ones
        // contentSize is measured in, so the lowest edge can be compared with it directly.
        lowest = std::max(lowest, scroll->convertRect_fromView(value->bounds(), value.get()).maxY());
    }
    EXPECT_GE(scroll->contentSize().height + 1e-6, lowest) << "the last row can be scrolled to";
    EXPECT_NEAR(card->fadeView()->frame().maxY(), scroll->frame().maxY(), 1e-6) << "the fade lies on the band's foot";

    // The arrow belongs to the count line, so a second alarm is needed before there is anything to
    // tap.
    alarm("Window opened", "dev-window");
    ASSERT_FALSE(card->arrowView()->isHidden());
    card->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*card->arrowView()));
    settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
    EXPECT_FALSE(card->isShow()) << "the arrow's tap closed the card for the list";
}

TEST_F(AlarmCard, AnAlarmArrivingWhileTheCardClosesIsShownAfterwards)
{
    alarm("Front door opened", "dev-door");
    toast->alarmView()->dismissFromSuperview();
    // This wait must stay shorter than the closing, or the next alarm would meet a card that is
    // already gone; the assertion below guards that.
    settle(0.1);
    ASSERT_TRUE(toast->alarmView()->isClosing());
    // No settling here, so the queue can be seen while the card is still closing.
    alarm("Window opened", "dev-window", {}, "securityMsg", 0);
    EXPECT_EQ(toast->queuedCount(), 1u);
    EXPECT_EQ(toast->alarmView()->nums(), 0) << "not counted on the closing card";
    // With the 0.1 already spent, this passes the end of the closing, when the queued alarm is
    // taken out and shown.
    settle(JVSmokeAlarmView::kCloseSeconds);
    ASSERT_TRUE(toast->alarmView()->isShow());
    EXPECT_FALSE(toast->alarmView()->isClosing());
    EXPECT_EQ(toast->alarmView()->model().title, "Window opened");
    EXPECT_EQ(toast->queuedCount(), 0u);
}

// The id must equal the link's devId parameter as a whole. A search for the text would accept
// dev-door inside dev-door-2 or under another parameter, and an empty id must not match an empty
// parameter.
TEST(AlarmCardLink, OnlyTheExactDeviceIdCounts)
{
    struct Case {
        const char* link;
        const char* devId;
        bool names;
    } cases[] = {
        { "kalvorsmart://panelEx?devId=dev-door", "dev-door", true },
        { "kalvorsmart://panelEx?devId=dev-door-2", "dev-door", false },
        { "kalvorsmart://panelEx?name=dev-door", "dev-door", false },
        { "kalvorsmart://panelEx?devId=", "", false },
        { "", "dev-door", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSmartAlarmToast::linkNamesDevice(c.link, c.devId), c.names) << c.link << " " << c.devId;
}

TEST_F(AlarmCard, TheViewButtonOpensOnlyALinkNamingExactlyADeviceOfTheUsersHomes)
{
    struct Case {
        const char* name;
        const char* devId;
        const char* link;
        // The message expected on screen, or null when the button should be accepted and close the
        // card.
        const char* error;
    } cases[] = {
        { "a longer id in the link", "dev-door", "kalvorsmart://panelEx?devId=dev-door-2",
            "This device is no longer in your homes" },
        { "a device of nobody's", "dev-elsewhere", "kalvorsmart://panelEx?devId=dev-elsewhere",
            "the account has no such device" },
        { "the device itself", "dev-door", "kalvorsmart://panelEx?devId=dev-door", nullptr },
    };
    for (const auto& c : cases) {
        alarm("Front door opened", c.devId, c.link);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alarm_view")) << c.name;
        auto card = toast->alarmView();
        // The outcome may depend on an answer from the cloud, so the run loop is pumped for up to
        // 20 seconds. Layout runs on each pass so that a newly raised error can be found.
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            window->layoutIfNeeded();
            return c.error ? shows(c.error) : card->isClosing();
        }, 20)) << c.name;
        // Long enough for a card that had begun to close to be gone, so a card still shown has
        // really stayed.
        settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
        EXPECT_EQ(card->isShow(), c.error != nullptr) << c.name << ": the card stays on an error";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // A card left open by an error would only count the next case's alarm and keep the old
        // link, so it is closed between cases.
        card->dismissFromSuperview();
        settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
    }
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.family.get"), 3u);
}

// The red header holds the bell 30 down, the title 9 under it at most 270
// wide, and ends 30 under the title, however many lines the title takes;
// the details start where the header ends.
TEST_F(AlarmCard, TheHeaderGrowsWithItsTitleAndTheViewButtonUsesItsOwnFace)
{
    // A short title and a long one run through the same checks, since each position below is
    // derived from the title's actual bottom edge.
    struct Case {
        const char* title;
        bool wraps;
    };
    for (const auto& c : { Case { "Smoke", false },
             Case { "Smoke detected in the kitchen of the flat on the second floor, please check at once", true } }) {
        SCOPED_TRACE(c.title);
        alarm(c.title, "dev-door");
        auto card = toast->alarmView();
        ASSERT_TRUE(card->isShow());
        settle(JVSmokeAlarmView::kPopSeconds * 2);
        card->layoutIfNeeded();
        const double s = card->bounds().size.width / 375.0;
        const CGRect bell = card->bell()->frame();
        const CGRect title = card->titleLbl()->frame();
        EXPECT_NEAR(bell.origin.y, 30 * s, 1e-6);
        EXPECT_NEAR(title.origin.y, bell.maxY() + 9 * s, 1e-6);
        EXPECT_NEAR(title.size.width, 270 * s, 1e-6);
        EXPECT_NEAR(title.midX(), card->card()->bounds().size.width / 2, 1e-6);
        // One and a half lines lies between the height of one line and that of two, so it tells a
        // wrapped title from a single one without exact text metrics.
        const double line = card->titleLbl()->font()->lineHeight();
        if (c.wraps)
            EXPECT_GT(title.size.height, line * 1.5) << "the whole title shows";
        else
            EXPECT_LT(title.size.height, line * 1.5);
        EXPECT_NEAR(card->header()->frame().maxY(), title.maxY() + 30 * s, 1e-6);
        EXPECT_NEAR(card->scrollView()->frame().origin.y, card->header()->frame().maxY(), 1e-6);
        EXPECT_NEAR(card->card()->layer()->cornerRadius(), 16 * s, 1e-6);

        auto done = card->doneBtn();
        ASSERT_TRUE(done->titleLabel()->font());
        // The font size is a fixed 16, unlike the corner radius below, which grows with the card's
        // width.
        EXPECT_EQ(done->titleLabel()->font()->pointSize(), 16);
        EXPECT_TRUE(done->titleLabel()->font()->isBold());
        EXPECT_NEAR(done->layer()->cornerRadius(), 23 * s, 1e-6);
        card->dismissFromSuperview();
        settle(JVSmokeAlarmView::kCloseSeconds + 0.1);
        // A card still up would turn the next title into a mere count, so the loop stops here.
        ASSERT_FALSE(card->isShow());
    }
}
