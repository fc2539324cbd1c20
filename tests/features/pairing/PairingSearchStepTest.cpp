// The search progress step: a ring that fills over the countdown on the
// platform clock, 60 ticks a second, with its whole percentage rounded;
// a full ring stops and reports once; stopped, it keeps its place; the
// three status rows turn green when a device came, and stay centred as
// one block under the ring.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVAActivatorSearchDeviceView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// A view's ring moves only when a test calls run(), so elapsed time is the sum of the run() calls
// since timerStart(). The failure counter belongs to the fixture, not to one view.
class PairingSearchStep : public PairingScreenFixture {
protected:
    // Adds one more view to the same root and points its failure callback at the shared counter. A
    // test that calls this in a loop has to remove the old view and zero the counter itself. The
    // layout pass gives the subviews their frames before anything is measured.
    std::shared_ptr<JVAActivatorSearchDeviceView> shown()
    {
        auto view = JVAActivatorSearchDeviceView::make();
        view->setOnFailure([this] { ++failures; });
        root->view()->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    // The clock moves in the timer's own steps.
    void run(double seconds)
    {
        // The 1e-9 absorbs the rounding error that builds up in t. Ten additions of a sixtieth may
        // end a hair below 1/6, and without the margin run(1.0 / 6) could then take an eleventh
        // step.
        for (double t = 0; t < seconds - 1e-9; t += JVAActivatorSearchDeviceView::kTick) {
            clock->advance(JVAActivatorSearchDeviceView::kTick);
            // Drained inside the loop, so work due at this step runs before the clock moves again.
            NSRunLoop::runUntilIdle();
        }
    }
    std::string percent(const JVAActivatorSearchDeviceView& view) { return view.circularView()->progressLabel()->text(); }
    int failures = 0;
};

// Pixels of the snapshot within 30 of the colour on every channel.
int pixelsNear(UIView& view, std::uint32_t rgb)
{
    // Scale 1 makes one pixel of one point, so the counts the tests compare with are areas in
    // points.
    auto image = ViewRenderer::snapshot(view, 1);
    int n = 0;
    // Without a snapshot the loop does not start and the count is 0.
    for (int y = 0; image && y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            std::uint32_t p = image->pixelAt(x, y);
            bool near = true;
            // The shifts pick blue, green and red; alpha is not compared. For 0x61BA00 a pixel
            // counts with red 67 to 127, green 156 to 216 and blue 0 to 30.
            for (int shift : { 0, 8, 16 })
                near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 30;
            n += near;
        }
    return n;
}

} // namespace

TEST_F(PairingSearchStep, TheRingFillsOverTheCountdownAndAFullRingReportsOnce)
{
    auto view = shown();
    EXPECT_TRUE(shows("Connecting the device"));
    EXPECT_TRUE(shows("Keep the device and the phone close to the router"));
    EXPECT_EQ(percent(*view), "0%");
    view->timerStart();
    run(1.0 / 6);
    // Ten steps have passed, and the bound asks for nine of them, so one late tick is forgiven. A
    // timer that ticked once a second would still read 0 here.
    EXPECT_GE(view->progress(), (9.0 / 60) / 102 - 1e-9) << "it ticks many times a second, not once a second";
    EXPECT_LE(view->progress(), (1.0 / 6) / 102 + 1e-9);
    // Brings the total to 51 seconds, half of the 102 the countdown lasts.
    run(51 - 1.0 / 6);
    EXPECT_EQ(percent(*view), "50%");
    run(0.4);
    EXPECT_EQ(percent(*view), "50%") << "50.4 % reads 50 %";
    // Now 51.6 seconds have passed: 51.6 / 102 is 0.5059, the first reading here that rounds to
    // 51. At 51.4 it was 0.5039.
    run(0.2);
    EXPECT_EQ(percent(*view), "51%") << "50.6 % is rounded up, not cut";
    EXPECT_EQ(failures, 0);
    // The rest of the countdown and six ticks more, so the end is passed even if rounding costs a
    // tick.
    run(102 - 51.6 + 0.1);
    EXPECT_EQ(percent(*view), "100%");
    EXPECT_FALSE(view->isCounting());
    EXPECT_EQ(failures, 1);
    run(5);
    EXPECT_EQ(failures, 1) << "reported once";
}

