// The ring unit page's views on their own: the volume row reports the
// slider's whole value once, when the finger lifts; the empty view's add
// button tells its delegate; each view shows its pictures and texts.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraRingSettingView.h"
#include "features/camera/classicsettings/JVCameraRingViews.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/AppResources.h"

namespace {

// Counts the calls and keeps the sender's address, so a test can check that one tap gives one call
// and that the view passes itself along. The address is only compared, never followed.
struct PairCounter : JVCameraRingEmptyViewDelegate {
    int taps { 0 };
    JVCameraRingEmptyView* from { nullptr };
    void didClickedPair(JVCameraRingEmptyView& view) override
    {
        ++taps;
        from = &view;
    }
};

// Serves a tune and a volume and writes down what the view tells it.
struct RingPageStandIn : JVCameraRingSettingViewDelegate, JVCameraRingSettingViewDataSource {
    // Text, and counted from one where the table's rows count from zero; empty until a test sets
    // it, which checks no row.
    std::string tune;
    int volume { 40 };
    // One list for all the callbacks, so a comparison also proves the order between different
    // kinds of call and that nothing extra was told.
    std::vector<std::string> told;
    std::string getCameraRingTune(JVCameraRingSettingView&) override { return tune; }
    int getCameraRingVolume(JVCameraRingSettingView&) override { return volume; }
    void didSelectCameraRing(long row) override { told.push_back("tune row " + std::to_string(row)); }
    void didChangeCameraRingVolume(int v) override { told.push_back("volume " + std::to_string(v)); }
    void didSelectCameraUnbind() override { told.push_back("unbind"); }
};

} // namespace

TEST(ClassicRingViews, TheSettingViewChecksTheCamerasTuneAndTellsWhatWasTapped)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto page = std::make_shared<RingPageStandIn>();
    auto view = std::make_shared<JVCameraRingSettingView>(CGRect { 0, 0, 375, 700 });
    view->setDelegate(page);
    view->setDataSource(page);
    auto table = view->tableView();
    auto ip = [](long row, long section) { return NSIndexPath::indexPathForRow_inSection(row, section); };
    // Collects the rows of section 0 whose check picture is visible. The expectation on the cast
    // makes a missing cell fail here instead of passing as an unchecked row.
    auto checkedRows = [&] {
        std::vector<long> rows;
        for (long row = 0; row < 4; ++row) {
            auto cell = std::dynamic_pointer_cast<JVCameraSettingSelectCell>(table->cellForRowAtIndexPath(ip(row, 0)));
            EXPECT_TRUE(cell) << row;
            if (cell && !cell->checkImageView()->isHidden())
                rows.push_back(row);
        }
        return rows;
    };
    struct Case {
        std::string tune;
        std::vector<long> checked;
    };
    // Tune "2" must check row 1 and "4" row 3. The empty tune comes after "2" on purpose: the
    // earlier check has to go away on a reload, not just never appear.
    for (const Case& c : { Case { "2", { 1 } }, Case { "", {} }, Case { "4", { 3 } } }) {
        SCOPED_TRACE(c.tune);
        page->tune = c.tune;
        view->reload();
        // A table brings its cells up to date in its layout pass, so the checks are read only
        // after one has been forced.
        table->layoutIfNeeded();
        EXPECT_EQ(checkedRows(), c.checked);
    }
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    // Three sections but two titles: the last section has none, and its header is 24 points high
    // where a titled one has 42.
    EXPECT_EQ(view->sectionTitles(), (std::vector<std::string> { "Ring tune", "Volume" }));
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 42);
    EXPECT_EQ(table->rectForHeaderInSection(2).size.height, 24);
    auto volume = std::dynamic_pointer_cast<JVCameraRingViewCell>(table->cellForRowAtIndexPath(ip(0, 1)));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->slider()->value(), 40) << "the volume comes from the data source";
    // A value halfway between whole numbers shows that the fraction is dropped: 61.5 is told as
    // 61, where rounding up would tell 62.
    volume->slider()->setValue(61.5f);
    volume->slider()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(std::dynamic_pointer_cast<JVCameraRingUnbindCell>(table->cellForRowAtIndexPath(ip(0, 2))));
    // The selections go straight to the view's own table method, in this order. The slider's
    // report is already in the list by then, which is why "volume 61" leads the expected calls.
    for (auto at : { ip(3, 0), ip(3, 0), ip(0, 1), ip(0, 2) })
        view->tableView_didSelectRowAtIndexPath(*table, at);
    EXPECT_EQ(page->told, (std::vector<std::string> { "volume 61", "tune row 3", "tune row 3", "unbind" }))
        << "the chosen tune again is told again; the volume row's own tap tells nothing";
}

