// The live page's cloud-event strip by service state (a table of states,
// events and recorded days), its cover's button, the clear cover until a
// reload that is not a failed check, the expired banner that fades once
// after 6 s on the platform clock, nine events and the "more" item, and
// the row's pull to refresh at 60 pt; a row without an item size builds
// nothing; the strip's and the list's times on a 12- and a 24-hour clock,
// the list's selected colour and its section spacing; the day strip's
// chips keep their texts inside them; the two cloud covers' texts, buttons
// and looks.

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVCameraCloudEventView.h"
#include "features/camera/cloud/views/JVCameraCloudStateView.h"
#include "features/camera/cloud/views/JVCameraEventRecordView.h"
#include "features/camera/cloud/views/JVCloudStorageStateView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "features/camera/cloud/views/JVCameraCloudeDateCell.h"
#include "features/camera/cloud/views/JVCameraMoveDetectCell.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

// Stands in for the page that owns the strip. It hands out the counts a test sets and writes down
// what the strip asks for in one ordered list, so comparing the whole list also catches a second
// or an unwanted request.
class StripOwner : public JVCameraCloudEventViewDelegate {
public:
    std::int64_t items { 0 };
    std::int64_t days { 0 };
    std::vector<std::string> asked;
    std::int64_t additional { 0 };
    std::int64_t numberOfItems() override { return items; }
    std::int64_t numberOfCloudVideoItems() override { return days; }
    // Items from index 9 on become the extra one. With ten items that is just the last, so the
    // counter ends at 1; with four items it stays at 0.
    void presentCell_atIndex(JVCameraCloudEventCell& cell, std::int64_t index) override
    {
        if (index >= 9) {
            cell.setIsAdditional(true);
            ++additional;
        }
    }
    void gotoCloudServicePurchase() override { asked.push_back("purchase"); }
    void gotoCloudVideoViewController() override { asked.push_back("recordings"); }
    void didRefresh() override { asked.push_back("refresh"); }
    std::vector<std::int64_t> selected;
    void didSelectedItemAtIndex(std::int64_t index) override { selected.push_back(index); }
};

struct CloudEventStrip : ::testing::Test {
    void SetUp() override
    {
        // The order matters here. This thread becomes the main one and the manual clock is in
        // place before the strip is built, so the strip's delays can be driven by advancing the
        // clock instead of waiting.
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install();
        // The main screen is shared by the whole process, so a size left by another test is
        // dropped before this one is set.
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        strip = std::make_shared<JVCameraCloudEventView>(CGRect { 0, 0, 375, 220 });
        strip->setDelegate(owner);
    }
    // Work still queued runs now, while the clock, the owner and the strip exist; the fixture's
    // members are destroyed after this call.
    void TearDown() override { NSRunLoop::runUntilIdle(); }
    // Puts the strip through one full update. The counts go to the owner first, because the strip
    // reads them back through its delegate, and layout is forced at the end so that the checks see
    // finished views.
    void reload(std::uint64_t state, std::int64_t items, std::int64_t days)
    {
        owner->items = items;
        owner->days = days;
        strip->setServiceState(state);
        strip->reloadData();
        strip->layoutIfNeeded();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<StripOwner> owner = std::make_shared<StripOwner>();
    std::shared_ptr<JVCameraCloudEventView> strip;
};

} // namespace

