// The shadow view: one straight shadow per chosen side (where each side's
// layer and path lie, what colour and strength it casts), the corner mask,
// subviews kept in the content view, and drawing only at layout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "features/scene/guide/JVShadowView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"

namespace {

using Points = std::vector<CGPoint>;

// Gathers the end points of the path's move and line elements in path order and passes over other
// kinds, so a shadow outline compares as its bare corners. A null path gives an empty list, so an
// undrawn shadow fails a comparison instead of crashing it.
Points pointsOf(const std::shared_ptr<UIBezierPath>& path)
{
    Points points;
    if (path)
        for (const auto& e : path->elements())
            if (e.kind == UIBezierPath::Element::Kind::Move || e.kind == UIBezierPath::Element::Kind::Line)
                points.push_back(e.p1);
    return points;
}

// Runs configure before the layout pass because the view draws from its settings at layout. The
// pass is called directly, so no parent or window is needed.
std::shared_ptr<JVShadowView> laidOut(CGRect frame, const std::function<void(JVShadowView&)>& configure)
{
    auto view = std::make_shared<JVShadowView>(frame);
    configure(*view);
    view->layoutSubviews();
    return view;
}

// Where a sublayer sits among the view's own layer's sublayers.
long indexOf(const UIView& view, const CALayer* layer)
{
    const auto& subs = view.layer()->sublayers();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i].get() == layer)
            return long(i);
    // Tests read -1 as "this side does not cast". A null layer ends here too, as long as no
    // sublayer is null itself.
    return -1;
}

} // namespace

TEST(JVShadowView, EverySideCastsAlongItsOwnEdgeFromTheMiddle)
{
    // jv_shaodw takes no settings, so the checks below pin its defaults: four sides, radius 5,
    // black at strength 0.3 and no offset.
    auto view = laidOut(CGRect::make(0, 0, 100, 50), [](JVShadowView& v) { v.jv_shaodw(); });
    struct Case {
        const char* side;
        std::shared_ptr<CAPathShadowLayer> layer;
        // The origin is in the view's coordinates, while the path points are relative to the
        // layer. Bottom, for example: origin (0, 25) plus (50, 0), (0, 25) and (100, 25) gives
        // (50, 25), (0, 50) and (100, 50), which are the view's middle and its two bottom corners.
        CGPoint origin;
        Points path;
    };
    const Case cases[] = {
        { "top", view->topShadowLayer(), { 0, 0 }, { { 50, 25 }, { 0, 0 }, { 100, 0 } } },
        { "bottom", view->botShadowLayer(), { 0, 25 }, { { 50, 0 }, { 0, 25 }, { 100, 25 } } },
        { "left", view->leftShadowLayer(), { 0, 0 }, { { 50, 25 }, { 0, 0 }, { 0, 50 } } },
        { "right", view->rightShadowLayer(), { 50, 0 }, { { 0, 25 }, { 50, 0 }, { 50, 50 } } },
    };
    // Sublayers draw in list order, later ones on top, so a shadow behind the content must have a
    // smaller index than this.
    const long content = indexOf(*view, view->backContentView()->layer().get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        ASSERT_TRUE(c.layer);
        const long at = indexOf(*view, c.layer.get());
        // This has to stop the test on failure: the -1 of an absent layer would otherwise pass the
        // "below the content" check.
        ASSERT_GE(at, 0) << "in the view's own layer";
        EXPECT_LT(at, content) << "below the content";
        EXPECT_EQ(c.layer->frame().origin, c.origin);
        EXPECT_EQ(pointsOf(c.layer->shadowPath()), c.path);
        EXPECT_FALSE(c.layer->masksToBounds());
        EXPECT_DOUBLE_EQ(c.layer->shadowRadius(), 5);
        auto colour = c.layer->shadowColor();
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->red() + colour->green() + colour->blue(), 0) << "black";
        EXPECT_EQ(colour->alpha(), 1);
        // An 8-bit channel cannot hold 0.3 exactly: 0.3 * 255 is 76.5, and 76 or 77 reads back as
        // about 0.298 or 0.302. One step of 1/255 allows for either.
        EXPECT_NEAR(c.layer->shadowOpacity(), 0.3, 1.0 / 255);
        EXPECT_EQ(c.layer->shadowOffset(), (CGSize { 0, 0 }));
    }
    EXPECT_EQ(view->layer()->sublayers().size(), 5u) << "four shadows and the content";
    // A second pass moves the same layers, adds none.
    view->layoutSubviews();
    EXPECT_EQ(view->layer()->sublayers().size(), 5u);
}

