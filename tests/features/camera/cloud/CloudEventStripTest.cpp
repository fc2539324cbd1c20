// The live page's cloud-event strip by service state (a table of states,
// events and recorded days), its cover's button, the clear cover until a
// reload that is not a failed check, the expired banner that fades once
// after 6 s on the platform clock, nine events and the "more" item, and
// the row's pull to refresh at 60 pt; the day strip's chips keep their
// texts inside them.

#include <gtest/gtest.h>

#include "features/camera/cloud/views/JVCameraCloudEventView.h"
#include "features/camera/cloud/views/JVCameraCloudeDateCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

class StripOwner : public JVCameraCloudEventViewDelegate {
public:
    std::int64_t items { 0 };
    std::int64_t days { 0 };
    std::vector<std::string> asked;
    std::int64_t additional { 0 };
    std::int64_t numberOfItems() override { return items; }
    std::int64_t numberOfCloudVideoItems() override { return days; }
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
};

struct CloudEventStrip : ::testing::Test {
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        strip = std::make_shared<JVCameraCloudEventView>(CGRect { 0, 0, 375, 220 });
        strip->setDelegate(owner);
    }
    void TearDown() override { NSRunLoop::runUntilIdle(); }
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
        strip = std::make_shared<JVCameraCloudEventView>(CGRect { 0, 0, 375, 220 });
        strip->setDelegate(owner);
        owner->asked.clear();
        reload(c.state, c.items, c.days);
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
        if (c.button) {
            strip->touchAction();
            EXPECT_EQ(owner->asked, std::vector<std::string> { c.button });
        }
        EXPECT_FALSE(strip->noDataCoverView()) << "a reload in a state other than 5 takes the clear cover away";
    }
}

TEST_F(CloudEventStrip, AFailedCheckKeepsTheClearCoverUntilAnotherStateComes)
{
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
    clock->advance(5.9);
    EXPECT_FALSE(strip->expiredView()->isHidden());
    clock->advance(0.2);
    EXPECT_TRUE(strip->expiredView()->isHidden());
    reload(4, 3, 2);
    EXPECT_TRUE(strip->expiredView()->isHidden()) << "shown at most once";
}

TEST_F(CloudEventStrip, NineEventsGetTheMoreItemAndAPullOfSixtyPointsRefreshesOnce)
{
    reload(2, 10, 1);
    auto& row = *strip->eventScrollView();
    EXPECT_EQ(owner->additional, 1) << "the tenth item is the extra one";
    std::size_t items = 0;
    for (const auto& view : row.scrollView()->subviews())
        if (dynamic_cast<JVCameraCloudEventCell*>(view.get()))
            ++items;
    EXPECT_EQ(items, 10u);

    struct Pull {
        double offset;
        bool refreshes;
    } pulls[] = { { -59, false }, { -60, true }, { -90, false } };
    for (const auto& pull : pulls) {
        row.scrollView()->setContentOffset({ pull.offset, 0 });
        auto before = owner->asked.size();
        row.scrollViewDidEndDragging_willDecelerate(*row.scrollView(), false);
        EXPECT_EQ(owner->asked.size() - before, pull.refreshes ? 1u : 0u) << pull.offset;
    }
    EXPECT_TRUE(row.isRefreshing()) << "a pull while one runs sends nothing";
    reload(2, 10, 1);
    EXPECT_FALSE(row.isRefreshing());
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
        EXPECT_LE(label->sizeThatFits({ 1000, 46 }).width, 46) << c.text << c.shown << ": the whole text fits";
        if (c.points > 0)
            EXPECT_EQ(label->font()->pointSize(), c.points) << c.text << c.shown;
        else
            EXPECT_LT(label->font()->pointSize(), 20) << c.text;
        EXPECT_EQ(label->font()->isBold(), c.shown) << c.text;
    }
}