TEST_F(CloudEventStrip, EachStateShowsItsLookAndTheCoverButtonGoesWhereItSays)
{
    // The look depends on the state and, for some states, on the number of events. States 2 and 4
    // show the row with 3 events and the empty look with 0, while state 0 stays covered even with
    // 3 events. The unknown state 99 gets the same cover as 0 and 3.
    enum Look { Cover, Empty, Row };
    struct Case {
        std::uint64_t state;
        std::int64_t items, days;
        Look look;
        const char* button;
    } cases[] = {
        { 0, 3, 2, Cover, "purchase" },
        { 1, 0, 0, Empty, "recordings" },
        { 2, 3, 2, Row, nullptr },
        { 2, 0, 2, Empty, "recordings" },
        { 3, 0, 0, Cover, "purchase" },
        { 4, 0, 2, Empty, "recordings" },
        { 4, 3, 2, Row, nullptr },
        { 99, 0, 0, Cover, "purchase" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.items << " events, " << c.days << " days");
        // Each case gets a new strip, since a strip remembers earlier states, such as a clear
        // cover already taken away. The owner is shared by the cases, so its list is emptied too.
        strip = std::make_shared<JVCameraCloudEventView>(CGRect { 0, 0, 375, 220 });
        strip->setDelegate(owner);
        owner->asked.clear();
        reload(c.state, c.items, c.days);
        // The cover and the title exclude each other: exactly one of them is visible in every case
        // of the table.
        EXPECT_EQ(strip->stateView()->isHidden(), c.look == Row);
        EXPECT_EQ(strip->titleView()->isHidden(), c.look != Row);
        if (c.look == Empty) {
            EXPECT_TRUE(strip->stateView()->isOpen());
            EXPECT_FALSE(strip->stateView()->emptyLabel()->isHidden());
            EXPECT_TRUE(strip->stateView()->textLabel()->isHidden());
        }
        if (c.look == Cover) {
            EXPECT_FALSE(strip->stateView()->isOpen());
            EXPECT_FALSE(strip->stateView()->textLabel()->isHidden());
        }
        // A row has no cover button, so its null text skips the tap; building a string from that
        // null pointer would be undefined.
        if (c.button) {
            strip->touchAction();
            EXPECT_EQ(owner->asked, std::vector<std::string> { c.button });
        }
        EXPECT_FALSE(strip->noDataCoverView()) << "a reload in a state other than 5 takes the clear cover away";
    }
}

TEST_F(CloudEventStrip, AFailedCheckKeepsTheClearCoverUntilAnotherStateComes)
{
    // One strip goes through the states 5, 5, 2, 5 and its cover is there, there, gone and still
    // gone. Repeating the failed state must not count as an answer, and the last step shows that
    // the removal is final for this strip.
    reload(5, 0, 0);
    ASSERT_TRUE(strip->noDataCoverView());
    reload(5, 0, 0);
    EXPECT_TRUE(strip->noDataCoverView());
    reload(2, 3, 1);
    EXPECT_FALSE(strip->noDataCoverView());
    reload(5, 0, 0);
    EXPECT_FALSE(strip->noDataCoverView()) << "it never comes back";
}

TEST_F(CloudEventStrip, TheExpiredBannerFadesAfterSixSecondsAndShowsOnce)
{
    reload(4, 3, 2);
    ASSERT_FALSE(strip->expiredView()->isHidden());
    // A tap on the banner goes to the purchase.
    std::shared_ptr<UIButton> bannerTap;
    // The banner gives no direct access to its button, so it is looked up by type among the direct
    // subviews. The assertion after the loop stops the test before a null pointer is used.
    for (const auto& part : strip->expiredView()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(part))
            bannerTap = button;
    ASSERT_TRUE(bannerTap);
    bannerTap->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(owner->asked, (std::vector<std::string> { "purchase" }));
    auto banner = strip->expiredView();
    // Reads the opacity as it is on screen at this moment. During an animation the view's own
    // alpha already holds the final value, so it could not show a fade halfway.
    auto shownAlpha = [&] { return banner->layer()->presentationState().opacity; };
    // Just short of the 6 s, the banner must still be fully opaque, which shows that the fade has
    // not begun early.
    clock->advance(5.9);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_DOUBLE_EQ(shownAlpha(), 1);
    // The clock now stands at 5.9 + 0.25 = 6.15 s, about 0.15 s into the fade. The wide limits of
    // 0.05 and 0.95 ask just for a value in between, whatever the easing curve.
    clock->advance(0.25);
    EXPECT_EQ(banner->superview().get(), strip.get()) << "fading over 0.3 s";
    EXPECT_GT(shownAlpha(), 0.05);
    EXPECT_LT(shownAlpha(), 0.95);
    // At 6.45 s the fade, due to end at about 6.3 s, is over. Running the loop until idle lets
    // queued completion work hide the banner and take it out of the strip.
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(banner->superview(), nullptr) << "faded, it leaves the strip";
    // The same expired state again, with the same counts, must not bring the banner back to this
    // strip.
    reload(4, 3, 2);
    EXPECT_TRUE(strip->expiredView()->isHidden()) << "shown at most once";
    EXPECT_EQ(strip->expiredView()->superview(), nullptr);
}