TEST_F(PairingSearchStep, AStoppedRingKeepsItsPlaceAndAFoundDeviceTurnsTheRowsGreen)
{
    // The times are tenths of the 102 second countdown: 10.2 is 10 % and 30.6 is 30 %. The second
    // case still expects 100 %, since the found device sets the progress by hand.
    struct Case {
        const char* name;
        double runFor;
        bool found;
        std::string shownAfterStop;
    };
    const Case cases[] = {
        { "stopped early", 10.2, false, "10%" },
        { "stopped, then the device came", 30.6, true, "100%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        failures = 0;
        auto view = shown();
        // Green present before the start is counted first, so the check below sees only what the
        // change of state added, with 100 pixels of margin.
        int greenBefore = pixelsNear(*view, 0x61BA00);
        view->timerStart();
        run(c.runFor);
        view->timerStop();
        view->timerStop();
        EXPECT_FALSE(view->isCounting()) << "a second stop does nothing";
        if (c.found) {
            // The ring is filled by hand after the stop; this full ring must not count as a
            // failure, which the zero below checks.
            view->setProgress(1);
            view->updateStatusContent();
        }
        // Longer than the whole countdown: a timer still running would fill the ring and report.
        run(120);
        EXPECT_EQ(percent(*view), c.shownAfterStop);
        EXPECT_EQ(failures, 0) << "nothing is reported once stopped";
        EXPECT_EQ(view->showsStatusDone(), c.found);
        for (const auto& label : view->statusLabels())
            EXPECT_EQ(label->textColor()->isEqual(*JV_HexColor(0x61BA00)), c.found) << label->text();
        EXPECT_EQ(pixelsNear(*view, 0x61BA00) > greenBefore + 100, c.found) << "the green checks and texts are drawn";
        view->removeFromSuperview();
    }
}

TEST_F(PairingSearchStep, TheStatusRowsStandCentredAsOneBlockUnderTheRing)
{
    auto view = shown();
    const auto& labels = view->statusLabels();
    const auto& icons = view->statusIcons();
    ASSERT_EQ(labels[0]->text(), "Device found");
    ASSERT_EQ(labels[1]->text(), "Registered with the cloud");
    ASSERT_EQ(labels[2]->text(), "Device ready");
    auto ring = view->circularView()->frame();
    double contentWidth = view->circularView()->superview()->bounds().size.width;
    EXPECT_NEAR(ring.midX(), contentWidth / 2, 0.5) << "the ring is centred";
    double widest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // The probe measures the bare text in the 12 point system font, so the expected place does
        // not come from the frames under test.
        auto probe = std::make_shared<UILabel>();
        probe->setText(labels[i]->text());
        probe->setFont(UIFont::systemFontOfSize(12));
        widest = std::max(widest, probe->sizeThatFits({ contentWidth, 16 }).width);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // All three icons hang on the widest text. With a content width of 375 and a widest text
        // of 145 they start at (375 - 145) / 2 - 15 = 100.
        EXPECT_NEAR(icons[i]->frame().origin.x, (contentWidth - widest) / 2 - 15, 0.01) << i;
        EXPECT_NEAR(labels[i]->frame().origin.x, icons[i]->frame().maxX() + 4, 0.01) << i;
        EXPECT_GT(icons[i]->frame().minY(), ring.maxY()) << "under the ring";
        if (i > 0) {
            EXPECT_NEAR(icons[i]->frame().minY() - icons[i - 1]->frame().minY(), 18, 0.01);
        }
        EXPECT_NEAR(labels[i]->frame().minY(), icons[i]->frame().minY() - 2, 0.01);
    }
    EXPECT_EQ(icons[0]->frame().origin.x, icons[2]->frame().origin.x) << "one block, whatever each text's length";
}

// The ring: a grey track round a white disc, filled clockwise from the
// top in the brand's colour as far as the progress goes.
TEST_F(PairingSearchStep, TheRingIsDrawnAsFarAsItsProgress)
{
    auto ring = std::make_shared<JVACircularProgressView>(CGRect::make(0, 0, 145, 145));
    ring->setTrackTintColor(JV_HexColor(0xDFDFDF));
    ring->setProgressTintColor(JV_HexColor(0x1E6FFF));
    root->view()->addSubview(ring);
    // Sets the progress of the one shared ring and returns the track's pixels first, the fill's
    // second.
    auto drawn = [&](double progress) {
        ring->setProgress(progress);
        return std::pair { pixelsNear(*ring, 0xDFDFDF), pixelsNear(*ring, 0x1E6FFF) };
    };
    auto [emptyTrack, emptyFill] = drawn(0);
    auto [halfTrack, halfFill] = drawn(0.5);
    auto [fullTrack, fullFill] = drawn(1);
    EXPECT_GT(emptyTrack, 2000) << "the whole track";
    EXPECT_EQ(emptyFill, 0);
    EXPECT_GT(halfFill, 1000);
    // The tolerance is an eighth of the whole track, a quarter of the expected half, for blended
    // pixels at the edges.
    EXPECT_NEAR(halfTrack, emptyTrack / 2, emptyTrack / 8) << "half the track is covered";
    EXPECT_GT(fullFill, halfFill * 3 / 2);
    EXPECT_LT(fullTrack, emptyTrack / 10);
    EXPECT_GT(pixelsNear(*ring, 0xFFFFFF), 8000) << "the white disc inside";
    // The right half fills first: clockwise from the top.
    ring->setProgress(0.25);
    auto image = ViewRenderer::snapshot(*ring, 1);
    ASSERT_TRUE(image);
    // Red alone tells the fill from the rest: 0x1E against 0xDF for the track and 0xFF for the
    // disc.
    auto isFill = [&](int x, int y) {
        std::uint32_t p = image->pixelAt(x, y);
        return std::abs(int((p >> 16) & 0xFF) - 0x1E) < 30 && std::abs(int(p & 0xFF) - 0xFF) < 30;
    };
    // The centre is (72.5, 72.5). This point lies 37.5 right and 50.5 up, about 37 degrees past
    // the top and so inside the first quarter; the next one is its mirror image on the left.
    EXPECT_TRUE(isFill(110, 22)) << "upper right";
    EXPECT_FALSE(isFill(35, 22)) << "upper left";
    EXPECT_EQ(JVACircularProgressView::percentText(0.505001), "51%");
    EXPECT_EQ(JVACircularProgressView::percentText(0.504), "50%");
    // A progress above 1 is held at 100 %.
    EXPECT_EQ(JVACircularProgressView::percentText(2), "100%");
}
