// The memory-point strip of the live page headless on the manual clock
// with real touches: its collection of points four to a row, a tap on a
// snapshot that flashes it grey and sends the camera there, a tap on a
// name that renames, and the empty text.

#include <gtest/gtest.h>

#include "features/camera/live/views/JVCameraPTZFocusView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// All three callbacks write into one list, so comparing the whole list also catches a callback
// that should not have come.
struct StripHeard : JVCameraPTZFocusViewDelegate {
    std::vector<std::string> calls;
    void editFocusPointName(const JVCameraFocusPointModel& point) override { calls.push_back("rename " + point.mpId); }
    void focusOnPoint(const JVCameraFocusPointModel& point) override { calls.push_back("go " + point.mpId); }
    void PTZFocusViewEditBtnAction() override { calls.push_back("edit"); }
};

// The cloud id and the camera's number differ for each point ("cloud-2" against "2"), so the calls
// heard show which of the two was used.
std::vector<JVCameraFocusPointModel> stripPoints(int n)
{
    std::vector<JVCameraFocusPointModel> list;
    for (int i = 1; i <= n; ++i) {
        JVCameraFocusPointModel p;
        p.pointId = "cloud-" + std::to_string(i);
        p.mpId = std::to_string(i);
        p.name = "Point " + std::to_string(i);
        list.push_back(p);
    }
    return list;
}

// A null target view means window coordinates, which is what the driver's touches are given in.
CGPoint stripCentreOnScreen(const UIView& v) { return v.convertPoint_toView(v.bounds().center(), nullptr); }

struct CameraFocusStrip : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        strip = std::make_shared<JVCameraPTZFocusView>(CGRect::make(0, 300, 375, 300));
        // The fixture itself owns the recorder and drops the strip first in TearDown, so the
        // delegate outlives the strip.
        strip->setDelegate(heard);
        window->addSubview(strip);
        window->layoutIfNeeded();
        settle();
    }
    void TearDown() override
    {
        // The strip leaves the window and is released while the alert fixture's window and clock
        // are still up; the base teardown comes last.
        strip->removeFromSuperview();
        strip.reset();
        AlertTest::TearDown();
    }
    void show(int n)
    {
        // New points show up as cells only after a layout pass, so the layout has to run before a
        // test reads cells().
        strip->setFocusPoints(stripPoints(n));
        window->layoutIfNeeded();
        settle();
    }

    std::shared_ptr<StripHeard> heard = std::make_shared<StripHeard>();
    std::shared_ptr<JVCameraPTZFocusView> strip;
};

} // namespace

TEST_F(CameraFocusStrip, PointsAreItemsOfACollectionFourToARow)
{
    // Five points are one more than a row holds, which forces a second row.
    show(5);
    auto grid = strip->focusPointCollectionView();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->numberOfSections(), 1);
    EXPECT_EQ(grid->numberOfItemsInSection(0), 5);
    EXPECT_FALSE(grid->allowsMultipleSelection());
    auto cells = strip->cells();
    ASSERT_EQ(cells.size(), 5u);
    // (375 - 20 - 21) / 4 wide, 10 pt at the sides, 7 between, rows 82 + 7.
    double w = (375.0 - 20 - 21) / 4;
    // With w = 334 / 4 = 83.5, cell 1 starts at 100.5 and cell 3 at 281.5, so cell 3 ends at 365,
    // ten points short of the strip's edge. Cell 4 opens the second row at y = 89.
    struct Expect {
        std::size_t cell;
        double x, y;
    } expected[] = { { 0, 10, 0 }, { 1, 10 + w + 7, 0 }, { 3, 10 + 3 * (w + 7), 0 }, { 4, 10, 82 + 7 } };
    for (const auto& e : expected) {
        CGRect f = cells[e.cell]->frame();
        EXPECT_NEAR(f.origin.x, e.x, 1e-6) << e.cell;
        EXPECT_NEAR(f.origin.y, e.y, 1e-6) << e.cell;
        EXPECT_NEAR(f.size.width, w, 1e-6) << e.cell;
        EXPECT_EQ(f.size.height, 82) << e.cell;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->reuseIdentifier(), "focusPoint") << i;
        EXPECT_EQ(cells[i]->nameLabel()->text(), "Point " + std::to_string(i + 1)) << i;
    }
    EXPECT_FALSE(strip->titleLabel()->isHidden());
    EXPECT_TRUE(strip->emptyLabel()->isHidden());

    // Fewer points: the cells taken back are given the new names, not the old.
    strip->setFocusPoints({ stripPoints(5)[4] });
    window->layoutIfNeeded();
    settle();
    ASSERT_EQ(strip->cells().size(), 1u);
    // The first cell showed "Point 1" before, so a reused cell that kept its old text would fail
    // here.
    EXPECT_EQ(strip->cells()[0]->nameLabel()->text(), "Point 5");
    // With no points, the title, the edit button and the collection are all hidden, and the empty
    // text takes their place.
    strip->setFocusPoints({});
    window->layoutIfNeeded();
    settle();
    EXPECT_TRUE(strip->cells().empty());
    EXPECT_TRUE(strip->titleLabel()->isHidden());
    EXPECT_TRUE(strip->editButton()->isHidden());
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(strip->emptyLabel()->isHidden());
}

