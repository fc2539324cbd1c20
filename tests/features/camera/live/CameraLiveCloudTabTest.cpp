// The live page's cloud tab against the local cloud's seeded recordings:
// a camera without a motor opens on it with the day's events, a tap on an
// event opens the cloud page on the live page's own cloud presenter with
// that event chosen, and a camera without a plan offers the purchase
// through the panel's delegate. Nine events get a tenth item that opens
// the cloud page with no event chosen; eight get none.

#include <gtest/gtest.h>

#include "features/camera/cloud/page/JVCameraCloudPage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/LiveCloudStripPage.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tools/cloud/CloudCameraStorage.h"

namespace {

class CameraLiveCloudTab : public LiveCloudStripPage { };

} // namespace

TEST_F(CameraLiveCloudTab, TheDaysEventsShowAndATapPlaysTheChosenOneOnTheCloudPage)
{
    ASSERT_NO_FATAL_FAILURE(openPage("camsim-porch-01"));
    ASSERT_EQ(page->pageView()->items().size(), 1u) << "no motor, no points, no cruise: the events alone";
    EXPECT_EQ(page->pageView()->items()[0].title, "Cloud");
    EXPECT_FALSE(page->cloudEventView()->isHidden());
    ASSERT_TRUE(until([&] { return page->cloudPresenter()->eventCount() > 0 && !cells().empty(); }));
    auto cloud = page->cloudPresenter();
    EXPECT_EQ(page->numberOfItems(), cloud->eventCount()) << "fewer than nine: no extra item";
    EXPECT_EQ(std::int64_t(cells().size()), cloud->eventCount());
    EXPECT_GT(page->numberOfCloudVideoItems(), 0);
    EXPECT_FALSE(page->cloudEventView()->titleView()->isHidden());
    EXPECT_TRUE(page->cloudEventView()->stateView()->isHidden());

    std::int64_t chosen = cloud->eventCount() - 1;
    ASSERT_TRUE(UITestDriver::tapView(*cells()[std::size_t(chosen)]));
    settle();
    EXPECT_EQ(jv_cloud_presenterOfPage(nav->topViewController()), cloud) << "the cloud page opens on the strip's presenter";
    EXPECT_EQ(cloud->currentEventIndex(), chosen);
}

TEST_F(CameraLiveCloudTab, ACameraWithoutAPlanOffersThePurchase)
{
    cameralive::ScopedEntryRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(openPage("camsim-hall-01"));
    auto state = page->cloudEventView()->stateView();
    ASSERT_TRUE(until([&] { return !state->isHidden() && !state->isOpen(); }));
    ASSERT_TRUE(UITestDriver::tapView(*state->button()));
    settle();
    EXPECT_EQ(recorder->asked, std::vector<std::string> { "purchase camsim-hall-01" });
    EXPECT_EQ(nav->topViewController(), page) << "the live page stays";
}

TEST_F(CameraLiveCloudTab, NineEventsGetATenthItemThatOpensTheCloudPageWithNoEventChosen)
{
    ASSERT_NO_FATAL_FAILURE(openPage("camsim-porch-01"));
    auto cloud = page->cloudPresenter();
    ASSERT_TRUE(until([&] { return cloud->eventCount() > 0 && cloud->selectedDay().has_value(); }));
    ASSERT_LE(cloud->eventCount(), 8) << "the seeded day holds fewer than nine";
    const auto day = *cloud->selectedDay();
    std::int64_t clips = 0;
    const struct {
        std::int64_t events, items;
    } cases[] = { { 8, 8 }, { 9, 10 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        // The camera's clips join the day until it holds as many events.
        for (std::int64_t missing = c.events - cloud->eventCount(); missing > 0; --missing) {
            std::int64_t at = day.startTime + 60 * ++clips;
            ASSERT_TRUE(CloudCameraStorage::addClip(*this->cloud, "camsim-porch-01", "motion", at, at + 4, Bytes { 1, 2, 3 },
                "m-strip-" + std::to_string(clips)));
        }
        page->requestCloudData();
        ASSERT_TRUE(until([&] { return cloud->eventCount() == c.events && std::int64_t(cells().size()) == c.items; }))
            << cloud->eventCount() << " events, " << cells().size() << " items";
        EXPECT_EQ(page->numberOfItems(), c.items);
    }

    // The tenth item is the way to the rest: the cloud page opens, no event chosen.
    auto tenth = cells()[9];
    auto row = std::dynamic_pointer_cast<UIScrollView>(tenth->superview());
    ASSERT_TRUE(row) << "the items scroll sideways";
    row->scrollRectToVisible(tenth->frame(), false);
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*tenth));
    settle();
    EXPECT_EQ(jv_cloud_presenterOfPage(nav->topViewController()), cloud) << "the cloud page opens";
    EXPECT_EQ(cloud->currentEventIndex(), -1);
}
