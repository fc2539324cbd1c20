#include <gtest/gtest.h>

#include "platform/uikit/layer/CAShapeLayer.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVLoadingAnimationView.h"

using namespace uikit_core_test;

TEST(JVLabelTests, InsetsGrowTheSizeAroundTheText)
{
    auto plain = std::make_shared<UILabel>();
    auto label = std::make_shared<JVLabel>();
    for (auto* l : { static_cast<UILabel*>(plain.get()), static_cast<UILabel*>(label.get()) }) {
        l->setFont(UIFont::systemFontOfSize(14));
        l->setText("Offline");
    }
    label->setJv_edgeInsets({ 5, 10, 5, 10 });
    CGSize base = plain->intrinsicContentSize(), inset = label->intrinsicContentSize();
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

    label->setJv_lineSpace(10);
    EXPECT_EQ(label->attributedText().attributesAtIndex(0).paragraphStyle->lineSpacing(), 10);

    auto bare = std::make_shared<JVLabel>();
    bare->setText("plain");
    EXPECT_FALSE(bare->attributedText().attributesAtIndex(0).kern.has_value()) << "no attribute to apply";
}

struct SpinnerTest : UIKitCoreTest {};

TEST_F(SpinnerTest, TheSpinnerMeasuresByItsRadiusAndTurnsOnTheClock)
{
    auto builder = std::make_shared<JVLoadingAnimationViewBuilder>();
    builder->setRadius(20);
    auto spinner = std::make_shared<JVLoadingAnimationView>(builder);
    EXPECT_EQ(spinner->frame().size, (CGSize { 42, 42 }));
    EXPECT_EQ(spinner->width(), 40);
    EXPECT_EQ(spinner->height(), 40);
    EXPECT_TRUE(UIColorEqual(spinner->shapeLayer()->strokeColor(), UIColor::grayColor())) << "grey without a colour";
    EXPECT_EQ(JVLoadingAnimationView().width(), 0) << "no builder";

    EXPECT_FALSE(spinner->isAnimating());
    spinner->beginAnimation();
    EXPECT_TRUE(spinner->isAnimating());
    clock->advance(JVLoadingAnimationView::kPeriod / 4);
    double quarter = spinner->shapeLayer()->modelState().strokeEnd;
    EXPECT_NEAR(quarter, 0.5, 0.05) << "the head runs round in the first half";
    spinner->beginAnimation(); // a second call changes nothing
    clock->advance(JVLoadingAnimationView::kPeriod / 2);
    EXPECT_NEAR(spinner->shapeLayer()->modelState().strokeStart, 0.5, 0.05) << "the tail follows in the second";
    EXPECT_NEAR(spinner->shapeLayer()->modelState().strokeEnd, 1, 1e-9);
    clock->advance(JVLoadingAnimationView::kPeriod / 4 + 0.02);
    EXPECT_LT(spinner->shapeLayer()->modelState().strokeEnd, 0.2) << "and it starts over every 1.3 s";

    spinner->stopAnimation();
    double stopped = spinner->shapeLayer()->modelState().strokeEnd;
    clock->advance(0.3);
    EXPECT_EQ(spinner->shapeLayer()->modelState().strokeEnd, stopped);
}
