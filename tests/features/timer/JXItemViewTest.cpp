// The general row view of the timer module: a right text that fits sits
// beside the left one in a 44-point row, a long one wraps below it and
// the row grows; taps on a part fall back to the row's operation when the
// delegate does not take them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/timer/views/JXItemView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"

namespace {

// Stands in for the row's delegate and logs each call, so a test can check both what the row
// reported and in what order. The row tap is logged as "row" whether it was direct or a fallback.
struct Recorder : JXItemViewDelegate {
    // False makes the left-label handler refuse the tap, which sends the row to its fallback.
    bool takesLeft { false };
    std::vector<std::string> heard;
    std::vector<std::pair<bool, CGSize>> breaks;
    bool itemViewTap(JXItemView&) override
    {
        heard.push_back("row");
        return true;
    }
    bool itemViewLeftLabelTap(JXItemView&) override
    {
        // A refused tap returns before it is logged, so the only trace it can leave in heard is
        // the "row" entry of the fallback.
        if (!takesLeft)
            return false;
        heard.push_back("left");
        return true;
    }
    void itemViewRightLabelWithLineBreak(bool wrapped, CGSize size) override { breaks.emplace_back(wrapped, size); }
};

class ItemViewTest : public ::testing::Test {
protected:
    // The main screen is shared by the whole process, so its state is reset before each test
    // measures frames against it.
    void SetUp() override { UIScreen::mainScreen()->reset(); }
    testsupport::ScopedAppResources resources;
};

TEST_F(ItemViewTest, ShortRightTextsStayBesideLongOnesWrapBelow)
{
    // One unbroken run of 400 characters cannot fit beside the left text at a row width of 375
    // points.
    const std::string longText(400, 'x');
    struct Case {
        const char* what;
        std::string left, right;
        bool wraps;
    };
    const Case cases[] = {
        { "both short", "Note", "Wake up", false },
        { "nothing on the right", "Note", "", false },
        { "a long note", "Note", "word " + longText, true },
        { "a long left text leaves no room", std::string(60, 'n'), "Wake up early today", true },
    };
    for (const auto& c : cases) {
        // Each case needs a new row and a new recorder: measuring changes the right label's
        // settings, and the count of reports below starts from zero.
        auto row = JXItemView::itemViewWithFrame(CGRect::make(0, 0, 375, 44));
        auto recorder = std::make_shared<Recorder>();
        row->setDelegate(recorder);
        // Returns the height the row needs for this pair of texts: exactly 44 when they share a
        // line, more than 54 when the right one wraps, since 54 points come on top of the wrapped
        // text's own height.
        double height = row->heihtWithLeftText(c.left, c.right);
        if (c.wraps)
            EXPECT_GT(height, 54) << c.what;
        else
            EXPECT_EQ(height, 44) << c.what;
        row->setRightTextWithLineBreak(c.right);
        // One report is expected from the measuring and the layout together, so a second one would
        // fail here. ASSERT also protects the breaks[0] reads that follow.
        ASSERT_EQ(recorder->breaks.size(), 1u) << c.what;
        EXPECT_EQ(recorder->breaks[0].first, c.wraps) << c.what;
        EXPECT_EQ(row->rightLabel()->text(), c.right) << c.what;
        if (c.wraps) {
            // The line under the row moves down with the text: a wrapped text 40 points high would
            // put it at 40 + 54 = 94.
            EXPECT_EQ(row->bottomLine()->frame().origin.y, recorder->breaks[0].second.height + 54) << c.what;
            // Zero is UILabel's value for no limit on lines, which the wrapped text needs to be
            // shown whole.
            EXPECT_EQ(row->rightLabel()->numberOfLines(), 0) << c.what;
        } else {
            // Half a point above the lower edge of the 44-point row.
            EXPECT_EQ(row->bottomLine()->frame().origin.y, 43.5) << c.what;
            EXPECT_TRUE(row->rightArrow()) << c.what << ": the one-line text leaves room for the arrow";
        }
    }
}

// The centre and right texts shrink into their one line until the right
// one is laid out to wrap, which measures it at its own size.
TEST_F(ItemViewTest, CentreAndRightTextsShrinkUntilTheRightOneIsMeasured)
{
    auto row = JXItemView::itemViewWithFrame(CGRect::make(0, 0, 375, 44));
    EXPECT_TRUE(row->centerLabel()->adjustsFontSizeToFitWidth());
    EXPECT_TRUE(row->rightLabel()->adjustsFontSizeToFitWidth());
    EXPECT_FALSE(row->leftLabel()->adjustsFontSizeToFitWidth()) << "the left text never shrinks";
    // Only the side effect matters here: measuring alone already turns shrinking off for the right
    // label.
    row->heihtWithLeftText("Note", "Wake up");
    EXPECT_FALSE(row->rightLabel()->adjustsFontSizeToFitWidth());
    // A second row is needed because the first one has already been changed by measuring; this one
    // shows that the layout call does the same by itself.
    auto other = JXItemView::itemViewWithFrame(CGRect::make(0, 0, 375, 44));
    other->setRightTextWithLineBreak("Wake up");
    EXPECT_FALSE(other->rightLabel()->adjustsFontSizeToFitWidth());
    EXPECT_TRUE(other->centerLabel()->adjustsFontSizeToFitWidth());
}

TEST_F(ItemViewTest, PartsFallBackToTheRowsTap)
{
    auto row = JXItemView::itemViewWithFrame(CGRect::make(0, 0, 375, 44));
    auto recorder = std::make_shared<Recorder>();
    row->setDelegate(recorder);
    // The four taps give the four entries checked below: a refused left tap becomes "row", an
    // accepted one "left", the right image, for which the recorder has no handler, "row", and the
    // row itself "row".
    row->tapped(JXItemView::Part::LeftLabel);
    recorder->takesLeft = true;
    row->tapped(JXItemView::Part::LeftLabel);
    row->tapped(JXItemView::Part::RightImage);
    row->tapped(JXItemView::Part::Row);
    EXPECT_EQ(recorder->heard, (std::vector<std::string> { "row", "left", "row", "row" }));

    row->setRightImage(nullptr);
    auto first = row->rightImageView();
    row->setRightImage(nullptr);
    EXPECT_EQ(row->rightImageView(), first) << "the right image is placed once";
    row->setLeftImage(nullptr);
    auto left = row->leftImageView();
    row->setLeftImage(nullptr);
    EXPECT_NE(row->leftImageView(), left) << "a left image is added each time, the newest kept";

    auto sw = row->showSwitchBtn();
    // The switch ends 15 points short of the row's right edge, at 360, and asking again returns
    // the same switch.
    EXPECT_EQ(sw->frame().maxX(), 375 - 15);
    EXPECT_EQ(row->showSwitchBtn(), sw);
    row->setRightLabelWidth(200);
    // The width applies to the label's container, which stays against the right edge: 375 - 200 =
    // 175. The label inside gets 200 - 35 = 165.
    EXPECT_EQ(row->rightLabel()->superview()->frame().origin.x, 175);
    EXPECT_EQ(row->rightLabel()->frame().size.width, 165);
}

} // namespace
