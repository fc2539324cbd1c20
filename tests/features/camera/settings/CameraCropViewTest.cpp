// The crop view as a user handles it and as its owner sets it up: the
// corner, bar and border drawings of the handle views and the area's hit
// test; the picture fitted with its padding; the bars that exist only
// while the shape is free; the settings that clamp; and the area moved,
// its top bar dragged and the area pinched by real touches in a window.

#include <gtest/gtest.h>

#include "features/camera/settings/crop/TKCropHandleViews.h"
#include "features/camera/settings/crop/TKImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ClockWaits.h"

namespace {

// The points a path passes through, as "(x,y)" joined by spaces.
std::string pointsOf(const std::shared_ptr<UIBezierPath>& path)
{
    std::string out;
    if (!path)
        return out;
    auto number = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    for (const auto& e : path->elements()) {
        if (e.kind != UIBezierPath::Element::Kind::Move && e.kind != UIBezierPath::Element::Kind::Line)
            continue;
        out += (out.empty() ? "" : " ") + std::string("(") + number(e.p1.x) + "," + number(e.p1.y) + ")";
    }
    return out;
}

} // namespace

TEST(CropHandleViews, CornersAndBarsDrawInsideTheirViewsAndTakeNewLooks)
{
    struct Case {
        int position;
        const char* points;
    };
    for (const auto& c : std::vector<Case> { { 0, "(20,2) (2,2) (2,20)" }, { 1, "(0,2) (18,2) (18,20)" },
             { 2, "(2,0) (2,18) (20,18)" }, { 3, "(18,0) (18,18) (0,18)" }, { 7, "" } }) {
        auto corner = CornerView::initWithFrame_lineColor_lineWidth(CGRect::make(0, 0, 20, 20), UIColor::redColor(), 4);
        corner->setCornerPosition(c.position);
        EXPECT_EQ(pointsOf(corner->cornerShapeLayer()->path()), c.points) << "position " << c.position;
        EXPECT_EQ(corner->cornerShapeLayer()->lineWidth(), 4);
        EXPECT_EQ(corner->cornerShapeLayer()->superlayer(), corner->layer().get());
    }
    auto corner = CornerView::initWithFrame_lineColor_lineWidth(CGRect::make(0, 0, 20, 20), UIColor::redColor(), 4);
    auto first = corner->cornerShapeLayer();
    corner->setLineColor(UIColor::blueColor());
    EXPECT_EQ(corner->cornerShapeLayer(), first) << "a colour is painted on the layer there is";
    EXPECT_EQ(first->strokeColor()->argb(), UIColor::blueColor()->argb());
    corner->setLineWidth(6);
    EXPECT_NE(corner->cornerShapeLayer(), first) << "a width draws a new layer";
    EXPECT_FALSE(first->superlayer()) << "and takes the old one off";
    EXPECT_EQ(corner->layer()->sublayers().size(), 1u);
    EXPECT_EQ(pointsOf(corner->cornerShapeLayer()->path()), "(20,3) (3,3) (3,20)");

    auto bar = MidLineView::initWithLineWidth_lineHeight_lineColor(20, 4, UIColor::whiteColor());
    EXPECT_EQ(bar->frame(), CGRect::make(0, 0, 44, 44));
    EXPECT_EQ(pointsOf(bar->lineLayer()->path()), "(12,22) (32,22)") << "a top bar is level";
    bar->setType(2);
    EXPECT_EQ(pointsOf(bar->lineLayer()->path()), "(22,12) (22,32)") << "a left bar stands";
    auto drawn = bar->lineLayer();
    bar->setLineHeight(6);
    EXPECT_EQ(bar->lineLayer(), drawn) << "the thickness is the stroke of the layer there is";
    EXPECT_EQ(drawn->lineWidth(), 6);
    bar->setLineWidth(30);
    EXPECT_EQ(pointsOf(bar->lineLayer()->path()), "(22,7) (22,37)");
    EXPECT_EQ(bar->lineLayer()->lineWidth(), 6);
}

TEST(CropHandleViews, ACornerGrowsAboutItsOuterPoint)
{
    struct Case {
        int position;
        CGRect after;
    };
    for (const auto& c : std::vector<Case> { { 0, CGRect::make(100, 100, 44, 44) }, { 1, CGRect::make(76, 100, 44, 44) },
             { 2, CGRect::make(100, 76, 44, 44) }, { 3, CGRect::make(76, 76, 44, 44) },
             { 9, CGRect::make(100, 100, 20, 20) } }) {
        auto corner = CornerView::initWithFrame_lineColor_lineWidth(CGRect::make(100, 100, 20, 20), UIColor::redColor(), 4);
        corner->setCornerPosition(c.position);
        corner->updateSizeWithWidth_height(44, 44);
        EXPECT_EQ(corner->frame(), c.after) << "position " << c.position;
    }
}

