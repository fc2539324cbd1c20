// GIF decoding (frames composited by their disposal, delays, loops, the
// bounds on outside files) and the view that plays one on the clock.
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/graphics/AnimatedImage.h"
#include "tests/support/GifWriter.h"

namespace {

using gifwriter::filled;

// Pixels are compared as 32-bit values with alpha in the top byte, then red, green and blue.
// kClear has zero alpha, so it differs from opaque black.
constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;

// A 4x4 canvas with no frames yet. The third argument of filled() is an index into this palette: 0
// is red, 1 green, 2 blue and 3 white. Palette entries carry no alpha, unlike the colours above.
gifwriter::Gif base()
{
    gifwriter::Gif g;
    g.width = 4;
    g.height = 4;
    g.palette = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    return g;
}

} // namespace

TEST(AnimatedImage, FramesDelaysAndLoopsComeFromTheFile)
{
    auto g = base();
    g.loops = 3;
    // The last argument is the delay in hundredths of a second, as GIF stores it: 5 is 0.05 s,
    // while 0 and 1 are both replaced by the default.
    g.frames = { filled(4, 4, 0, 5), filled(4, 4, 1, 0), filled(4, 4, 2, 1) };
    auto gif = AnimatedImage::decodeGIF(gifwriter::encode(g));
    ASSERT_TRUE(gif) << gif.error().message();
    ASSERT_EQ((*gif)->frameCount(), 3u);
    EXPECT_DOUBLE_EQ((*gif)->delayAt(0), 0.05);
    EXPECT_DOUBLE_EQ((*gif)->delayAt(1), AnimatedImage::kDefaultDelay) << "no delay shows as browsers show it";
    EXPECT_DOUBLE_EQ((*gif)->delayAt(2), AnimatedImage::kDefaultDelay) << "under 20 ms too";
    // 0.05 s from the file plus two default delays of 0.1 s.
    EXPECT_DOUBLE_EQ((*gif)->duration(), 0.25);
    EXPECT_EQ((*gif)->loopCount(), 3);
    EXPECT_EQ((*gif)->frameAt(0)->pixelAt(1, 1), kRed);
    EXPECT_EQ((*gif)->frameAt(2)->pixelAt(3, 3), kBlue);
    EXPECT_EQ((*gif)->size().width, 4);

    // The frames start at 0, 0.05 and 0.15 s. A start time belongs to the frame that begins there,
    // so 0.05 gives frame 1; 0.26 wraps past the 0.25 s total to 0.01 and gives frame 0; a
    // negative time gives frame 0 too.
    struct { double t; std::size_t frame; } at[] = { { 0, 0 }, { 0.049, 0 }, { 0.05, 1 }, { 0.2, 2 }, { 0.26, 0 }, { -1, 0 } };
    for (auto c : at)
        EXPECT_EQ((*gif)->frameIndexAtTime(c.t), c.frame) << c.t;
}

TEST(AnimatedImage, EachFrameIsDrawnOverWhatTheLastOneLeft)
{
    // Red all over; a green 2x2 at (1,1) with a clear corner that shows red
    // through and is then cleared to the background; a blue dot over that.
    auto g = base();
    auto green = filled(2, 2, 1);
    green.left = 1;
    green.top = 1;
    // The square's first pixel, at (1,1) on the canvas, takes index 3, which the next line makes
    // transparent. The palette's white must therefore not appear there.
    green.pixels[0] = 3;
    green.transparent = 3;
    green.disposal = DISPOSE_BACKGROUND;
    auto blue = filled(1, 1, 2);
    // The dot covers (0,0). Restoring to the previous state must bring back the red that was there
    // before the dot, not clear it.
    blue.disposal = DISPOSE_PREVIOUS;
    auto last = filled(1, 1, 1);
    last.left = 3;
    g.frames = { filled(4, 4, 0), green, blue, last };
    auto gif = AnimatedImage::decodeGIF(gifwriter::encode(g));
    ASSERT_TRUE(gif) << gif.error().message();
    ASSERT_EQ((*gif)->frameCount(), 4u);
    const auto& f1 = (*gif)->frameAt(1);
    EXPECT_EQ(f1->pixelAt(1, 1), kRed) << "the transparent index shows what is below";
    EXPECT_EQ(f1->pixelAt(2, 2), kGreen);
    EXPECT_EQ(f1->pixelAt(0, 0), kRed);
    const auto& f2 = (*gif)->frameAt(2);
    // Disposal to the background leaves transparent pixels here, not a colour from the palette.
    EXPECT_EQ(f2->pixelAt(2, 2), kClear) << "the green square went back to the background";
    EXPECT_EQ(f2->pixelAt(0, 0), kBlue);
    const auto& f3 = (*gif)->frameAt(3);
    EXPECT_EQ(f3->pixelAt(0, 0), kRed) << "the blue dot's frame is undone";
    EXPECT_EQ(f3->pixelAt(3, 0), kGreen);
}

