// What an opaque background hides is not painted: a change on a card
// repaints the card's own fill and what lies on it, not the screen, the
// list and the shadow under it; and the picture is the one painting
// everything would give.

#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/TintedDot.h"
#include "tests/platform/uikit/PixelDifferences.h"

namespace {

// A screen, a list on it, a card with a shadow on the list, and a dot on
// the card whose colour changes.
struct Card {
    std::shared_ptr<UIView> screen = std::make_shared<UIView>(CGRectMake(0, 0, 200, 160));
    std::shared_ptr<UIView> list = std::make_shared<UIView>(CGRectMake(0, 20, 200, 140));
    std::shared_ptr<UIView> card = std::make_shared<UIView>(CGRectMake(16, 10, 168, 100));
    std::shared_ptr<TintedDot> dot = std::make_shared<TintedDot>(CGRectMake(120, 30, 30, 30));

    Card()
    {
        screen->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
        list->setBackgroundColor(UIColor::colorWithHex(0xE8EEF2));
        card->setBackgroundColor(UIColor::whiteColor());
        card->layer()->setCornerRadius(6);
        card->layer()->setShadowColor(UIColor::blackColor());
        card->layer()->setShadowOpacity(0.2);
        card->layer()->setShadowRadius(15);
        card->layer()->setShadowOffset(CGSize { 0, 0 });
        dot->setTintColor(UIColor::redColor());
        screen->addSubview(list);
        list->addSubview(card);
        card->addSubview(dot);
    }
};

// The same tree drawn straight onto a fresh bitmap, every layer whole.
UIImagePtr drawnWhole(UIView& root)
{
    auto ctx = CGContext::bitmap(root.bounds().size, 2);
    root.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

using uikit_test::worstDifference;

} // namespace

TEST(OpaqueCover, WhatAnOpaqueCardHidesIsNotPaintedAndThePictureIsTheSame)
{
    struct Case {
        const char* name;
        std::function<void(Card&)> arrange;
        // Layers in the damage that painted nothing of their own.
        std::size_t covered;
    } cases[] = {
        { "an opaque card hides the screen and the list", [](Card&) {}, 2 },
        { "a faded card hides nothing, the list still hides the screen", [](Card& c) { c.card->setAlpha(0.8); }, 1 },
        { "a faded list lets nothing cover inside it", [](Card& c) { c.list->setAlpha(0.9); }, 0 },
        { "a see-through card hides nothing", [](Card& c) { c.card->setBackgroundColor(UIColor::colorWithHex(0xFFFFFF, 0.6)); }, 1 },
        { "a turned card hides nothing", [](Card& c) { c.card->setTransform(CGAffineTransform::makeRotation(0.1)); }, 1 },
        { "a dot in the card's round corner", [](Card& c) {
             c.card->layer()->setCornerRadius(30);
             c.dot->setFrame(CGRectMake(140, 2, 24, 24));
         }, 1 },
        { "a dot the list's round clip cuts", [](Card& c) {
             c.list->setClipsToBounds(true);
             c.list->layer()->setCornerRadius(40);
             c.dot->setFrame(CGRectMake(150, 0, 18, 18));
         }, 0 },
        { "a list with a border keeps painting it over the card", [](Card& c) {
             c.list->layer()->setBorderWidth(3);
             c.list->layer()->setBorderColor(UIColor::blueColor());
             c.card->setFrame(CGRectMake(0, 0, 200, 140));
             c.card->layer()->setCornerRadius(0);
             c.dot->setFrame(CGRectMake(180, 4, 20, 20));
         }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Card card;
        c.arrange(card);
        LayerCompositor compositor;
        const CGSize size = card.screen->bounds().size;
        ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*card.screen) }, size, 2));
        card.dot->setTintColor(UIColor::colorWithHex(0x00AA55));
        auto frame = compositor.compose({ rootAtScaleTwo(*card.screen) }, size, 2);
        ASSERT_TRUE(frame);
        EXPECT_GT(compositor.lastDamagedArea(), 0);
        EXPECT_LT(compositor.lastDamagedArea(), 0.2 * 400 * 320) << "only the dot's box";
        EXPECT_EQ(compositor.lastCoveredLayers(), c.covered);
        EXPECT_EQ(worstDifference(*frame, *drawnWhole(*card.screen)), 0);
    }
}

TEST(OpaqueCover, AShadowUnderItsOwnCardIsNotPaintedWhereTheCardFillsTheDamage)
{
    Card card;
    const CGSize size = card.screen->bounds().size;
    LayerCompositor compositor;
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*card.screen) }, size, 2));
    // The card's shadow, drawn without the card: what it adds shows at the
    // card's edge, and a change there must still paint it.
    card.dot->setFrame(CGRectMake(150, 60, 30, 30));
    card.dot->setTintColor(UIColor::blueColor());
    auto atTheEdge = compositor.compose({ rootAtScaleTwo(*card.screen) }, size, 2);
    ASSERT_TRUE(atTheEdge);
    EXPECT_EQ(worstDifference(*atTheEdge, *drawnWhole(*card.screen)), 0);
    card.dot->setFrame(CGRectMake(60, 30, 30, 30));
    auto inside = compositor.compose({ rootAtScaleTwo(*card.screen) }, size, 2);
    ASSERT_TRUE(inside);
    EXPECT_EQ(worstDifference(*inside, *drawnWhole(*card.screen)), 0);
}