TEST_F(CloudEventStrip, NineEventsGetTheMoreItemAndAPullOfSixtyPointsRefreshesOnce)
{
    reload(2, 10, 1);
    // This is a plain reference and keeps nothing alive. It stays good because the strip holds on
    // to the same row, also through the second reload below.
    auto& row = *strip->eventScrollView();
    EXPECT_EQ(owner->additional, 1) << "the tenth item is the extra one";
    std::size_t items = 0;
    // The row's scroll view holds more than items, the refresh area for one, so the items are
    // counted by type and not by the number of subviews.
    for (const auto& view : row.scrollView()->subviews())
        if (dynamic_cast<JVCameraCloudEventCell*>(view.get()))
            ++items;
    EXPECT_EQ(items, 10u);

    // A negative offset means the row is dragged past its leading edge. The order of the pulls
    // matters: -59 falls one point short, -60 just reaches the limit and starts a refresh, and -90
    // would be far enough but comes while that refresh still runs.
    struct Pull {
        double offset;
        bool refreshes;
    } pulls[] = { { -59, false }, { -60, true }, { -90, false } };
    for (const auto& pull : pulls) {
        row.scrollView()->setContentOffset({ pull.offset, 0 });
        // The list of requests grows over all pulls, so each pull is judged by the difference: 1
        // for -60 and 0 for the other two.
        auto before = owner->asked.size();
        row.scrollViewDidEndDragging_willDecelerate(*row.scrollView(), false);
        EXPECT_EQ(owner->asked.size() - before, pull.refreshes ? 1u : 0u) << pull.offset;
    }
    EXPECT_TRUE(row.isRefreshing()) << "a pull while one runs sends nothing";
    // Fresh data is the answer the row waits for; the reload ends the refresh, so that a later
    // pull can count again.
    reload(2, 10, 1);
    EXPECT_FALSE(row.isRefreshing());

    // A row whose owner is gone asks nobody, and so waits for no answer.
    auto orphan = std::make_shared<JVCameraScrollPageView>(CGRect { 0, 0, 345, 150 });
    // The delegate is a temporary that nothing else owns, so it is gone when this statement ends.
    // The pull of 90 points that follows is long enough to refresh and fails just for want of a
    // delegate; a row that started anyway would spin with nobody to end it.
    orphan->setDelegate(std::make_shared<JVCameraCloudEventView>(CGRect { 0, 0, 375, 220 }));
    orphan->scrollView()->setContentOffset({ -90, 0 });
    orphan->scrollViewDidEndDragging_willDecelerate(*orphan->scrollView(), false);
    EXPECT_FALSE(orphan->isRefreshing());
}

TEST(CloudDayChip, ADaysTextStaysInsideItsChipSoNeighboursNeverRunTogether)
{
    struct Case {
        const char* text;
        bool shown;
        double points; // the size the text keeps, 0: smaller than asked
    } cases[] = {
        { "12.31", false, 14 },
        { "12.31", true, 0 }, // bold 20 pt is wider than the chip
        { "1.1", true, 20 },
    };
    for (const auto& c : cases) {
        auto chip = std::make_shared<JVCameraCloudeDateCell>(CGRect { 0, 0, 46, 46 });
        chip->setDate(c.text);
        chip->setSelected(c.shown);
        chip->layoutIfNeeded();
        const auto& label = chip->textLabel();
        CGRect bounds = chip->contentView()->bounds();
        EXPECT_GE(label->frame().minX(), bounds.minX()) << c.text << c.shown;
        EXPECT_LE(label->frame().maxX(), bounds.maxX()) << c.text << c.shown;
        // Lying inside the chip is not enough, since a cut-off text would do that too. Measured
        // with 1000 points to spread over, the text shows its natural width, and that must be at
        // most the chip's 46.
        EXPECT_LE(label->sizeThatFits({ 1000, 46 }).width, 46) << c.text << c.shown << ": the whole text fits";
        // A size in the table must be met exactly. A 0 means the text had to shrink, so any size
        // below the 20 points asked for will do.
        if (c.points > 0)
            EXPECT_EQ(label->font()->pointSize(), c.points) << c.text << c.shown;
        else
            EXPECT_LT(label->font()->pointSize(), 20) << c.text;
        EXPECT_EQ(label->font()->isBold(), c.shown) << c.text;
    }
}