TEST(JVShadowView, OnlyTheChosenSidesCastAndNoRadiusCastsNothing)
{
    struct Case {
        const char* what;
        double radius;
        // A bit mask of the kSide constants; 0 chooses no side.
        long sides;
        std::vector<const char*> cast;
    };
    // The last two cases choose every side and still expect nothing, so there the radius alone
    // stops the shadow. The expected names follow the order in which the sides are gathered below:
    // top, bottom, left, right.
    const Case cases[] = {
        { "top only", 16, JVShadowView::kSideTop, { "top" } },
        { "vertical", 4, JVShadowView::kSideTop | JVShadowView::kSideBottom, { "top", "bottom" } },
        { "horizontal", 4, JVShadowView::kSideLeft | JVShadowView::kSideRight, { "left", "right" } },
        { "no sides", 4, 0, {} },
        { "radius 0", 0, JVShadowView::kSideAll, {} },
        { "negative radius", -2, JVShadowView::kSideAll, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = laidOut(CGRect::make(0, 0, 80, 40),
            [&](JVShadowView& v) { v.jv_shaodwRadius(c.radius, UIColor::blackColor(), { 0, 0 }, c.sides); });
        std::vector<const char*> cast;
        const std::pair<const char*, std::shared_ptr<CAPathShadowLayer>> sides[] = { { "top", view->topShadowLayer() },
            { "bottom", view->botShadowLayer() }, { "left", view->leftShadowLayer() }, { "right", view->rightShadowLayer() } };
        // Membership in the view's sublayers is what counts as casting, whether an unused side has
        // no layer at all or one that was never added.
        for (const auto& [name, layer] : sides)
            if (indexOf(*view, layer.get()) >= 0)
                cast.push_back(name);
        // Compared as strings because comparing const char* values would compare addresses, not
        // text.
        EXPECT_EQ(std::vector<std::string>(cast.begin(), cast.end()), std::vector<std::string>(c.cast.begin(), c.cast.end()));
    }
    auto vertical = std::make_shared<JVShadowView>(CGRect::make(0, 0, 10, 10));
    vertical->jv_verticalShaodwRadius(3, UIColor::blackColor(), { 0, 0 });
    // The plain numbers pin the mask's values: 3 for top and bottom, 12 for left and right. The
    // second call replaces the first choice; adding to it would give 15.
    EXPECT_EQ(vertical->shadowSide(), 3);
    vertical->jv_horizontalShaodwRadius(3, UIColor::blackColor(), { 0, 0 });
    EXPECT_EQ(vertical->shadowSide(), 12);
}

TEST(JVShadowView, ColoursComeBackAsAnEightBitPixelHoldsThem)
{
    struct Case {
        const char* what;
        UIColorPtr colour;
        double red, green, blue, alpha;
    };
    // Premultiplied storage explains the expected values. Half-transparent red holds red and alpha
    // at the same level, so dividing one by the other gives 1 again. White at alpha 0 is stored as
    // zeros, so its colour is lost and comes back as 0.
    const Case cases[] = {
        { "black at 20 %", UIColor::colorWithWhite(0, 0.2), 0, 0, 0, 0.2 },
        { "half-transparent red", UIColor::colorWithRed(1, 0, 0, 0.5), 1, 0, 0, 0.5 },
        { "opaque grey", UIColor::colorWithWhite(0.5, 1), 0.5, 0.5, 0.5, 1 },
        { "no alpha", UIColor::colorWithRed(1, 1, 1, 0), 0, 0, 0, 0 },
        { "no colour", nullptr, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rgba = JVShadowView::rgbaComponents(c.colour);
        // To 8-bit precision, the premultiplied division counted in.
        const double tolerance = 1.0 / 255 / std::max(c.alpha, 0.01);
        // The allowance grows as alpha shrinks, since the division enlarges the rounding error:
        // 2/255 at alpha 0.5, 5/255 at 0.2. The floor of 0.01 avoids dividing by zero in the two
        // cases without alpha.
        EXPECT_NEAR(rgba[0], c.red, tolerance);
        EXPECT_NEAR(rgba[1], c.green, tolerance);
        EXPECT_NEAR(rgba[2], c.blue, tolerance);
        EXPECT_NEAR(rgba[3], c.alpha, 1.0 / 255);
    }
    // The shadow itself: the colour made opaque, its alpha the strength.
    auto view = laidOut(CGRect::make(0, 0, 40, 40),
        [](JVShadowView& v) { v.jv_shaodwRadius(6, UIColor::colorWithRed(1, 0, 0, 0.5), { 0, 4 }, JVShadowView::kSideTop); });
    auto layer = view->topShadowLayer();
    EXPECT_NEAR(layer->shadowColor()->red(), 1, 1.0 / 255);
    EXPECT_EQ(layer->shadowColor()->alpha(), 1);
    EXPECT_NEAR(layer->shadowOpacity(), 0.5, 1.0 / 255);
    EXPECT_EQ(view->shadowOffset(), (CGSize { 0, 4 })) << "kept";
    EXPECT_EQ(layer->shadowOffset(), (CGSize { 0, 0 })) << "never applied";
}

TEST(JVShadowView, SubviewsAndBackgroundGoToTheContentView)
{
    auto view = std::make_shared<JVShadowView>(CGRect::make(0, 0, 60, 30));
    auto label = std::make_shared<UILabel>(CGRect::make(4, 4, 40, 20));
    view->addSubview(label);
    auto box = std::make_shared<UIView>(CGRect::make(0, 0, 5, 5));
    view->insertSubviewAtIndex(box, 0);
    const auto& content = view->backContentView();
    // Two views were added, one by each route, yet the view has a single direct child: both calls
    // pass the subview on to the content view.
    ASSERT_EQ(view->subviews().size(), 1u);
    EXPECT_EQ(view->subviews()[0], content);
    EXPECT_EQ(label->superview(), content);
    EXPECT_EQ(box->superview(), content);
    EXPECT_EQ(content->subviews().size(), 2u);

    view->setBackgroundColor(UIColor::redColor());
    EXPECT_EQ(content->backgroundColor(), UIColor::redColor());
    EXPECT_FALSE(view->backgroundColor()) << "its own background stays untouched";
    EXPECT_TRUE(content->clipsToBounds());

    view->setFrame(CGRect::make(0, 0, 90, 45));
    view->layoutSubviews();
    EXPECT_EQ(content->frame(), CGRect::make(0, 0, 90, 45)) << "the content fills the view";
}

TEST(JVShadowView, CornersAreMaskedAtLayoutAndKeptWhenTheRadiusGoes)
{
    auto view = std::make_shared<JVShadowView>(CGRect::make(0, 0, 100, 60));
    view->jv_cornerRadius_byRoundingCorners(16, UIRectCornerTopLeft | UIRectCornerTopRight);
    EXPECT_FALSE(view->backContentView()->layer()->mask()) << "nothing before layout";
    view->layoutSubviews();
    auto mask = view->backContentView()->layer()->mask();
    ASSERT_EQ(mask, view->maskLayer());
    EXPECT_EQ(view->maskLayer()->frame(), CGRect::make(0, 0, 100, 60));
    auto path = view->maskLayer()->path();
    ASSERT_TRUE(path);
    // With radius 16 the corner's arc is centred on (16, 16). The point (1, 1) lies about 21.2
    // away from it, so it falls outside the path.
    EXPECT_FALSE(path->containsPoint({ 1, 1 })) << "top left rounded";
    EXPECT_FALSE(path->containsPoint({ 99, 1 })) << "top right rounded";
    EXPECT_TRUE(path->containsPoint({ 1, 59 })) << "bottom left square";
    EXPECT_TRUE(path->containsPoint({ 99, 59 })) << "bottom right square";
    EXPECT_TRUE(path->containsPoint({ 50, 1 }));

    view->jv_cornerRadius(8);
    // The shorter call also resets the corner choice, replacing the two top corners picked
    // earlier.
    EXPECT_EQ(view->rectCorner(), unsigned(UIRectCornerAllCorners));
    view->layoutSubviews();
    EXPECT_FALSE(view->maskLayer()->path()->containsPoint({ 1, 59 })) << "all corners now";

    // Held to compare by identity: a layout with radius 0 must neither take the mask off nor build
    // a new path.
    auto kept = view->maskLayer()->path();
    view->jv_cornerRadius(0);
    view->layoutSubviews();
    EXPECT_EQ(view->backContentView()->layer()->mask(), mask);
    EXPECT_EQ(view->maskLayer()->path(), kept) << "a radius of 0 leaves the mask";

    auto plain = laidOut(CGRect::make(0, 0, 20, 20), [](JVShadowView&) {});
    EXPECT_FALSE(plain->backContentView()->layer()->mask()) << "no radius, no mask";
}

TEST(JVShadowView, ConfiguringDrawsNothingUntilTheNextLayout)
{
    auto view = laidOut(CGRect::make(0, 0, 100, 50), [](JVShadowView& v) { v.jv_shaodw(); });
    view->jv_shaodwRadius(9, UIColor::colorWithWhite(0, 0.6), { 0, 0 }, JVShadowView::kSideTop);
    view->setFrame(CGRect::make(0, 0, 200, 50));
    // Both the new radius and the new width are set by now, but the layer still shows the first
    // layout: radius 5 and a triangle for a width of 100.
    EXPECT_DOUBLE_EQ(view->topShadowLayer()->shadowRadius(), 5);
    EXPECT_EQ(pointsOf(view->topShadowLayer()->shadowPath()), (Points { { 50, 25 }, { 0, 0 }, { 100, 0 } }));
    view->layoutSubviews();
    EXPECT_DOUBLE_EQ(view->topShadowLayer()->shadowRadius(), 9);
    EXPECT_NEAR(view->topShadowLayer()->shadowOpacity(), 0.6, 1.0 / 255);
    // Redrawn for the new width, so the middle moves from (50, 25) to (100, 25) and the far corner
    // to 200.
    EXPECT_EQ(pointsOf(view->topShadowLayer()->shadowPath()), (Points { { 100, 25 }, { 0, 0 }, { 200, 0 } }));
    // A side cleared later keeps its last shadow.
    EXPECT_GE(indexOf(*view, view->botShadowLayer().get()), 0);
    // Still 5 rather than 9: the pass left this side alone instead of redrawing it with the new
    // settings.
    EXPECT_DOUBLE_EQ(view->botShadowLayer()->shadowRadius(), 5);
}

TEST(JVShadowView, DrawsStraightShadowsOutsideRoundedCorners)
{
    // A handle like the guide's sheet and a box with every side shadowed.
    auto root = std::make_shared<UIView>(CGRect::make(0, 0, 240, 150));
    root->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
    auto handle = std::make_shared<JVShadowView>(CGRect::make(20, 30, 200, 40));
    handle->jv_shaodwRadius(16, UIColor::colorWithWhite(0, 0.2), { 0, 0 }, JVShadowView::kSideTop);
    handle->jv_cornerRadius_byRoundingCorners(16, UIRectCornerTopLeft | UIRectCornerTopRight);
    handle->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(CGRect::make(0, 10, 200, 20));
    title->setText("Templates");
    title->setTextAlignment(NSTextAlignment::Center);
    handle->addSubview(title);
    // A stripe across the top corner shows the mask clips what is inside.
    auto stripe = std::make_shared<UIView>(CGRect::make(0, 0, 40, 6));
    stripe->setBackgroundColor(UIColor::colorWithHex(0x2374CC));
    handle->addSubview(stripe);
    root->addSubview(handle);
    auto box = std::make_shared<JVShadowView>(CGRect::make(60, 95, 120, 40));
    box->jv_shaodw();
    box->jv_cornerRadius(8);
    box->setBackgroundColor(UIColor::colorWithHex(0xFFCC00));
    root->addSubview(box);
    // Shadows and corner masks come into being at layout, so this must run before the snapshot.
    root->layoutIfNeeded();
    auto image = ViewRenderer::snapshot(*root, 2);
    ASSERT_TRUE(image);
    // Takes points and reads pixels at the snapshot's scale of 2, so (20.5, 30.5) reads pixel (41,
    // 61). Pixels compare as alpha, red, green, blue from the high byte down; "& 0xFF" keeps blue,
    // which is 0xF5 in the background, so another value there means something darkened it.
    auto at = [&](double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)); };
    EXPECT_NE(at(21, 31), 0xFFFFFFFFu) << "no content outside the rounded corner";
    EXPECT_EQ(at(21, 69), 0xFFFFFFFFu) << "the bottom corners stay square";
    EXPECT_NE(at(120, 25) & 0xFF, 0xF5u) << "a shadow above the handle";
    // The handle's top edge is at y 30. This point is 20 above it, beyond the radius of 16, while
    // the one at y 25 is only 5 above.
    EXPECT_EQ(at(120, 10), 0xFFF2F3F5u) << "but not past its radius";
    EXPECT_EQ(at(10, 60), 0xFFF2F3F5u) << "none beside it";
    EXPECT_EQ(at(120, 20), at(60, 20)) << "straight along the top";
    EXPECT_EQ(at(120, 60), 0xFFFFFFFFu) << "the content's white";
    // In the handle's own coordinates this is (10, 2), about 15.2 from the arc's centre at (16,
    // 16) and so just inside the radius of 16. The point at (0.5, 0.5) checked next lies outside
    // it.
    EXPECT_EQ(at(30, 32), 0xFF2374CCu) << "the stripe inside the content";
    EXPECT_NE(at(20.5, 30.5), 0xFF2374CCu) << "cut at the rounded corner";
    EXPECT_NE(at(120, 138) & 0xFF, 0xF5u) << "the box casts below";
    EXPECT_NE(at(57, 115) & 0xFF, 0xF5u) << "and beside";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/scene/reference", "shadow_view"));
}