TEST(AnimatedImage, OutsideFilesThatCannotBeShownFailWithAnError)
{
    Bytes good = gifwriter::threeColours();
    auto huge = base();
    // 5000 x 5000 is 25 million pixels, while the single frame is 1x1: the size of the canvas
    // alone has to be enough for a refusal, however small the file is.
    huge.width = 5000;
    huge.height = 5000;
    huge.frames = { filled(1, 1, 0) };
    auto offCanvas = base();
    auto wide = filled(3, 3, 2);
    // A 3x3 frame at (2,2) would reach column and row 4 of a canvas that ends at 3, so just its
    // 2x2 corner from (2,2) to (3,3) can be drawn.
    wide.left = 2;
    wide.top = 2;
    offCanvas.frames = { filled(4, 4, 0), wide };
    struct Case {
        const char* name;
        Bytes data;
        bool decodes;
    } cases[] = {
        { "empty", {}, false },
        { "a PNG header", { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }, false },
        { "the header alone", Bytes(good.begin(), good.begin() + 6), false },
        { "cut before the first frame's pixels", Bytes(good.begin(), good.begin() + 40), false },
        { "cut in the last frame", Bytes(good.begin(), good.end() - 6), true },
        { "a screen and its trailer, no image",
            { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0, 0x3B }, false },
        { "a canvas of 25 million pixels", gifwriter::encode(huge), false },
        { "a frame past the canvas, clipped", gifwriter::encode(offCanvas), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gif = AnimatedImage::decodeGIF(c.data);
        // Damage after at least one whole frame still decodes; with no whole frame the result is
        // an error that carries a domain.
        EXPECT_EQ(bool(gif), c.decodes);
        if (!gif) {
            EXPECT_FALSE(gif.error().domain().empty());
        }
    }
    auto cut = AnimatedImage::decodeGIF(Bytes(good.begin(), good.end() - 6));
    ASSERT_TRUE(cut);
    EXPECT_EQ((*cut)->frameCount(), 2u) << "the frames read in full";
    auto clipped = AnimatedImage::decodeGIF(gifwriter::encode(offCanvas));
    ASSERT_TRUE(clipped);
    // (3,3) lies in the part of the blue frame that is kept, and (1,1) is outside it and keeps the
    // red of the first frame.
    EXPECT_EQ((*clipped)->frameAt(1)->pixelAt(3, 3), kBlue);
    EXPECT_EQ((*clipped)->frameAt(1)->pixelAt(1, 1), kRed);
}

TEST(AnimatedImage, AStillImageOfAGIFIsItsFirstFrame)
{
    auto still = UIImage::imageWithData(gifwriter::threeColours());
    ASSERT_TRUE(still);
    EXPECT_EQ(still->pixelAt(0, 0), kRed);
}

TEST(AnimatedImageView, PlaysOnTheClockAndStopsAfterItsLoops)
{
    // The clock is installed before the view exists, so playback runs on it from the start.
    auto clock = ManualClock::install();
    auto view = std::make_shared<AnimatedImageView>();
    auto g = base();
    g.loops = 1;
    g.frames = { filled(4, 4, 0), filled(4, 4, 1), filled(4, 4, 2) };
    view->setAnimatedImage(*AnimatedImage::decodeGIF(gifwriter::encode(g)));
    EXPECT_EQ(view->image()->pixelAt(0, 0), kRed) << "the first frame before any play";
    // Time that passes before startAnimating must not count, or playback would begin part way
    // through.
    clock->advance(0.5);
    EXPECT_EQ(view->currentFrameIndex(), 0u) << "nothing plays until asked";

    view->startAnimating();
    // Counted from startAnimating, the checks fall at about 0.137, 0.237 and 0.437 s: the second
    // frame, the third, and past the end of the one loop.
    clock->advance(1.0 / 60);
    clock->advance(0.12);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    EXPECT_EQ(view->image()->pixelAt(0, 0), kGreen);
    clock->advance(0.1);
    EXPECT_EQ(view->currentFrameIndex(), 2u);
    clock->advance(0.2);
    EXPECT_FALSE(view->isAnimating()) << "one loop, then it rests on the last frame";
    EXPECT_EQ(view->image()->pixelAt(0, 0), kBlue);

    // A still image replaces the animated one altogether, so the startAnimating below has nothing
    // to play.
    view->setStillImage(UIImage::imageWithColor(UIColor::whiteColor(), { 4, 4 }));
    EXPECT_FALSE(view->animatedImage());
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating()) << "a still picture does not play";
}
