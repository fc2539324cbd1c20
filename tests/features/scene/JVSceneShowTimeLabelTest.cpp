// The caption bubble: where its triangle sits, when it hides, how wide one
// line of its text is, and what a new colour repaints.

#include <gtest/gtest.h>

#include "features/scene/tab/JVSceneShowTimeLabel.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"

namespace {

// The label is laid out before it is returned, so the tests can read its frames straight away. A
// null colour leaves the bubble on its default, black at 60 percent.
std::shared_ptr<JVSceneShowTimeLabel> bubble(UIColorPtr color = nullptr)
{
    auto label = std::make_shared<JVSceneShowTimeLabel>(std::move(color));
    label->setFrame(CGRect::make(0, 0, 160, 46));
    label->layoutIfNeeded();
    return label;
}

// A missing colour equals nothing, not even another missing one, so a check cannot pass because
// both sides are null. The components are compared exactly.
bool sameColour(const UIColorPtr& a, const UIColorPtr& b)
{
    return a && b && a->red() == b->red() && a->green() == b->green() && a->blue() == b->blue() && a->alpha() == b->alpha();
}

} // namespace

TEST(JVSceneShowTimeLabel, TheTriangleHangsUnderTheCaptionAndFollowsItsOffset)
{
    auto label = bubble();
    label->setText("07:30");
    EXPECT_EQ(label->contentLabel()->frame(), CGRect::make(0, 0, 160, 38)) << "8 points left for the triangle";
    struct Case {
        double offset;
        double triangleX;
    };
    // The 12-point triangle is centred and then moved: (160 - 12) / 2 = 74, so 30 gives 104 and
    // -50 gives 24. No layout call follows the setter, which must move the triangle itself.
    for (const Case& c : { Case { 0, 74 }, Case { 30, 104 }, Case { -50, 24 } }) {
        SCOPED_TRACE(c.offset);
        label->setTriangleOffset(c.offset);
        EXPECT_EQ(label->triangleView()->frame(), CGRect::make(c.triangleX, 38, 12, 8));
    }
    // A new size lays it out again, the offset kept.
    label->setTriangleOffset(10);
    label->setFrame(CGRect::make(0, 0, 100, 30));
    label->layoutIfNeeded();
    // The new size gives (100 - 12) / 2 + 10 = 54 across and 30 - 8 = 22 down.
    EXPECT_EQ(label->triangleView()->frame(), CGRect::make(54, 22, 12, 8));
}

TEST(JVSceneShowTimeLabel, AnEmptyCaptionHidesItsTriangleAndIsNoWidth)
{
    auto label = bubble();
    EXPECT_TRUE(label->triangleView()->isHidden()) << "a new bubble has no text";
    EXPECT_EQ(label->minContentWidthInOneLine(), 0);
    label->setText("Runs at 07:30");
    EXPECT_FALSE(label->triangleView()->isHidden());
    // Clearing the text must undo what setting it did, for both the triangle and the width.
    label->setText("");
    EXPECT_TRUE(label->triangleView()->isHidden());
    EXPECT_EQ(label->minContentWidthInOneLine(), 0);
}

TEST(JVSceneShowTimeLabel, OneLineIsAsWideAsItsTextInTheCaptionsFont)
{
    testsupport::ScopedAppResources resources;
    auto label = bubble();
    label->setText("Runs at 07:30 every day");
    double wide = label->minContentWidthInOneLine();
    auto probe = std::make_shared<UILabel>();
    probe->setFont(UIFont::systemFontOfSize(14));
    probe->setText("Runs at 07:30 every day");
    // The probe is given far more width than the text needs, so it cannot wrap, and 38 is the
    // caption's height in the bubble. An equal result shows that the default font is the system
    // font at 14 points.
    EXPECT_DOUBLE_EQ(wide, probe->sizeThatFits({ 10000, 38 }).width);
    EXPECT_GT(wide, 160) << "wider than the bubble: one line, never wrapped";
    label->setFont(UIFont::systemFontOfSize(20));
    EXPECT_GT(label->minContentWidthInOneLine(), wide) << "measured in the font it shows";
}

TEST(JVSceneShowTimeLabel, ANewColourRepaintsTheCaptionAndMakesANewTriangle)
{
    auto plain = bubble();
    auto black60 = UIColor::blackColor()->colorWithAlphaComponent(0.6);
    EXPECT_TRUE(sameColour(plain->initialBackgroundColor(), black60));
    EXPECT_TRUE(sameColour(plain->triangleView()->initialBackgroundColor(), black60));
    EXPECT_TRUE(sameColour(plain->contentLabel()->backgroundColor(), black60));

    plain->setText("07:30");
    // The triangle is fetched before the colour changes because it is replaced, not repainted. The
    // new one must therefore take over the parent, the visibility and the frame of the old, which
    // the checks below go through.
    auto old = plain->triangleView();
    auto blue = UIColor::colorWithRed(0, 0.4, 1, 1);
    plain->setBackgroundColor(blue);
    EXPECT_NE(plain->triangleView(), old);
    EXPECT_EQ(old->superviewPointer(), nullptr) << "the old triangle leaves";
    EXPECT_EQ(plain->triangleView()->superviewPointer(), plain.get());
    EXPECT_TRUE(sameColour(plain->triangleView()->initialBackgroundColor(), blue));
    EXPECT_TRUE(sameColour(plain->contentLabel()->backgroundColor(), blue));
    EXPECT_FALSE(plain->triangleView()->isHidden()) << "the caption still has text";
    EXPECT_EQ(plain->triangleView()->frame(), CGRect::make(74, 38, 12, 8));

    plain->setTextColor(UIColor::redColor());
    EXPECT_TRUE(sameColour(plain->textColor(), UIColor::redColor()));
}

TEST(JVSceneShowTimeLabel, TheBubbleAsDrawn)
{
    testsupport::ScopedAppResources resources;
    auto host = std::make_shared<UIView>();
    host->setFrame(CGRect::make(0, 0, 200, 70));
    host->setBackgroundColor(UIColor::whiteColor());
    auto label = bubble();
    label->setFrame(CGRect::make(20, 12, 160, 46));
    label->setText("Runs at 07:30");
    label->setTriangleOffset(40);
    host->addSubview(label);
    host->layoutIfNeeded();
    // At scale 1 a point is a pixel, so the frame values can be used directly as pixel positions.
    auto image = ViewRenderer::snapshot(*host, 1);
    ASSERT_TRUE(image);
    // The triangle's middle column just under the caption is painted; beside
    // it the host's white shows.
    EXPECT_NE(image->pixelAt(20 + 80 + 40, 12 + 38 + 2), image->pixelAt(2, 2));
    // The triangle covers x from 20 + 74 + 40 = 134 to 146. The painted sample at 140 is its
    // middle, and 150 lies just outside it; pixel (2, 2) is outside the whole label and gives the
    // host's white to compare with.
    EXPECT_EQ(image->pixelAt(20 + 80 + 40 + 10, 12 + 38 + 2), image->pixelAt(2, 2));
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/scene/reference", "show_time_label"));
}