TEST(CropHandleViews, TheAreasBorderLiesOnItsEdgesAndItsBarsCatchTouchesOutsideIt)
{
    auto area = CropAreaView::make();
    area->setFrame(CGRect::make(0, 0, 100, 60));
    area->layoutSubviews();
    EXPECT_EQ(area->borderRect(), CGRect::make(1, 1, 98, 58));
    EXPECT_EQ(pointsOf(area->borderLayer()->path()), "(1,1) (99,1) (99,59) (1,59)");
    area->setBorderColor(UIColor::greenColor());
    EXPECT_EQ(area->borderLayer()->strokeColor()->argb(), UIColor::greenColor()->argb());
    area->setBorderWidth(4);
    EXPECT_EQ(area->borderRect(), CGRect::make(2, 2, 96, 56));
    EXPECT_EQ(area->borderLayer()->lineWidth(), 4);

    CGPoint above { 50, -10 };
    EXPECT_FALSE(area->hitTest(above, nullptr)) << "nothing outside the area without a bar there";
    EXPECT_EQ(area->hitTest(CGPoint { 50, 30 }, nullptr).get(), static_cast<UIView*>(area.get()));
    auto bar = MidLineView::initWithLineWidth_lineHeight_lineColor(20, 4, UIColor::whiteColor());
    bar->setFrame(CGRect::make(28, -22, 44, 44));
    area->addSubview(bar);
    EXPECT_EQ(area->hitTest(above, nullptr).get(), static_cast<UIView*>(bar.get())) << "the top bar sticks out";
    EXPECT_EQ(area->hitTest(CGPoint { 50, 10 }, nullptr).get(), static_cast<UIView*>(bar.get()));
}

TEST(CropView, ThePictureFitsWithItsPaddingAndTheSettingsClamp)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    struct Case {
        CGSize picture;
        CGRect frame;
        double padLeftRight, padTopBottom;
    };
    for (const auto& c : std::vector<Case> { { { 400, 300 }, CGRect::make(0, 37, 300, 225), 0, 37 },
             { { 300, 400 }, CGRect::make(37, 0, 225, 300), 37, 0 } }) {
        auto crop = TKImageView::make();
        crop->setFrame(CGRect::make(0, 0, 300, 300));
        crop->setToCropImage(UIImage::imageWithColor(UIColor::redColor(), c.picture));
        EXPECT_EQ(crop->imageView()->frame(), c.frame);
        EXPECT_EQ(crop->paddingLeftRight(), c.padLeftRight);
        EXPECT_EQ(crop->paddingTopBottom(), c.padTopBottom);
        EXPECT_DOUBLE_EQ(crop->imageAspectRatio(), c.picture.width / c.picture.height);
    }
    auto crop = TKImageView::make();
    crop->setFrame(CGRect::make(0, 0, 300, 225));
    EXPECT_EQ(crop->imageAspectRatio(), 0);
    crop->setToCropImage(UIImage::imageWithColor(UIColor::redColor(), { 400, 300 }));
    EXPECT_EQ(crop->cropAreaView()->frame(), CGRect::make(75, 56.25, 150, 112.5));
    EXPECT_EQ(crop->cornerMargin(), 2);
    crop->setCropAspectRatio(-2);
    EXPECT_EQ(crop->cropAspectRatio(), 0) << "a negative shape is free";
    crop->setInitialScaleFactor(1.5);
    EXPECT_EQ(crop->initialScaleFactor(), 1);
    EXPECT_EQ(crop->cropAreaView()->frame(), CGRect::make(0, 0, 300, 225)) << "the whole picture, less nothing";
    crop->setCornerBorderInImage(true);
    EXPECT_EQ(crop->cropAreaView()->frame(), CGRect::make(2, 2, 296, 221)) << "the handles kept inside";

    // The corners point at their neighbours in the same column and row.
    struct Link {
        std::shared_ptr<CornerView> corner, column, row;
    };
    for (const auto& l : std::vector<Link> { { crop->topLeftCorner(), crop->bottomLeftCorner(), crop->topRightCorner() },
             { crop->topRightCorner(), crop->bottomRightCorner(), crop->topLeftCorner() },
             { crop->bottomLeftCorner(), crop->topLeftCorner(), crop->bottomRightCorner() },
             { crop->bottomRightCorner(), crop->topRightCorner(), crop->bottomLeftCorner() } }) {
        EXPECT_EQ(l.corner->relativeViewX(), l.column) << l.corner->cornerPosition();
        EXPECT_EQ(l.corner->relativeViewY(), l.row) << l.corner->cornerPosition();
    }

    // A thinner border moves the area out to the same corner handles.
    CGRect before = crop->topLeftCorner()->frame();
    crop->setCropAreaBorderLineWidth(1);
    EXPECT_EQ(crop->cornerMargin(), 3);
    EXPECT_EQ(crop->topLeftCorner()->frame(), before);
    EXPECT_EQ(crop->cropAreaView()->frame().origin.x, before.origin.x + 3);
    EXPECT_EQ(crop->cropAreaView()->borderRect(), CGRect::make(0.5, 0.5, crop->cropAreaView()->frame().size.width - 1,
                                                      crop->cropAreaView()->frame().size.height - 1));
}

