// The ripple view's rhythm on the clock, its bursts, its restart, and the
// reuse of finished ripple layers.

#include "platform/uikit/animation/CABasicAnimation.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/widgets/JVRippleView.h"

using namespace alert_test;

namespace {

// Drives a ripple view on the fixture's clock and compares when and where it launches layers. The
// fixture gives the view this fading layer as its layer class and a delegate that records each
// launch. Tests advance the clock, then read the recorded times relative to a start mark.
class RingLayer : public CALayer, public JVRippleLayerProtocol {
public:
    std::shared_ptr<CAPropertyAnimation> lifeAnimationForLayer(double lifeTime, JVRippleView&) override
    {
        auto fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(1.0);
        fade->setToValue(0.0);
        fade->setDuration(lifeTime);
        return fade;
    }
};

// Time and position are recorded together at each launch, so equal indexes in the two lists belong
// to the same ripple.
struct Launches : JVRippleViewDelegateProtocol {
    std::vector<double> times;
    std::vector<CGPoint> positions;
    void rippleView_willLaunchLayer(JVRippleView&, CALayer& layer) override
    {
        times.push_back(Clock::current().monotonicNow());
        positions.push_back(layer.position());
    }
};

struct RippleTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        ripple = std::make_shared<JVRippleView>(CGRect::make(0, 0, 200, 100));
        window->addSubview(ripple);
        launches = std::make_shared<Launches>();
        ripple->setDelegate(launches);
        ripple->setRippleLayerClass([] { return std::make_shared<RingLayer>(); });
        // Read after the setup is done, so a ripple emitted by an immediate start counts as time
        // 0.
        start = Clock::current().monotonicNow();
    }
    std::vector<double> relative() const
    {
        std::vector<double> out;
        // Rounding to hundredths removes floating point drift from summed clock steps, so
        // 3.4999999 compares equal to 3.5.
        for (double t : launches->times)
            out.push_back(std::round((t - start) * 100) / 100);
        return out;
    }
    std::shared_ptr<JVRippleView> ripple;
    std::shared_ptr<Launches> launches;
    double start = 0;
};

} // namespace

TEST_F(RippleTest, OneAtOnceThenEveryBirthRateAtTheCentreReusingLayers)
{
    ripple->start();
    // A second start must not add a launch or shift the rhythm: the expected list holds a single
    // 0.
    ripple->start();
    clock->advance(10.6);
    EXPECT_EQ(relative(), (std::vector<double> { 0, 3.5, 7, 10.5 }));
    EXPECT_EQ(launches->positions.front(), (CGPoint { 100, 50 }));
    // The layer launched at 0 still lives at 3.5, so a second is made. It has ended by 5 and can
    // serve at 7, and the one from 3.5 ends at 8.5, before 10.5.
    EXPECT_LE(ripple->layersMade(), 2u) << "5 s lives, one every 3.5 s: two layers at most, reused";
    EXPECT_TRUE(ripple->isWorking());
    ripple->stop();
    clock->advance(10);
    EXPECT_EQ(launches->times.size(), 4u) << "stopped: no more ripples";
}

TEST_F(RippleTest, BurstsKeepTheirCountWhileWorking)
{
    ripple->setGroupCount(3);
    ripple->setBirthRate(0.5);
    ripple->setGroupDuration(3);
    ripple->start();
    ripple->setGroupCount(5);
    EXPECT_EQ(ripple->groupCount(), 3) << "ignored while working";
    clock->advance(4.1);
    // Three ripples 0.5 s apart make one burst, at 0, 0.5 and 1. The next burst begins 3 s after
    // the first began, not 3 s after its last ripple.
    EXPECT_EQ(relative(), (std::vector<double> { 0, 0.5, 1, 3, 3.5, 4 }));
    ripple->stop();
    ripple->setGroupCount(0);
    EXPECT_EQ(ripple->groupCount(), 0);
    launches->times.clear();
    // The mark moves with the cleared list, otherwise the restart would be measured from the first
    // run.
    start = Clock::current().monotonicNow();
    ripple->start();
    EXPECT_EQ(relative(), (std::vector<double> { 0 })) << "a restart emits at once";
    ripple->stop();
}

TEST_F(RippleTest, TheEmitterFollowsItsLocationAndNothingStartsWithoutALayerClass)
{
    auto icon = std::make_shared<UIView>(CGRect::make(0, 0, 20, 20));
    ripple->setEmitterView(icon);
    ripple->setEmitterLocation({ 0.5, 1.0 });
    ripple->layoutIfNeeded();
    // The location is a fraction of the view's size: 0.5 of 200 and 1.0 of 100 give (100, 100).
    EXPECT_EQ(icon->center(), (CGPoint { 100, 100 }));
    ripple->start();
    EXPECT_EQ(launches->positions.back(), (CGPoint { 100, 100 }));
    ripple->stop();

    auto bare = std::make_shared<JVRippleView>(CGRect::make(0, 0, 10, 10));
    bare->start();
    EXPECT_FALSE(bare->isWorking());
}
