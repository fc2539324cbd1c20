// Siblings draw by zPosition, ties in subview order, in a fresh drawing and
// frame by frame in the compositor, which paints a change of zPosition
// again; touches keep subview order.

#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"

namespace {

// Draws two overlapping squares while their zPosition changes, and compares a fresh drawing with a
// compositor kept from step to step. This helper does the fresh drawing: it renders the whole tree
// into a new bitmap at scale 1, so a point's coordinates are also its pixel's. The same colour is
// expected from both paths after each change, while the hit test must give the same view
// throughout.
std::uint32_t drawnWholeAt(UIView& root, CGPoint p)
{
    auto ctx = CGContext::bitmap(root.bounds().size, 1);
    root.layer()->renderInContext(*ctx);
    return ctx->makeImage()->pixelAt(int(p.x), int(p.y));
}

} // namespace

TEST(ZPosition, SiblingsDrawByZPositionAndTouchesKeepSubviewOrder)
{
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    root->setBackgroundColor(UIColor::whiteColor());
    auto first = std::make_shared<UIView>(CGRectMake(0, 0, 60, 60));
    first->setBackgroundColor(UIColor::redColor());
    // Shifted by 20 points, it shares the area from 20 to 60 on both axes with the first square,
    // and (40, 40) is the middle of that area.
    auto second = std::make_shared<UIView>(CGRectMake(20, 20, 60, 60));
    second->setBackgroundColor(UIColor::blueColor());
    root->addSubview(first);
    root->addSubview(second);
    const CGPoint overlap { 40, 40 };
    constexpr std::uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::uint32_t atOverlap;
    };
    // The steps build on each other and must keep this order. The pair (first, second) goes
    // through (0, 0), (1, 0), (1, 2), (2, 2) and (2, -1).
    const Step steps[] = {
        { "both at 0: subview order", [] {}, kBlue },
        { "the first raised", [&] { first->layer()->setZPosition(1); }, kRed },
        { "the second raised higher", [&] { second->layer()->setZPosition(2); }, kBlue },
        { "tied again, above 0", [&] { first->layer()->setZPosition(2); }, kBlue },
        { "the second lowered below 0", [&] { second->layer()->setZPosition(-1); }, kRed },
    };
    // Lives across all steps, so a frame left over from the previous step would show the wrong
    // colour at the overlap.
    LayerCompositor compositor;
    auto frame = [&] {
        return compositor.compose({ { root->layer().get(), CGAffineTransform { 1, 0, 0, 1, 0, 0 } } }, root->bounds().size, 1);
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Nothing but zPosition changes and no redraw is asked for, so the setter alone has to
        // bring the new order into the next frame.
        step.change();
        EXPECT_EQ(drawnWholeAt(*root, overlap), step.atOverlap);
        auto picture = frame();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelAt(int(overlap.x), int(overlap.y)), step.atOverlap) << "painted again in its frame";
        EXPECT_EQ(picture->pixelAt(10, 10), kRed);
        // Here only the second square lies over the root. Even at -1 it stays visible, since
        // zPosition orders siblings and does not push a view behind its parent's background.
        EXPECT_EQ(picture->pixelAt(70, 70), kBlue);
        EXPECT_EQ(root->hitTest(overlap, nullptr), second) << "the later subview takes the touch";
    }
}
