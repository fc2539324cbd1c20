/*
 * Tests a label that adds insets and text spacing, and a loading spinner that strokes one arc. The
 * label is compared with a plain UILabel, so the results do not depend on font metrics. The
 * spinner tests set the progress directly to check the arc's geometry, and move the test clock to
 * check its timing. Both ways end in the same shape layer, whose path holds a single arc.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVLoadingAnimationView.h"

using namespace uikit_core_test;

TEST(JVLabelTests, InsetsGrowTheSizeAroundTheText)
{
    auto plain = std::make_shared<UILabel>();
    auto label = std::make_shared<JVLabel>();
    // Both labels get the same font and text through their common base, so the insets are the one
    // difference between them.
    for (auto* l : { static_cast<UILabel*>(plain.get()), static_cast<UILabel*>(label.get()) }) {
        l->setFont(UIFont::systemFontOfSize(14));
        l->setText("Offline");
    }
    label->setJv_edgeInsets({ 5, 10, 5, 10 });
    CGSize base = plain->intrinsicContentSize(), inset = label->intrinsicContentSize();
    // The insets run top, left, bottom, right: 10 + 10 is added to the width and 5 + 5 to the
    // height.
    EXPECT_DOUBLE_EQ(inset.width, base.width + 20);
    EXPECT_DOUBLE_EQ(inset.height, base.height + 10);
    CGSize fits = label->sizeThatFits({ 300, 300 });
    EXPECT_DOUBLE_EQ(fits.width, plain->sizeThatFits({ 300, 300 }).width + 20);
}

TEST(JVLabelTests, SpacingSetBeforeTheTextIsAppliedWhenTheTextComes)
{
    auto label = std::make_shared<JVLabel>();
    label->setJv_lineSpace(6);
    label->setJv_wordSpace(1.5);
    EXPECT_EQ(label->jv_paragraphStyle(), nullptr) << "nothing to style yet";
    // An empty string may have no runs, so that is tested first; the attributes at index 0 are
    // read just when there is a run.
    EXPECT_TRUE(label->attributedText().runs().empty() || !label->attributedText().attributesAtIndex(0).kern);

    label->setText("Two\nlines");
    auto attributes = label->attributedText().attributesAtIndex(0);
    ASSERT_TRUE(attributes.kern.has_value());
    EXPECT_EQ(*attributes.kern, 1.5);
    ASSERT_NE(attributes.paragraphStyle, nullptr);
    EXPECT_EQ(attributes.paragraphStyle->lineSpacing(), 6);
    EXPECT_EQ(label->jv_paragraphStyle(), attributes.paragraphStyle) << "made on demand and kept";
    EXPECT_FALSE(label->jv_needRefreshParagraphStyle()) << "restyled at once";
    EXPECT_EQ(label->text(), "Two\nlines");

    // A later change must reach the text already shown, without the text being set again.
    label->setJv_lineSpace(10);
    EXPECT_EQ(label->attributedText().attributesAtIndex(0).paragraphStyle->lineSpacing(), 10);

    auto bare = std::make_shared<JVLabel>();
    bare->setText("plain");
    EXPECT_FALSE(bare->attributedText().attributesAtIndex(0).kern.has_value()) << "no attribute to apply";
}

struct SpinnerTest : UIKitCoreTest {
    static std::shared_ptr<JVLoadingAnimationView> spinnerOfRadius(double radius, UIColorPtr color = nullptr)
    {
        auto builder = std::make_shared<JVLoadingAnimationViewBuilder>();
        builder->setRadius(radius);
        builder->setLineColor(std::move(color));
        return std::make_shared<JVLoadingAnimationView>(builder);
    }

    // The one arc the shape layer strokes.
    static UIBezierPath::Element arcOf(const JVLoadingAnimationView& spinner)
    {
        auto path = spinner.shapeLayer()->path();
        EXPECT_TRUE(path && path->elements().size() == 1);
        return path && !path->elements().empty() ? path->elements().front() : UIBezierPath::Element {};
    }
};

TEST_F(SpinnerTest, TheSpinnerMeasuresByItsRadius)
{
    auto spinner = spinnerOfRadius(10);
    // The frame is the diameter plus the line width, 2 * 10 + 2 = 22, so the stroke fits inside
    // it. The width and height getters give the bare diameter, 20.
    EXPECT_EQ(spinner->frame().size, (CGSize { 22, 22 }));
    EXPECT_EQ(spinner->width(), 20);
    EXPECT_EQ(spinner->height(), 20);
    EXPECT_TRUE(UIColorEqual(spinner->shapeLayer()->strokeColor(), UIColor::grayColor())) << "grey without a colour";
    EXPECT_TRUE(UIColorEqual(spinnerOfRadius(10, UIColor::whiteColor())->shapeLayer()->strokeColor(), UIColor::whiteColor()));
    EXPECT_EQ(spinner->shapeLayer()->lineWidth(), 2);
    EXPECT_EQ(JVLoadingAnimationView().width(), 0) << "no builder";
}

TEST_F(SpinnerTest, TheArcGrowsFromTheTopTravelsRoundAndShrinksBackIntoIt)
{
    constexpr double pi = std::numbers::pi;
    struct Case {
        double progress, head, tail;
        const char* what;
    };
    // Angles grow clockwise from three o'clock, so -pi/2 is the top. The head moves 120 degrees in
    // each of the first three quarters and then waits at the top. The tail does the same one
    // quarter later, so the gap grows to 120 degrees, stays there and closes again. At 0.5 the
    // head has gone 240 degrees to 5pi/6 and the tail 120 degrees to pi/6.
    const Case cases[] = {
        { 0, -pi / 2, -pi / 2, "empty at the top" },
        { 0.125, -pi / 6, -pi / 2, "the head leaves twelve o'clock, the tail stays" },
        { 0.25, pi / 6, -pi / 2, "120 degrees, the tail still at the top" },
        { 0.5, 5 * pi / 6, pi / 6, "120 degrees centred on the bottom" },
        { 0.75, 3 * pi / 2, 5 * pi / 6, "the head back at the top" },
        { 1, 3 * pi / 2, 3 * pi / 2, "empty at the top again" },
    };
    auto spinner = spinnerOfRadius(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spinner->setProgress(c.progress);
        auto arc = arcOf(*spinner);
        EXPECT_NEAR(arc.start, c.head, 1e-9);
        EXPECT_NEAR(arc.end, c.tail, 1e-9);
        EXPECT_LE(arc.start - arc.end, 2 * pi / 3 + 1e-9) << "never more than 120 degrees";
        EXPECT_FALSE(arc.clockwise) << "drawn from head back to tail";
        EXPECT_EQ(arc.radius, 20);
        EXPECT_EQ(arc.p1, (CGPoint { 21, 21 })) << "centred in the frame";
    }
}

TEST_F(SpinnerTest, ItTurnsOnThePlatformClockOncePerCycle)
{
    auto spinner = spinnerOfRadius(20);
    EXPECT_FALSE(spinner->isAnimating());
    spinner->beginAnimation();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->progress(), 0);
    // One cycle takes 1.3 seconds, so 1.95 seconds is one and a half turns and the progress reads
    // 0.5. The tolerance of 0.02 is 26 ms of a cycle, which leaves room for the time between
    // ticks.
    clock->advance(1.950);
    EXPECT_NEAR(spinner->progress(), 0.5, 0.02) << "1950 ms after the first tick: half way round again";
    spinner->beginAnimation(); // a second call keeps the one link and its start
    // A quarter of a cycle more. Had the second call restarted the animation, the progress would
    // be 0.25 here and not 0.75.
    clock->advance(0.325);
    EXPECT_NEAR(spinner->progress(), 0.75, 0.02);
    EXPECT_NEAR(arcOf(*spinner).start, 3 * std::numbers::pi / 2, 0.15);

    spinner->stopAnimation();
    double stopped = spinner->progress();
    clock->advance(0.3);
    EXPECT_EQ(spinner->progress(), stopped);
}

TEST_F(SpinnerTest, Screenshot)
{
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, 48, 48));
    box->setBackgroundColor(UIColor::whiteColor());
    auto spinner = spinnerOfRadius(20, UIColor::colorWithHex(0x1F7BFF));
    spinner->setFrame(CGRectMake(2, 2, 42, 42));
    box->addSubview(spinner);
    // Setting the progress by hand, without starting the animation, gives the same picture on each
    // run.
    spinner->setProgress(0.5);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*box, 2), "tests/uikit/core/reference", "spinner_half_way"));
}