TEST_F(CameraFocusStrip, ASnapshotFlashesGreyAndGoesThereANameRenames)
{
    show(3);
    auto cells = strip->cells();
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_TRUE(UITestDriver::tapAtPoint(stripCentreOnScreen(*cells[1]->imageView())));
    // Only the run loop is drained here. settle() would move the manual clock on, and the grey
    // flash must still be showing a few lines below.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "go 2" }));
    EXPECT_TRUE(strip->focusPointCollectionView()->indexPathsForSelectedItems().empty()) << "deselected at once";
    EXPECT_FALSE(cells[1]->highlightedView()->isHidden()) << "the snapshot flashes grey";
    // Just past the tenth of a second that the flash lasts.
    clock->advance(0.12);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(cells[1]->highlightedView()->isHidden()) << "for a tenth of a second";

    // Cleared so that the exact comparison below also proves that the name tap did not select the
    // item and send a "go".
    heard->calls.clear();
    ASSERT_TRUE(UITestDriver::tapView(*strip->cells()[2]->editNameButton()));
    settle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "rename 3" })) << "the name renames and goes nowhere";
    heard->calls.clear();
    ASSERT_TRUE(UITestDriver::tapView(*strip->editButton()));
    settle();
    EXPECT_EQ(heard->calls, (std::vector<std::string> { "edit" }));
}

namespace {

// Records names instead of numbers, because the test below empties every mpId and the numbers
// could no longer tell the points apart.
struct StripHeardByName : JVCameraPTZFocusViewDelegate {
    std::vector<std::string> calls;
    void editFocusPointName(const JVCameraFocusPointModel& point) override { calls.push_back("rename " + point.name); }
    void focusOnPoint(const JVCameraFocusPointModel& point) override { calls.push_back("go " + point.name); }
};

} // namespace

// Points the camera never numbered share an empty number: each name tap
// still renames its own point, once.
TEST_F(CameraFocusStrip, ANameTapRenamesItsOwnPointWhenPointsShareNoNumber)
{
    auto byName = std::make_shared<StripHeardByName>();
    strip->setDelegate(byName);
    // Without numbers the three points differ only in pointId and name. A lookup by mpId would
    // match the first point for each of the cells.
    auto points = stripPoints(3);
    for (auto& p : points)
        p.mpId.clear();
    strip->setFocusPoints(points);
    window->layoutIfNeeded();
    settle();
    auto cells = strip->cells();
    ASSERT_EQ(cells.size(), 3u);
    // Starting with the second cell matters: code that always renames the first match would
    // already fail on the first round, where "Point 2" is expected.
    for (std::size_t i : { 1u, 2u, 0u }) {
        byName->calls.clear();
        ASSERT_TRUE(cells[i]->editNameBlock);
        // The cell's block is run directly, without a touch, so this checks which point the block
        // is bound to and that it reports once.
        cells[i]->editNameBlock();
        EXPECT_EQ(byName->calls, (std::vector<std::string> { "rename Point " + std::to_string(i + 1) }));
    }
}
