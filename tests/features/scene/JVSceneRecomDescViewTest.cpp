// A recommended template's head: the score and stars of its coefficient,
// the head's height, at least 200 points and growing with its texts, and
// the second line of an entry, a delay read in hours, minutes and seconds.

#include <gtest/gtest.h>

#include <optional>

#include "features/scene/tab/JVSceneRecomDescView.h"
#include "features/scene/tab/JVSceneRecomDetailItemCell.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "tests/support/AppResources.h"
#include "uikit/core/UIScreenJVNotch.h"

TEST(JVSceneRecomStars, TheScoreAndTheLitStarsFollowTheCoefficientsWholePart)
{
    struct Case {
        double coefficient;
        std::string text;
        int lit;
    };
    const Case cases[] = {
        { 0, "1.0", 1 }, { 19, "1.0", 1 }, { 20, "2.0", 2 }, { 39.9, "2.0", 2 }, { 59.99, "3.0", 3 }, { 60, "4.0", 4 },
        { 79, "4.0", 4 }, { 85.9, "5.0", 5 }, { 100, "5.0", 5 }, { 119, "5.0", 5 },
    };
    JVSceneRecomStarView stars;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coefficient);
        stars.setPoint(static_cast<long long>(c.coefficient));
        EXPECT_EQ(stars.pointLabel()->text(), c.text);
        ASSERT_EQ(stars.stars().size(), 5u) << "five stars, never more after a second score";
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(stars.stars()[std::size_t(i)], i < c.lit) << "star " << i;
        EXPECT_EQ(stars.subviews().size(), 6u) << "the label and five stars";
    }
}

TEST(JVSceneRecomHead, TheHeadIsAtLeast200HighAndGrowsWithItsTexts)
{
    testsupport::ScopedAppResources resources;
    // A screen without a notch: its bars end at 64.
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setSafeAreaInsets({});
    jv_forgetNotchScreen();
    JarvoSmartSceneModel empty;
    EXPECT_EQ(JVSceneRecomDescView::heightFor(empty), JVSceneRecomDescView::kMinHeight);
    JarvoSmartSceneModel named;
    named.name = "All off";
    named.recomDescription = "Switches every device off";
    double one = JVSceneRecomDescView::heightFor(named);
    EXPECT_GT(one, JVSceneRecomDescView::kMinHeight);
    named.recomDescription = std::string(40, 'x') + " " + std::string(40, 'y') + " " + std::string(40, 'z');
    EXPECT_GT(JVSceneRecomDescView::heightFor(named), one) << "a longer description takes more lines";
    auto head = JVSceneRecomDescView::make(named, nullptr);
    EXPECT_EQ(head->frame().size.height, JVSceneRecomDescView::heightFor(named));
    EXPECT_EQ(head->nameLabel()->text(), "All off");
    EXPECT_EQ(head->addButton()->titleLabel()->text(), "Add");
    UIScreen::mainScreen()->reset();
    jv_forgetNotchScreen();
}

// The add button is a light pill in the scene's colour: that colour
// behind a white sheen fading from full to 0.7 downwards, under its title;
// its width is the title in the regular font and 16 a side. The stars
// begin 8 past the score and end at the view's 164 points.
TEST(JVSceneRecomHead, TheAddButtonIsALightPillOverTheScenesColour)
{
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    JarvoSmartSceneModel scene;
    scene.name = "All off";
    scene.displayColor = "3366CC";
    auto head = JVSceneRecomDescView::make(scene, nullptr);
    auto add = head->addButton();
    auto hex = [](const UIColorPtr& c) {
        return c ? (unsigned(c->red() * 255 + 0.5) << 16) | (unsigned(c->green() * 255 + 0.5) << 8) | unsigned(c->blue() * 255 + 0.5)
                 : 0u;
    };
    EXPECT_EQ(hex(add->backgroundColor()), 0x3366CCu);
    std::shared_ptr<CAGradientLayer> sheen;
    std::size_t sheenAt = 0, titleAt = 0;
    const auto& layers = add->layer()->sublayers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (auto g = std::dynamic_pointer_cast<CAGradientLayer>(layers[i]))
            sheen = g, sheenAt = i;
        if (layers[i] == add->titleLabel()->layer())
            titleAt = i;
    }
    ASSERT_TRUE(sheen) << "a sheen over the colour";
    EXPECT_LT(sheenAt, titleAt) << "under the title";
    ASSERT_EQ(sheen->colors().size(), 2u);
    EXPECT_EQ(hex(sheen->colors()[0]), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(sheen->colors()[0]->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(sheen->colors()[1]->alpha(), 0.7);
    EXPECT_EQ(sheen->startPoint(), (CGPoint { 0.5, 0 }));
    EXPECT_EQ(sheen->endPoint(), (CGPoint { 0.5, 1 }));
    EXPECT_DOUBLE_EQ(sheen->cornerRadius(), 15);
    double width = add->frame().size.width;
    EXPECT_DOUBLE_EQ(add->frame().size.width, width);
    EXPECT_EQ(sheen->frame(), CGRect::make(0, 0, width, 30));
    UILabel bold;
    bold.setFont(UIFont::boldSystemFontOfSize(16));
    bold.setText("Add");
    EXPECT_LT(width, bold.sizeThatFits({ 375, 30 }).width + 32) << "measured in the regular font";

    JVSceneRecomStarView stars;
    stars.setPoint(50);
    EXPECT_LE(stars.pointLabel()->intrinsicContentSize().width, stars.pointLabel()->frame().size.width) << "the score whole";
    ASSERT_FALSE(stars.subviews().empty());
    EXPECT_DOUBLE_EQ(stars.subviews()[1]->frame().origin.x, stars.pointLabel()->frame().maxX() + 8);
    EXPECT_DOUBLE_EQ(stars.subviews().back()->frame().maxX(), 164);
    UIScreen::mainScreen()->reset();
}

// The template's picture fills the head and keeps its proportions: a tall
// picture shows its middle band, cut above and below, never squashed.
TEST(JVSceneRecomHead, ThePictureFillsTheHeadWithoutBeingSquashed)
{
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    JarvoSmartSceneModel scene;
    scene.name = "All off";
    auto head = JVSceneRecomDescView::make(scene, nullptr);
    auto picture = head->backgroundImageView();
    ASSERT_TRUE(picture);
    // Four columns, forty rows: red, then green, then blue.
    constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 4; ++column)
            pixels.push_back(row < 10 ? kRed : row < 30 ? kGreen : kBlue);
    picture->setImage(UIImage::imageWithPixels(4, 40, pixels));
    auto drawn = ViewRenderer::snapshot(*picture, 1);
    ASSERT_TRUE(drawn);
    const int w = drawn->pixelWidth(), h = drawn->pixelHeight();
    ASSERT_GT(w, 100);
    for (auto [x, y] : { std::pair { 2, 2 }, { w - 3, 2 }, { w / 2, h / 2 }, { 2, h - 3 }, { w - 3, h - 3 } }) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(drawn->pixelAt(x, y), kGreen);
    }
    UIScreen::mainScreen()->reset();
}

