// A view added again under the tint it drew with keeps its drawing (a
// cell out of the reuse pool); under another tint it draws again.

#include <gtest/gtest.h>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/TintedDot.h"

// One compositor serves the whole test, because what it keeps between frames is what is being
// checked. The dot moves from parent to parent: its counter tells whether drawRect ran again, and
// the sampled pixel tells whether the picture shown has the right colour. The draws in the table
// are running totals, so the order of the rows matters.
TEST(TintRedraw, AViewBackUnderTheTintItDrewWithKeepsItsDrawing)
{
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 200, 160));
    auto dot = std::make_shared<TintedDot>(CGRectMake(20, 20, 30, 30));
    auto red = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    auto alsoRed = std::make_shared<UIView>(CGRectMake(100, 0, 100, 100));
    auto blue = std::make_shared<UIView>(CGRectMake(0, 60, 100, 100));
    red->setTintColor(UIColor::redColor());
    // The same red from another factory, so this parent's row passes when tints match by colour.
    alsoRed->setTintColor(UIColor::colorWithHex(0xFF0000));
    blue->setTintColor(UIColor::blueColor());
    for (const auto& v : { red, alsoRed, blue })
        screen->addSubview(v);
    const CGSize size = screen->bounds().size;
    LayerCompositor compositor;
    red->addSubview(dot);
    auto first = compositor.compose({ rootAtScaleTwo(*screen) }, size, 2);
    ASSERT_TRUE(first);
    ASSERT_EQ(dot->draws, 1);

    struct Move {
        const char* to;
        std::shared_ptr<UIView> parent;
        int draws;
        std::uint32_t pixel;
    } moves[] = {
        { "out of its pool, back where it was", red, 1, 0xFFFF0000u },
        { "under another view of the same tint", alsoRed, 1, 0xFFFF0000u },
        { "under another tint", blue, 2, 0xFF0000FFu },
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.to);
        dot->removeFromSuperview();
        // A frame without the dot, so it has left the picture before it comes back.
        compositor.compose({ rootAtScaleTwo(*screen) }, size, 2);
        m.parent->addSubview(dot);
        auto image = compositor.compose({ rootAtScaleTwo(*screen) }, size, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(dot->draws, m.draws);
        CGRect at = dot->convertRect_toView(dot->bounds(), screen.get());
        // Points are doubled for the scale: under the blue parent the dot's centre is (35, 95),
        // read at pixel (70, 190).
        EXPECT_EQ(image->pixelAt(int(2 * at.midX()), int(2 * at.midY())), m.pixel);
    }
}