TEST(CropView, TheBarsExistOnlyWhileTheShapeIsFreeAndShownAndFollowTheirLooks)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto crop = TKImageView::make();
    crop->setFrame(CGRect::make(0, 0, 300, 225));
    crop->setToCropImage(UIImage::imageWithColor(UIColor::redColor(), { 400, 300 }));
    auto bars = [&] {
        int n = 0;
        for (int t = 0; t < 4; ++t)
            if (crop->midLine(t) && crop->midLine(t)->superview().get() == static_cast<UIView*>(crop->cropAreaView().get()))
                ++n;
        return n;
    };
    EXPECT_EQ(bars(), 4);
    // The top bar straddles the top edge: (A − 44) / 2 across, −22 − (4/2 − 2) up.
    EXPECT_EQ(crop->topMidLine()->frame(), CGRect::make(53, -22, 44, 44));
    EXPECT_EQ(crop->rightMidLine()->frame(), CGRect::make(128, 34.25, 44, 44));

    crop->setCropAspectRatio(1);
    EXPECT_EQ(bars(), 0) << "a fixed shape has no bars";
    EXPECT_EQ(crop->cropAreaView()->frame(), CGRect::make(93.75, 56.25, 112.5, 112.5));
    crop->setShowMidLines(true);
    EXPECT_EQ(bars(), 0) << "not while the shape is fixed";
    crop->setCropAspectRatio(0);
    EXPECT_EQ(bars(), 4) << "free again";
    crop->setShowMidLines(false);
    EXPECT_EQ(bars(), 0);
    crop->setCropAspectRatio(0);
    EXPECT_EQ(bars(), 0) << "switched off stays off";
    crop->setShowMidLines(true);
    EXPECT_EQ(bars(), 4);

    crop->setCropAreaMidLineWidth(30);
    crop->setCropAreaMidLineHeight(6);
    crop->setCropAreaMidLineColor(UIColor::greenColor());
    EXPECT_EQ(pointsOf(crop->topMidLine()->lineLayer()->path()), "(7,22) (37,22)");
    EXPECT_EQ(crop->topMidLine()->lineLayer()->lineWidth(), 6);
    EXPECT_EQ(crop->topMidLine()->lineLayer()->strokeColor()->argb(), UIColor::greenColor()->argb());
    EXPECT_EQ(crop->topMidLine()->frame().origin.y, -23) << "a thicker bar sits a point further out";
    crop->setMaskAlpha(0.3);
    EXPECT_EQ(crop->maskAlpha(), 0.3);
}

namespace {

// The crop view in a key window, at its origin, for touches.
struct CropWindow : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TKImageView> crop = TKImageView::make();

    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setFrame({ 0, 0, 300, 225 });
        window->makeKeyAndVisible();
        crop->setFrame(CGRect::make(0, 0, 300, 225));
        window->addSubview(crop);
        crop->setToCropImage(UIImage::imageWithColor(UIColor::redColor(), { 400, 300 }));
        crop->setNeedScaleCrop(true);
    }
    void TearDown() override
    {
        crop->removeFromSuperview();
        window.reset();
        UIScreen::mainScreen()->reset();
    }
    CGRect area() const { return crop->cropAreaView()->frame(); }
    static CGPoint centreOf(const CGRect& r) { return { r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2 }; }
};

} // namespace

TEST_F(CropWindow, DraggingTheAreaStopsAtThePicturesEdge)
{
    CGRect before = area();
    CGPoint from = centreOf(before);
    ASSERT_TRUE(UITestDriver::drag(from, { from.x - 400, from.y }, 10, 0.2));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(area().origin.x, 0) << "the left edge on the picture's";
    EXPECT_EQ(area().origin.y, before.origin.y);
    EXPECT_EQ(area().size, before.size);
    EXPECT_EQ(crop->topLeftCorner()->frame().origin.x, -2) << "the handle overhangs by the margin";
}

TEST_F(CropWindow, TheTopBarDraggedPastTheBottomLeavesTheLeastHeight)
{
    CGRect before = area();
    CGPoint bar = crop->topMidLine()->convertPoint_toView(CGPoint { 22, 22 }, nullptr);
    ASSERT_TRUE(UITestDriver::drag(bar, { bar.x, bar.y + 200 }, 10, 0.2));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(area().size.height, 46) << "10 + 2 × 20 − 2 × 2";
    EXPECT_EQ(area().origin.y + area().size.height, before.origin.y + before.size.height) << "the bottom stays";
    EXPECT_EQ(area().size.width, before.size.width);
    EXPECT_EQ(crop->bottomLeftCorner()->frame().origin.y + 20 - 2, before.origin.y + before.size.height);
}

TEST_F(CropWindow, PinchingInMakesASquareOfTheLeastSideAtTheSameCentre)
{
    CGPoint centre = centreOf(area());
    ASSERT_TRUE(UITestDriver::pinch(centre, 100, 5, 10, 0.3));
    NSRunLoop::runUntilIdle();
    // The least side: 10 + 2 × 20 − 0.
    EXPECT_EQ(area().size, (CGSize { 50, 50 }));
    EXPECT_EQ(centreOf(area()), centre);
    EXPECT_EQ(crop->currentCropFrame(), CGRect::make(42, 39, 17, 22));
}