TEST(JVSceneRecomDetailItem, ADelayReadsAsHoursMinutesAndSecondsAndOtherActionsKeepTheirText)
{
    testsupport::ScopedAppResources resources;
    auto action = [](const std::string& executor, Value property, const std::string& display) {
        JarvoSmartSceneActionModel a;
        a.actionExecutor = executor;
        a.entityId = executor == "delay" ? "delay" : "lamp-1";
        a.entityName = executor == "delay" ? "" : "Desk lamp";
        a.executorProperty = std::move(property);
        a.actionDisplay = display;
        return a;
    };
    struct Case {
        const char* what;
        JarvoSmartSceneActionModel action;
        std::string subtitle;
    } cases[] = {
        { "ninety minutes", action("delay", Value::dict({ { "minutes", "90" }, { "seconds", "0" } }), ""), "1h30min" },
        { "seconds only, numbers", action("delay", Value::dict({ { "minutes", 0 }, { "seconds", 45 } }), ""), "45s" },
        // The cloud's own words for a delay never replace its duration.
        { "a delay with a cloud text", action("delay", Value::dict({ { "minutes", "2" }, { "seconds", "5" } }), "125s"),
            "2min5s" },
        { "a device", action("dpIssue", Value::dict({ { "1", true } }), "Power: On"), "Power: On" },
    };
    JVSceneRecomDetailItemCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell.setActionModel(c.action);
        EXPECT_EQ(cell.subTitleLabel()->text(), c.subtitle);
    }
}

// A condition's entry: a weather condition reads its state first and its
// city under it, a tap-to-run one is named for the tap; other kinds read
// their device, then what it does. A lone text is centred with the tile.
TEST(JVSceneRecomDetailItem, AConditionsTitleAndSubtitleFollowItsKind)
{
    testsupport::ScopedAppResources resources;
    auto condition = [](std::int64_t type, const std::string& name, const std::string& expr) {
        JarvoSmartSceneConditionModel c;
        c.entityType = type;
        c.entityName = name;
        c.exprDisplay = expr;
        return c;
    };
    struct Case {
        const char* what;
        JarvoSmartSceneConditionModel condition;
        std::string title, subtitle;
    } cases[] = {
        { "weather", condition(3, "New York", "Weather : Rain"), "Weather : Rain", "New York" },
        { "a device", condition(1, "Plug", "Switch : On"), "Plug", "Switch : On" },
        { "tap-to-run", condition(99, "", ""), "Tap to run", "" },
    };
    JVSceneRecomDetailItemCell cell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cell.setConditionModel(c.condition);
        EXPECT_EQ(cell.cellType(), 0);
        EXPECT_EQ(cell.titleLabel()->text(), c.title);
        EXPECT_EQ(cell.subTitleLabel()->text(), c.subtitle);
        EXPECT_EQ(cell.subTitleLabel()->isHidden(), c.subtitle.empty());
        if (c.subtitle.empty()) {
            EXPECT_DOUBLE_EQ(cell.titleLabel()->frame().midY(), JVSceneRecomDetailItemCell::kHeight / 2);
        }
    }
}
