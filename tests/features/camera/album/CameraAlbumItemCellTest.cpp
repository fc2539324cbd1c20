// The album tile in a window: a recording's strip and length, the
// selection mark's pictures (its pixels: the empty ring or the blue check)
// at the bottom right, and a real tap on the tile in selection mode, which
// asks for the opposite of the item's choice and turns the mark at once,
// while a drag that starts on it scrolls the grid instead.

#include <gtest/gtest.h>

#include "features/camera/album/JVCameraResourceItemCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "tests/support/TestSupport.h"

namespace {

// Puts one album tile in a 375 by 667 window and judges it from outside, by the state of its
// subviews, by one pixel of its rendered mark and by touches sent through the window. SetUp
// installs the app's resources before the tile is made, as the mark is a bundle picture, and
// TearDown drops them last. Each test builds its items with item(), renders them into the shared
// tile and reads the outcome. No test writes a choice back to an item, so a mark that turns after
// a tap was turned by the tile itself.
class CameraAlbumItemCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->setFrame(CGRect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        cell = std::make_shared<JVCameraResourceItemCell>(CGRect::make(20, 40, 90, 90));
        window->addSubview(cell);
    }
    void TearDown() override
    {
        cell->removeFromSuperview();
        window.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
    }
    static JarvoCameraPhotoItem item(bool video, bool selected)
    {
        JarvoCameraPhotoItem it;
        it.filePath = video ? "porch/rec.mp4" : "porch/shot.jpg";
        it.isVideo = video;
        it.isSelected = selected;
        it.durationTime = video ? "00:06" : "";
        return it;
    }
    // The mark's colour 7 pt above its centre: inside the check's blue disc.
    std::uint32_t markPixel()
    {
        cell->layoutIfNeeded();
        // At scale 1 a point is a pixel, so for the 24 by 24 mark the sample is at (12, 5). With
        // no picture the answer is 0, which blue() takes as not chosen.
        auto picture = ViewRenderer::snapshot(*cell->selectImageView(), 1);
        return picture ? picture->pixelAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2 - 7) : 0;
    }
    // The pixel is ARGB: the low byte is blue, and red sits 16 bits up. White has a full blue byte
    // too, so the limit on red is what keeps it out.
    static bool blue(std::uint32_t argb) { return (argb & 0xFF) > 0xC0 && ((argb >> 16) & 0xFF) < 0x90; }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVCameraResourceItemCell> cell;
};

} // namespace

TEST_F(CameraAlbumItemCellTest, TheStripShowsForARecordingAndTheMarkForItsChoiceInSelectionMode)
{
    struct Case {
        const char* name;
        bool video, selecting, selected;
    } cases[] = {
        { "a snapshot outside selection mode", false, false, false },
        { "a recording outside selection mode", true, false, false },
        { "a snapshot not chosen", false, true, false },
        { "a recording chosen", true, true, true },
    };
    // All cases use the same tile, so each render must also undo the one before: the strip shown
    // for the second case has to be hidden again in the third.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell->render(item(c.video, c.selected), "", c.selecting);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->bottomView()->isHidden(), !c.video);
        EXPECT_EQ(cell->durationLabel()->isHidden(), !c.video);
        EXPECT_EQ(cell->selectImageView()->isHidden(), !c.selecting);
        EXPECT_EQ(cell->selectPhotoButton()->isHidden(), !c.selecting);
        // 63 + 24 = 87 in a tile of 90 leaves the 3 pt. The frames are checked in each case, so
        // they must hold for hidden parts as well.
        EXPECT_EQ(cell->selectImageView()->frame(), CGRect::make(63, 63, 24, 24)) << "3 from the right and bottom edges";
        EXPECT_EQ(cell->bottomView()->frame(), CGRect::make(0, 73, 90, 17));
        ASSERT_TRUE(cell->selectImageView()->image()) << "the mark is a picture of the bundle";
        EXPECT_EQ(cell->selectImageView()->contentMode(), UIViewContentMode::Center);
        EXPECT_EQ(blue(markPixel()), c.selected) << std::hex << markPixel();
        EXPECT_EQ(cell->imgView()->accessibilityLabel(), c.video ? "Video" : "Photo") << "what a screen reader says";
    }
    cell->render(item(true, false), "", false);
    EXPECT_EQ(cell->durationLabel()->text(), "00:06");
}

TEST_F(CameraAlbumItemCellTest, ATapInSelectionModeAsksForTheOppositeChoiceAndTurnsTheMark)
{
    std::vector<bool> asked;
    cell->didSelectPhotoBlock = [&](bool chosen) { asked.push_back(chosen); };
    cell->render(item(false, false), "", true);
    cell->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    // The block receives the choice wanted, not the present one: true for an unchosen item, and
    // false for the chosen one rendered next.
    ASSERT_EQ(asked, std::vector<bool>({ true }));
    EXPECT_TRUE(blue(markPixel())) << "the mark turns before the page renders the tile again";

    cell->render(item(false, true), "", true);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    EXPECT_EQ(asked, std::vector<bool>({ true, false }));
    EXPECT_FALSE(blue(markPixel()));

    cell->render(item(false, false), "", false);
    // The block stays set, so an empty list shows that the tile kept quiet. Whether the tap found
    // a target does not matter, so its result is dropped.
    asked.clear();
    (void)UITestDriver::tapView(*cell);
    EXPECT_TRUE(asked.empty()) << "outside selection mode the tile's tap is the grid's";
}

TEST_F(CameraAlbumItemCellTest, TheDayHeaderReadsDarkGreyEightPointsIn)
{
    auto header = std::make_shared<JVCameraResourceViewHeader>(CGRect::make(0, 0, 375, 40));
    header->titleLabel()->setText("2027-01-02");
    header->layoutIfNeeded();
    EXPECT_EQ(header->titleLabel()->frame().origin.x, 8);
    EXPECT_EQ(header->titleLabel()->frame().size.height, 40) << "centred in the header's height";
    EXPECT_TRUE(header->titleLabel()->textColor()->isEqual(*JV_HexColor(0x333333))) << "the light theme's; the dark page makes it white";
}

TEST_F(CameraAlbumItemCellTest, ADragThatStartsOnATilesSelectButtonStillScrollsTheGrid)
{
    auto grid = std::make_shared<UIScrollView>(CGRect::make(0, 0, 375, 600));
    grid->setContentSize({ 375, 2000 });
    window->addSubview(grid);
    cell->removeFromSuperview();
    // The grid starts at the window's origin, unscrolled, so the tile keeps its place there: 20 to
    // 110 across and 40 to 130 down.
    grid->addSubview(cell);
    std::vector<bool> asked;
    cell->didSelectPhotoBlock = [&](bool chosen) { asked.push_back(chosen); };
    cell->render(item(false, false), "", true);
    window->layoutIfNeeded();
    // The finger lands at (45, 80) within the tile and moves 100 pt up. The check below asks for
    // only 20 pt of scrolling, which leaves room for the part of the drag spent before the grid
    // starts to follow.
    ASSERT_TRUE(UITestDriver::drag({ 65, 120 }, { 65, 20 }, 10, 0.2));
    NSRunLoop::runUntilIdle();
    EXPECT_GT(grid->contentOffset().y, 20) << "the grid moved with the finger";
    EXPECT_TRUE(asked.empty()) << "a drag chooses nothing";
    grid->removeFromSuperview();
}