TEST(CloudCovers, TheRecordingsCoverKeepsItsLastTextForStatesWithoutOne)
{
    testsupport::ScopedAppTexts texts;
    NSRunLoop::adoptCurrentThreadAsMain();
    // Each case is a history of states sent to one cover. After 0 and then 2 the cover still shows
    // the text and button of 0, since 2 brings none of its own, while 3 and then 1 replaces the
    // text and hides the button. State 5 alone has nothing earlier to keep, so the label is empty.
    struct Case {
        std::vector<std::uint64_t> states;
        const char* text;
        const char* button; // null: hidden
    } cases[] = {
        { { 0 }, "Cloud storage is not switched on for this camera", "Subscribe" },
        { { 1 }, "No recordings in the cloud yet", nullptr },
        { { 3 }, "Your cloud storage has expired", "Renew" },
        { { 0, 2 }, "Cloud storage is not switched on for this camera", "Subscribe" },
        { { 0, 4 }, "Cloud storage is not switched on for this camera", "Subscribe" },
        { { 0, 5 }, "Cloud storage is not switched on for this camera", "Subscribe" },
        { { 3, 1 }, "No recordings in the cloud yet", nullptr },
        { { 5 }, "", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "last state " << c.states.back() << " of " << c.states.size());
        auto cover = std::make_shared<JVCameraCloudStateView>(CGRect { 0, 0, 375, 500 });
        int taps = 0;
        cover->setBtnActionBlock([&] { ++taps; });
        for (auto state : c.states)
            cover->setServiceState(state);
        cover->layoutIfNeeded();
        EXPECT_EQ(cover->serviceState(), c.states.back());
        EXPECT_EQ(cover->label()->text(), c.text);
        EXPECT_EQ(cover->button()->isHidden(), c.button == nullptr);
        if (c.button) {
            EXPECT_EQ(cover->button()->titleForState(UIControlStateNormal).value_or(""), c.button);
            EXPECT_EQ(cover->button()->frame().size, (CGSize { 160, 38 }));
            // The button hangs 20 points below the label, whose height follows its text. The tiny
            // tolerance absorbs floating-point rounding.
            EXPECT_NEAR(cover->button()->frame().minY(), cover->label()->frame().maxY() + 20, 1e-9);
            cover->btnAction();
            EXPECT_EQ(taps, 1);
        }
    }
}

TEST(CloudCovers, TheStripCoverChangesLookOnlyAsItsFlagsSayAndItsButtonFollowsTheText)
{
    testsupport::ScopedAppTexts texts;
    NSRunLoop::adoptCurrentThreadAsMain();
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto cover = std::make_shared<JVCloudStorageStateView>();
    // Gathers the checks for the look of a service that is not switched on, because the same look
    // must hold after several different flag changes.
    auto notOpened = [&] {
        EXPECT_FALSE(cover->textLabel()->isHidden());
        EXPECT_FALSE(cover->subTextLabel()->isHidden());
        EXPECT_TRUE(cover->emptyLabel()->isHidden());
        EXPECT_EQ(cover->button()->frame().size, (CGSize { 160, 38 }));
        EXPECT_EQ(cover->button()->titleForState(UIControlStateNormal).value_or(""), "Switch on");
    };
    notOpened();
    // While the service is closed the empty flag is stored but changes nothing on screen.
    cover->setIsEmpty(true);
    EXPECT_TRUE(cover->isEmpty());
    notOpened();
    // Opening alone does not change the look either, although the empty flag is already true. The
    // empty look comes with the next call, which sets that flag again now that the cover is open;
    // so callers must open first and then set empty.
    cover->setIsOpen(true);
    notOpened();
    cover->setIsEmpty(true);
    EXPECT_TRUE(cover->textLabel()->isHidden());
    EXPECT_FALSE(cover->emptyLabel()->isHidden());
    EXPECT_EQ(cover->button()->frame().size, (CGSize { 202, 38 }));
    EXPECT_NEAR(cover->button()->frame().minY(), cover->emptyLabel()->frame().maxY() + 12, 1e-9);
    EXPECT_EQ(cover->button()->titleForState(UIControlStateNormal).value_or(""), "Open the recordings");
    cover->setIsOpen(false);
    notOpened();

    // Instructions on several lines push the button down rather than run under it.
    cover->subTextLabel()->setText("One line of instructions, then a second one, then a third one, then a fourth line");
    // Setting the flag to the value it already has is what lays the cover out again for the longer
    // text.
    cover->setIsOpen(false);
    const CGRect sub = cover->subTextLabel()->frame();
    EXPECT_EQ(sub.origin.y, cover->textLabel()->frame().maxY() + 6);
    // The text must take at least three lines; the one point less leaves room for rounding of the
    // line heights.
    EXPECT_GT(sub.size.height, 3 * cover->subTextLabel()->font()->lineHeight() - 1) << "every line has room";
    EXPECT_NEAR(cover->button()->frame().minY(), sub.maxY() + 20, 1e-9);
    // The title keeps its place at 51, so extra lines make the block grow downwards only.
    EXPECT_EQ(cover->textLabel()->frame().minY(), 51);
}