TEST(ClassicRingViews, TheVolumeRowReportsTheWholeValueOnlyWhenTheFingerLifts)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto cell = std::make_shared<JVCameraRingViewCell>();
    std::vector<int> reported;
    // Set before the volume, so that a report made by setVolume would land in the list and fail
    // the check for an empty one below.
    cell->setHandler([&](int volume) { reported.push_back(volume); });
    cell->setVolume(40);
    EXPECT_EQ(cell->slider()->value(), 40);
    EXPECT_TRUE(reported.empty()) << "setting the volume reports nothing";
    // The range starts at 1, so the lowest whole value the row can report from its slider is 1,
    // not 0.
    EXPECT_EQ(cell->slider()->minimumValue(), 1);
    EXPECT_EQ(cell->slider()->maximumValue(), 100);
    ASSERT_TRUE(cell->lowImageView()->image()) << "the quiet end is drawn";
    ASSERT_TRUE(cell->highImageView()->image()) << "the loud end is drawn";
    struct Event {
        unsigned event;
        bool reports;
    };
    // Moving the slider must stay silent, or one drag would report many volumes. A finger can lift
    // on the slider or after sliding off it, and both ends of a drag must report.
    for (Event e : { Event { UIControlEventValueChanged, false }, Event { UIControlEventTouchUpInside, true },
             Event { UIControlEventTouchUpOutside, true } }) {
        SCOPED_TRACE(e.event);
        // Emptied on each pass, so every event is judged by its own reports and not by those of
        // the one before.
        reported.clear();
        // 73.8 must come out as 73: cut off, not rounded to 74.
        cell->slider()->setValue(73.8f);
        cell->slider()->sendActionsForControlEvents(e.event);
        EXPECT_EQ(reported, e.reports ? std::vector<int> { 73 } : std::vector<int> {});
    }
}

TEST(ClassicRingViews, TheEmptyViewsAddButtonTellsItsDelegateAndTheUnbindRowReadsAsIts)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto empty = std::make_shared<JVCameraRingEmptyView>(CGRect { 0, 0, 375, 600 });
    ASSERT_TRUE(empty->iconImageView()->image());
    // The top edge sits at 230, where a block 140 points high is centred in the 600 points of the
    // view.
    EXPECT_EQ(empty->iconImageView()->frame().origin.y, (600 - 140) / 2.0);
    EXPECT_EQ(empty->titleLabel()->text(), "No indoor chime is paired with this doorbell");
    EXPECT_EQ(empty->pairButton()->titleForState(UIControlStateNormal), "Add the chime");
    // This tap comes before there is a delegate. It must do no harm and must not be saved up: the
    // count after the next tap is 1, not 2.
    empty->pairButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto counter = std::make_shared<PairCounter>();
    empty->setDelegate(counter);
    empty->pairButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(counter->taps, 1) << "one tap, one call; none before a delegate was set";
    EXPECT_EQ(counter->from, empty.get());
    auto unbind = std::make_shared<JVCameraRingUnbindCell>();
    EXPECT_EQ(unbind->unbindLabel()->text(), "Remove the chime");
    // No highlight on touch, yet the row can still be selected: the setting view tells "unbind"
    // from this row's selection.
    EXPECT_EQ(unbind->selectionStyle(), UITableViewCellSelectionStyle::None);
}
