// A recommended template's head: the score and stars of its coefficient,
// the head's height, at least 200 points and growing with its texts, and
// the second line of an entry, a delay read in hours, minutes and seconds.

#include <gtest/gtest.h>

#include <optional>

#include "features/scene/tab/JVSceneRecomDescView.h"
#include "features/scene/tab/JVSceneRecomDetailItemCell.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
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
