// The notice purchase card on its own: its measures on a tall and a short
// window, the way's title and picture, and its fade in and out.

#include <gtest/gtest.h>

#include "features/scene/action/JVNoticePurchaseCard.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/AppResources.h"

TEST(NoticePurchaseCard, SitsCentredWithItsCloseButtonBelowAndNeverOffTheFoot)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    struct Case {
        double hostHeight;
        double closeTop;
    };
    // 667: 58 below the card; 480: held 20 above the foot.
    for (Case c : { Case { 667, (667 - 363) / 2.0 + 363 + 58 }, Case { 480, 480 - 20 - 48 } }) {
        SCOPED_TRACE(c.hostHeight);
        auto host = std::make_shared<UIView>(CGRect { 0, 0, 375, c.hostHeight });
        auto card = std::make_shared<JVNoticePurchaseCard>();
        card->showInView(host, 1);
        // Frames are read straight after this, so layout is forced here instead of waiting for a
        // later pass.
        card->layoutIfNeeded();
        EXPECT_EQ(card->frame(), host->bounds()) << "the dim covers the window";
        CGRect box = card->card()->frame();
        EXPECT_EQ(box, (CGRect { (375 - 276) / 2.0, (c.hostHeight - 363) / 2, 276, 363 }));
        EXPECT_EQ(card->pictureView()->frame(), (CGRect { 0, 52, 276, 153 }));
        EXPECT_EQ(card->buyButton()->frame().maxY(), 363 - 28);
        EXPECT_EQ(card->buyButton()->frame().size, (CGSize { 186, 46 }));
        EXPECT_EQ(card->closeButton()->frame(), (CGRect { (375 - 48) / 2.0, c.closeTop, 48, 48 }));
        EXPECT_TRUE(card->closeButton()->imageForState(UIControlStateNormal)) << "the close picture is drawn";
        EXPECT_EQ(card->closeButton()->accessibilityLabel(), "Close");
    }
}

TEST(NoticePurchaseCard, ShowsTheWaysTitleAndPictureAndFadesInAndOut)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    // The fades run on this clock, so they move only when the test advances it and the checks in
    // between see a fade still under way.
    auto clock = ManualClock::install();
    auto host = std::make_shared<UIView>(CGRect { 0, 0, 375, 667 });
    auto card = std::make_shared<JVNoticePurchaseCard>();
    int bought = 0, closed = 0;
    card->setBuyAction([&] { ++bought; });
    card->setCloseAction([&] { ++closed; });
    struct Way {
        unsigned way;
        const char* title;
    };
    // One card serves both passes, so the second also proves that a dismissed card can be shown
    // again with another way's title and picture.
    for (Way w : { Way { 1, "Phone call notices" }, Way { 2, "SMS notices" } }) {
        SCOPED_TRACE(w.way);
        card->showInView(host, w.way);
        EXPECT_EQ(card->superview().get(), host.get());
        EXPECT_EQ(card->titleLabel()->text(), w.title);
        // Measured against a width of 10000 the title stays on one line, so this is its full width
        // and a title that would be cut short fails.
        EXPECT_LE(card->titleLabel()->sizeThatFits(CGSize { 10000, 100 }).width, card->titleLabel()->frame().size.width)
            << "the title fits its width";
        ASSERT_TRUE(card->pictureView()->image());
        // The view's own alpha is already final while the fade lives on the layer, so the
        // animation keys are what show it running.
        EXPECT_EQ(card->alpha(), 1) << "fading in";
        EXPECT_FALSE(card->layer()->animationKeys().empty());
        card->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_TRUE(card->superview()) << "still fading out";
        clock->advance(0.5);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(card->superview()) << "gone when the fade ends";
    }
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(bought, 0);
    // Still the picture of way 2, left from the last pass.
    auto sms = card->pictureView()->image();
    card->showInView(host, 1);
    EXPECT_NE(card->pictureView()->image(), sms) << "each way its own picture";
    card->buyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(bought, 1);
    card->dismiss();
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
}
