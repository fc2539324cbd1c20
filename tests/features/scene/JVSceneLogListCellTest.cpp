// A log row as a timeline cell: its status icon, message colour,
// underline and tap by the run's result, the lines by its place in the
// day, and the day's header.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "features/scene/log/JVSceneLogListCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/support/AppResources.h"

TEST(JVSceneLogListCell, TheIconMessageAndLinesFollowTheRunsResultAndPlace)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        std::int64_t result;
        const char* message;
        std::int64_t place;
        const char* icon;
        bool tappable, underlined, upLine, downLine;
    } cases[] = {
        { 1, "done", -1, JVSceneLogListCell::kSuccessIcon, false, false, false, false },
        { 3, "done", 0, JVSceneLogListCell::kSuccessIcon, false, false, false, true },
        { 2, "The lamp did not answer", 1, JVSceneLogListCell::kFailureIcon, true, true, true, true },
        { 2, "", 2, JVSceneLogListCell::kFailureIcon, false, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + " at " + std::to_string(c.place));
        auto made = std::make_shared<JVSceneLogListCell>(375);
        auto& cell = *made;
        std::string tapped;
        cell.setOnTapDetail([&](const std::string& id) { tapped = id; });
        JarvoSmartSceneLogData run;
        run.eventId = "ev-1";
        run.ruleName = "Evening";
        run.detailTime = "PM 10:14";
        run.execResult = c.result;
        run.execResultMsg = c.message;
        run.indexType = c.place;
        cell.render(run);
        EXPECT_EQ(cell.resultTitleLabel()->text(), "Evening");
        EXPECT_EQ(cell.execTimeLabel()->text(), "PM 10:14");
        EXPECT_EQ(cell.statusIconName(), c.icon);
        EXPECT_TRUE(cell.statusIcon()->image()) << "the bundle holds the icon";
        EXPECT_EQ(cell.execStatusLabel()->isUserInteractionEnabled(), c.tappable);
        auto underline = cell.execStatusLabel()->titleLabel()->attributedText().attributesAtIndex(0).underlineStyle;
        EXPECT_EQ(underline.value_or(0) != 0, c.underlined);
        EXPECT_EQ(!cell.upLine()->isHidden(), c.upLine);
        EXPECT_EQ(!cell.downLine()->isHidden(), c.downLine);
        cell.detailAction();
        EXPECT_EQ(tapped, "ev-1");
    }
}

// What a row shows fits in it: a long rule name wraps under itself, a long
// message wraps beside the time, and the row grows to hold them inside its
// card; a row of one line each keeps the usual 80 points. Rows once kept
// 80 points whatever they held, and cut the rest.
TEST(JVSceneLogListCell, ALongNameOrMessageWrapsAndTheRowGrowsToHoldIt)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* name;
        const char* rule;
        std::int64_t result;
        const char* message;
        bool taller;
    } cases[] = {
        { "short", "Evening", 2, "some actions failed", false },
        { "a long rule name", "Turn every light in the garden and the hall off when the last one leaves", 3, "done", true },
        { "a long message", "Evening", 2, "The living room lamp and the kitchen plug did not answer in time", true },
        { "a long success message", "Evening", 1, "All five actions were carried out on the devices of the home", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<JVSceneLogListCell>(375);
        JarvoSmartSceneLogData run;
        run.eventId = "ev-1";
        run.ruleName = c.rule;
        run.detailTime = "PM 10:14";
        run.execResult = c.result;
        run.execResultMsg = c.message;
        run.indexType = 1;
        cell->render(run);
        cell->layoutIfNeeded();
        double height = cell->fittedHeight();
        EXPECT_EQ(height > JVSceneLogListCell::kHeight, c.taller) << height;
        EXPECT_EQ(cell->frame().size.height, height);
        auto title = cell->resultTitleLabel();
        auto status = cell->execStatusLabel()->titleLabel();
        auto time = cell->execTimeLabel();
        for (const auto& label : { title, status, time }) {
            CGRect frame = label->frame();
            double needed = std::ceil(label->sizeThatFits({ frame.size.width, 1e6 }).height);
            EXPECT_LE(needed, std::ceil(frame.size.height)) << label->text() << " is cut";
            CGRect inCell = label->superview()->convertRect_toView(frame, cell.get());
            EXPECT_LE(inCell.maxY(), height - 5) << "inside the card";
            EXPECT_LE(inCell.maxX(), 375 - 15) << "inside the card";
        }
        EXPECT_GE(time->frame().minY(), title->frame().maxY()) << "the time sits under the name";
        // In the card: the name 15 below its top, the time 4 under the name,
        // the card's end 15 under the time (or a longer message beside it).
        EXPECT_DOUBLE_EQ(title->frame().minY(), 15);
        EXPECT_DOUBLE_EQ(time->frame().minY(), title->frame().maxY() + 4);
        const double lastLine = std::max(time->frame().maxY(), cell->execStatusLabel()->frame().maxY());
        EXPECT_DOUBLE_EQ(title->superview()->frame().size.height, lastLine + 15);
        EXPECT_DOUBLE_EQ(title->superview()->frame().minY(), 5);
        EXPECT_DOUBLE_EQ(height, title->superview()->frame().maxY() + 5);
        // The message starts 5 past the time's text, at the left of its column.
        EXPECT_LE(time->frame().size.width, std::ceil(time->sizeThatFits({ 1e6, 1e6 }).width));
        EXPECT_DOUBLE_EQ(cell->execStatusLabel()->frame().minX(), time->frame().maxX() + 5);
        EXPECT_NEAR(status->frame().minX(), 0, 0.5) << "left in its column";
        EXPECT_LE(cell->downLine()->frame().maxY(), height);
        EXPECT_GE(cell->downLine()->frame().maxY(), height - 1) << "the line reaches the next run";
    }
}