TEST_F(CloudEventStrip, ATapOnAnItemReportsThatItemsIndex)
{
    // Taps need a window for the touch to find its view, so this test puts the strip into one and
    // lays out the whole tree before tapping.
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    window->addSubview(strip);
    reload(2, 4, 2);
    window->layoutIfNeeded();
    auto row = strip->eventScrollView();
    std::vector<std::shared_ptr<UIView>> items;
    for (const auto& view : row->scrollView()->subviews())
        if (std::dynamic_pointer_cast<JVCameraCloudEventCell>(view))
            items.push_back(view);
    ASSERT_EQ(items.size(), 4u);
    // Items stand side by side with one space between them, so item i starts at i times the width
    // plus the space, and the first at 0.
    double step = row->itemSize().width + row->itemSpace();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->tag(), long(i));
        EXPECT_EQ(items[i]->frame().minX(), step * double(i)) << i;
    }
    // The second and then the first: each tap names its own item.
    for (std::size_t i : { 1u, 0u }) {
        // The loop runs after each tap so that one touch is fully delivered before the next
        // begins; otherwise the order of the reports would prove nothing.
        ASSERT_TRUE(UITestDriver::tapView(*items[i])) << i;
        NSRunLoop::runUntilIdle();
    }
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(owner->selected, (std::vector<std::int64_t> { 1, 0 }));
    // The window is local while the fixture keeps the strip, so the two are parted while both
    // still exist.
    strip->removeFromSuperview();
}

namespace {
// Plays both roles of the list's owner: it gives the number of rows and counts taps on the more
// bar. Cells are left as the list made them, because these tests look at the layout and not at the
// content.
struct ListOwner : JVCameraEventRecordViewDataSouce, JVCameraEventRecordViewDelegate {
    std::int64_t rows { 0 };
    int more { 0 };
    std::int64_t numberOfEventRecordInRecordView(JVCameraEventRecordView&) override { return rows; }
    void eventRecordView_presentCell_atIndexPath(JVCameraEventRecordView&, JVCameraMoveDetectCell&, const NSIndexPath&) override { }
    void eventRecordViewDidSelectedCheckMore(JVCameraEventRecordView&) override { ++more; }
};
} // namespace

