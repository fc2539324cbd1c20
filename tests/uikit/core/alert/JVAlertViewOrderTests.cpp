// Button order and indexes, as tables: what the initialisers list and what
// addAlertAction does afterwards, for alerts and sheets.

#include "tests/uikit/core/alert/AlertFixture.h"

using namespace alert_test;

namespace {

// One row of the initialiser table. An empty `cancel` stands for an alert without a cancel button,
// and `listed` is compared as a whole, so a missing, extra or swapped action fails the row just as
// a wrong index does.
struct OrderCase {
    const char* name;
    JVAlertViewStyle style;
    std::vector<std::string> others;
    std::string cancel;
    // Listed actions, in display order, as "title:index".
    std::vector<std::string> listed;
    // The sheet's separate cancel action, or "".
    std::string apart;
};

// Writes position and index into one value: the place in the vector is the display order, the
// number after the colon is the index a handler receives. { "A:1", "B:2", "Cancel:0" } is thus a
// card that draws Cancel last while it still answers 0.
std::vector<std::string> describe(const JVAlertView& alert)
{
    std::vector<std::string> out;
    for (auto& a : alert.actions())
        out.push_back(a->title() + ":" + std::to_string(a->index()));
    return out;
}

// Gives "" unless the alert is a sheet with a cancel action. An alert's cancel already stands in
// actions(), so the style check keeps it from being reported a second time here.
std::string describeApart(const JVAlertView& alert)
{
    auto c = alert.cancelAction();
    return c && alert.style() == JVAlertViewStyle::ActionSheet ? c->title() + ":" + std::to_string(c->index()) : "";
}

} // namespace

TEST_F(AlertTest, InitialisersOrderButtonsAndNumberThem)
{
    // Two rules meet in these rows. A cancel button takes index 0 and pushes the others to start
    // at 1; without one they start at 0. Its place depends on the count: first of two, last of
    // three, and outside the list on a sheet.
    const OrderCase cases[] = {
        { "cancel and one other: cancel left", JVAlertViewStyle::Alert, { "Save" }, "Cancel", { "Cancel:0", "Save:1" }, "" },
        { "cancel and two others: cancel last", JVAlertViewStyle::Alert, { "A", "B" }, "Cancel", { "A:1", "B:2", "Cancel:0" }, "" },
        { "cancel alone", JVAlertViewStyle::Alert, {}, "OK", { "OK:0" }, "" },
        { "no cancel", JVAlertViewStyle::Alert, { "A", "B", "C" }, "", { "A:0", "B:1", "C:2" }, "" },
        { "sheet: cancel apart", JVAlertViewStyle::ActionSheet, { "Camera", "Album" }, "Cancel",
            { "Camera:1", "Album:2" }, "Cancel:0" },
        { "sheet without cancel", JVAlertViewStyle::ActionSheet, { "One" }, "", { "One:0" }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert is never shown, so the order and the indexes have to be settled by the
        // initialiser itself, not by the layout.
        auto alert = JVAlertView::initWithTitle("T", "", c.style, c.others, c.cancel, nullptr);
        EXPECT_EQ(describe(*alert), c.listed);
        EXPECT_EQ(describeApart(*alert), c.apart);
    }
}

TEST_F(AlertTest, AddedActionsKeepTheOrderRules)
{
    // Sets the cancel flag before handing the action out, so addAlertAction already sees it when
    // it picks the place and the index.
    auto action = [](std::string title, bool cancel = false) {
        auto a = JVAlertAction::actionWithTitle_alertAciton(std::move(title), nullptr);
        a->setIsCancel(cancel);
        return a;
    };
    struct AddCase {
        const char* name;
        JVAlertViewStyle style;
        std::vector<std::pair<std::string, bool>> adds;
        std::vector<std::string> listed;
        std::string apart;
    };
    // Unlike the initialisers, these rows hand over one action at a time, so earlier ones may have
    // to move or be renumbered. With Cancel, A, B the cancel would lead after A but must end up
    // last after B; with Save then Cancel, Save ends at 1 because the late cancel takes 0.
    const AddCase cases[] = {
        { "cancel then one", JVAlertViewStyle::Alert, { { "Cancel", true }, { "Save", false } }, { "Cancel:0", "Save:1" }, "" },
        { "cancel then two: cancel moves last", JVAlertViewStyle::Alert,
            { { "Cancel", true }, { "A", false }, { "B", false } }, { "A:1", "B:2", "Cancel:0" }, "" },
        { "cancel then three", JVAlertViewStyle::Alert,
            { { "Cancel", true }, { "A", false }, { "B", false }, { "C", false } }, { "A:1", "B:2", "C:3", "Cancel:0" }, "" },
        { "one then cancel: cancel first", JVAlertViewStyle::Alert, { { "Save", false }, { "Cancel", true } },
            { "Cancel:0", "Save:1" }, "" },
        { "two then cancel: cancel last", JVAlertViewStyle::Alert,
            { { "A", false }, { "B", false }, { "Cancel", true } }, { "A:1", "B:2", "Cancel:0" }, "" },
        { "no cancel", JVAlertViewStyle::Alert, { { "A", false }, { "B", false } }, { "A:0", "B:1" }, "" },
        { "sheet: cancel apart, others from 1", JVAlertViewStyle::ActionSheet,
            { { "Cancel", true }, { "A", false }, { "B", false } }, { "A:1", "B:2" }, "Cancel:0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = JVAlertView::initSimpleAlertWithTitle("T", "", c.style);
        // The list is read only after the last add, so a row states the final order and says
        // nothing about the steps between.
        for (auto& [title, cancel] : c.adds)
            alert->addAlertAction(action(title, cancel));
        EXPECT_EQ(describe(*alert), c.listed);
        EXPECT_EQ(describeApart(*alert), c.apart);
    }
}

TEST_F(AlertTest, ActionFactoriesKeepFontsAndColours)
{
    // No font is given here, which noneFont() remembers; that is what lets setIsCancel replace the
    // title font later.
    auto plain = JVAlertAction::actionWithTitle_alertAciton("A", nullptr);
    EXPECT_FALSE(plain->isCancel());
    EXPECT_TRUE(plain->noneFont());
    plain->setIsCancel(true);
    EXPECT_TRUE(plain->titleFont()->isBold()) << "a default font turns semibold for cancel";

    auto custom = JVAlertAction::actionWithTitle_color_font_alertAciton("B", UIColor::redColor(), UIFont::systemFontOfSize(20), nullptr);
    custom->setIsCancel(true);
    EXPECT_EQ(custom->titleFont()->pointSize(), 20) << "a given font stays";
    EXPECT_EQ(custom->titleColor(), UIColor::redColor());

    // The same fallback through the long factory: cancel comes in as an argument instead of
    // through setIsCancel, and the null font still ends up bold. Null colours are accepted as
    // well.
    auto full = JVAlertAction::actionWithTitle_titleColor_titleColorHighlighted_backgroundColor_backgroundColorHighlighted_font_alertAciton_textAligment_isCancel(
        "C", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, NSTextAlignment::Left, true);
    EXPECT_TRUE(full->titleFont()->isBold());
    EXPECT_EQ(full->textAligment(), NSTextAlignment::Left);
    EXPECT_NE(full->backgroundColorHighlighted(), nullptr) << "the default highlight stays";
}
