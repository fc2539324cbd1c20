// A log row as a timeline cell: its status icon, message colour,
// underline and tap by the run's result, the lines by its place in the
// day, and the day's header.

#include <gtest/gtest.h>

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