TEST_F(CloudEventStrip, TheEventListShowsRowsOrItsTextAndItsMoreBarAsksTheDelegate)
{
    testsupport::ScopedAppTexts texts;
    // This local owner hides the fixture's member of the same name, whose type does not fit the
    // list.
    auto owner = std::make_shared<ListOwner>();
    auto list = std::make_shared<JVCameraEventRecordView>(CGRect { 0, 0, 375, 400 });
    list->setDataSource(owner);
    list->setDelegate(owner);
    owner->rows = 3;
    list->reloadData(false);
    list->layoutIfNeeded();
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_TRUE(list->emptyTextLabel()->isHidden());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    // The owner still reports 3 rows here, so it is the argument and not the row count that
    // switches from the table to the text.
    list->reloadData(true);
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_FALSE(list->emptyTextLabel()->isHidden());
    EXPECT_EQ(list->emptyTextLabel()->text(), "No events on this day");
    // The bar's inset comes and goes with it; its tap asks the delegate.
    list->hideMoreBar(true);
    EXPECT_EQ(list->tableView()->contentInset().top, 0);
    list->hideMoreBar(false);
    EXPECT_EQ(list->tableView()->contentInset().top, 30);
    EXPECT_EQ(list->tableView()->contentInset().bottom, 86);
    std::shared_ptr<UIButton> moreTap;
    for (const auto& part : list->checkMoreView()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(part))
            moreTap = button;
    ASSERT_TRUE(moreTap);
    moreTap->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(owner->more, 1);
}

TEST_F(CloudEventStrip, TheEventListsSectionLeavesFortyPointsAboveItsFirstRow)
{
    auto owner = std::make_shared<ListOwner>();
    auto list = std::make_shared<JVCameraEventRecordView>(CGRect { 0, 0, 375, 400 });
    list->setDataSource(owner);
    owner->rows = 2;
    list->hideMoreBar(true);
    list->reloadData(false);
    list->layoutIfNeeded();
    auto table = list->tableView();
    EXPECT_EQ(table->sectionHeaderHeight(), 40);
    // A height of 0 would make a grouped UIKit table fall back to its default footer, so next to
    // nothing is written as 0.01.
    EXPECT_EQ(table->sectionFooterHeight(), 0.01);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).origin.y, 40);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).origin.y, 40 + 68);
    // The section adds up to 40 for the header, 136 for two rows of 68 and 0.01 for the footer,
    // 176.01 in all.
    EXPECT_NEAR(table->rectForSection(0).size.height, 40 + 2 * 68 + 0.01, 1e-9) << "and next to nothing below the last";
}

// A row whose items have no width or no height is not built: nothing is
// asked of the delegate and nothing already in the row goes.
TEST_F(CloudEventStrip, ARowWithoutAnItemSizeBuildsNothing)
{
    // Counts how often the row asks for its number of items, which shows whether a build was begun
    // at all.
    struct Counter : JVCameraScrollPageViewDelegate {
        int asked { 0 };
        std::int64_t numberOfItemsForScrollPageView(JVCameraScrollPageView&) override
        {
            ++asked;
            return 3;
        }
        void scrollPageView_presentItemView_atIndex(JVCameraScrollPageView&, UIView&, std::int64_t) override { }
    };
    for (CGSize size : { CGSize { 0, 150 }, CGSize { 160, 0 } }) {
        SCOPED_TRACE(testing::Message() << size.width << " by " << size.height);
        auto counter = std::make_shared<Counter>();
        auto row = std::make_shared<JVCameraScrollPageView>(CGRect { 0, 0, 375, 150 });
        row->setDelegate(counter);
        // A view that was in the row beforehand. If the row cleared its contents before checking
        // the item size, this one would be lost.
        auto kept = std::make_shared<UIView>();
        row->scrollView()->addSubview(kept);
        row->registerItemViewClass<JVCameraCloudEventCell>(size);
        row->reloadData();
        EXPECT_EQ(counter->asked, 0);
        EXPECT_EQ(row->scrollView()->subviews().size(), 1u);
        EXPECT_EQ(kept->superview(), row->scrollView());
        EXPECT_FALSE(row->activityIndicatorView());
    }
    // The same row with a size builds its three items and the refresh area.
    auto counter = std::make_shared<Counter>();
    auto row = std::make_shared<JVCameraScrollPageView>(CGRect { 0, 0, 375, 150 });
    row->setDelegate(counter);
    row->registerItemViewClass<JVCameraCloudEventCell>({ 160, 150 });
    row->reloadData();
    EXPECT_EQ(counter->asked, 1);
    // Three items and one refresh area make four; this is a new row without the extra view of the
    // loop above.
    EXPECT_EQ(row->scrollView()->subviews().size(), 4u);
}

