// The tile cells: a tile moves between cells as they are reused, and a
// cell reused after its tile went to another cell leaves it there; the
// selection border and the recording badge.

#include <gtest/gtest.h>

#include "features/camera/grid/JVCameraPlayView.h"
#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "platform/foundation/Dispatch.h"

TEST(MultiCameraCell, ATileStaysInTheCellThatTookItLast)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto a = std::make_shared<JVCameraPlayViewCollectionViewCell>();
    auto b = std::make_shared<JVCameraPlayViewCollectionViewCell>();
    auto tile = std::make_shared<JVCameraPlayView>();
    auto other = std::make_shared<JVCameraPlayView>();
    a->setPlayView(tile);
    EXPECT_EQ(tile->superview(), a->contentView());
    b->setPlayView(tile);
    EXPECT_EQ(tile->superview(), b->contentView()) << "a view has one parent";
    // The first cell still refers to the tile but is no longer its parent, so its reuse must not
    // pull the tile out of the second cell. Whether a tile is on show is told by its superview,
    // not by playView().
    a->prepareForReuse();
    EXPECT_EQ(tile->superview(), b->contentView()) << "the first cell's reuse leaves the tile where it went";
    EXPECT_EQ(a->playView(), tile) << "the first cell only forgets what it still holds";
    // Taking another tile removes the one the cell was showing, which ends up with no parent.
    b->setPlayView(other);
    EXPECT_EQ(tile->superview(), nullptr);
    EXPECT_EQ(other->superview(), b->contentView());
    b->prepareForReuse();
    EXPECT_EQ(other->superview(), nullptr);
    EXPECT_EQ(b->playView(), nullptr);

    int doubleTaps = 0;
    a->setDoubleClickBlock([&] { ++doubleTaps; });
    a->doubleTapAction();
    a->prepareForReuse();
    // After reuse the action finds no block and does nothing, so the count stays at 1 from the tap
    // before it.
    a->doubleTapAction();
    EXPECT_EQ(doubleTaps, 1) << "reuse clears the block";
}

TEST(MultiCameraCell, TheBorderShowsTheSelectionAndTheBadgeTheRecording)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cell = std::make_shared<JVCameraPlayViewCollectionViewCell>();
    auto black = UIColor::blackColor();
    EXPECT_EQ(cell->borderView()->layer()->borderColor(), black);
    cell->setSelected(true);
    EXPECT_NE(cell->borderView()->layer()->borderColor(), black);
    // The colour takes effect at once on a cell that is already selected, with no new
    // setSelected() call.
    cell->setSelectedBorderColor(black); // single view: no orange frame
    EXPECT_EQ(cell->borderView()->layer()->borderColor(), black);
    cell->setSelected(false);
    EXPECT_EQ(cell->borderView()->layer()->borderColor(), black);

    // Installed before recording starts, so the badge's time moves only by advance() and the test
    // waits for nothing.
    auto clock = ManualClock::install();
    auto tile = std::make_shared<JVCameraPlayView>(CGRect { 0, 0, 160, 90 });
    EXPECT_EQ(tile->stopRecording(), 0) << "no badge, nothing counted";
    tile->startRecording();
    EXPECT_TRUE(tile->recordingView()->isShowing());
    // Centred across the tile: 160 wide gives x = 80.
    EXPECT_EQ(tile->recordingView()->center().x, 80);
    EXPECT_EQ(tile->recordingView()->center().y, 20);
    // Seven half seconds make 3.5 s, which the badge counts as 3. The loop runs after each step so
    // that due timers fire.
    for (int halfSecond = 0; halfSecond < 7; ++halfSecond) {
        clock->advance(0.5);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_EQ(tile->stopRecording(), 3) << "the badge counts whole seconds recorded";
    EXPECT_FALSE(tile->recordingView()->isShowing());
    EXPECT_FALSE(tile->recordingView()->superview());
    tile->startRecording();
    EXPECT_EQ(tile->stopRecording(), 0) << "a new recording counts from zero";
    auto video = std::make_shared<UIView>();
    // Set after the overlay exists, yet the video must go in at the back, or it would cover the
    // badge and controls.
    tile->setVideoView(video);
    EXPECT_EQ(tile->subviews().front(), video) << "the picture lies under the overlay";
}