namespace {

// A clock face and zone for one test; both go back after it.
struct ScopedClockFace {
    // Both settings hold for the whole process. The fixed zone keeps the expected hour the same on
    // every machine, and the locale decides between the 12- and the 24-hour clock.
    explicit ScopedClockFace(const char* locale)
    {
        NSLocale::setCurrentLocaleIdentifier(std::string(locale));
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
    }
    // Clearing both in the destructor also covers a failed assertion, which leaves the test early.
    ~ScopedClockFace()
    {
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }
};

// A missing colour counts as different, so a view without one fails the check and does not crash
// the test.
bool sameColour(const UIColorPtr& a, unsigned hex)
{
    return a && a->isEqual(*JV_HexColor(hex));
}

} // namespace

// 20:15:07 UTC on a 24-hour clock and on a 12-hour one: the strip shows
// hours and minutes in bold 26 pt, the mark of the 12-hour clock in bold
// 12 pt; the list shows the seconds too.
TEST(CloudEventTimes, TheStripAndTheListSayTheTimeAsTheClockFaceDoes)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    const NSDate evening = NSDate::dateWithTimeIntervalSince1970(1781554507); // 2026-06-15 20:15:07 UTC
    struct Case {
        const char* locale;
        const char* strip;
        const char* list;
    } cases[] = {
        { "en_GB", "20:15", "20:15:07" },
        { "en_US", "08:15 PM", "08:15:07 PM" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedClockFace face(c.locale);
        // Makes sure the locale really took effect, because the expected font sizes below are
        // worked out from this same function.
        ASSERT_EQ(jv_is24HourClock(), std::string(c.locale) == "en_GB");
        NSAttributedString text = JVCameraCloudEventCell::dateStringWithDate(evening);
        EXPECT_EQ(text.string(), c.strip);
        // The index where the small letters begin. "08:15 PM" has 8 characters, so the mark is 6:
        // indexes 0 to 5, the space included, are 26 points and the last two 12. On the 24-hour
        // clock it equals the length, so no character is small.
        std::size_t mark = jv_is24HourClock() ? text.length() : text.length() - 2;
        for (std::size_t i = 0; i < text.length(); ++i) {
            auto style = text.attributesAtIndex(i);
            ASSERT_TRUE(style.font && style.foregroundColor) << i;
            EXPECT_TRUE(style.font->isBold()) << i;
            EXPECT_EQ(style.font->pointSize(), i < mark ? 26 : 12) << i;
            EXPECT_TRUE(style.foregroundColor->isEqual(*UIColor::colorWithWhite(1, 0.6))) << i;
        }
        auto cell = std::make_shared<JVCameraCloudEventCell>(CGRect { 0, 0, 160, 150 });
        cell->setImagePath_time("", evening);
        // Compares the attributed texts, so the cell must keep the fonts and colours as well as
        // the characters.
        EXPECT_EQ(cell->timeLabel()->attributedText(), text) << "the cell shows that text";

        auto row = std::make_shared<JVCameraMoveDetectCell>();
        row->setDate_eventName_imagePath(evening, "Motion detected", "");
        EXPECT_EQ(row->timeLabel()->text(), c.list);
        EXPECT_EQ(row->eventNameLabel()->text(), "Motion detected");
    }
}

TEST(CloudEventTimes, ASelectedRowTurnsItsMarkerTimeAndNameAmber)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto row = std::make_shared<JVCameraMoveDetectCell>();
    row->setDate_eventName_imagePath(NSDate::dateWithTimeIntervalSince1970(0), "Sound detected", "");
    // Reads the three colours afresh at each call; a list taken once would go on showing those
    // from before the selection.
    auto parts = [&] {
        return std::vector<UIColorPtr> { row->dotView()->backgroundColor(), row->timeLabel()->textColor(),
            row->eventNameLabel()->textColor() };
    };
    for (const auto& colour : parts())
        EXPECT_TRUE(sameColour(colour, 0x99A0B4)) << "grey at first";
    // Going back to false shows that the grey returns, as a reused row needs, and the second true
    // that amber can come again after that.
    for (bool selected : { true, false, true }) {
        row->setSelected_animated(selected, false);
        EXPECT_EQ(row->isSelected(), selected);
        for (const auto& colour : parts())
            EXPECT_TRUE(sameColour(colour, selected ? 0xFFC400 : 0x99A0B4)) << selected;
    }
}
