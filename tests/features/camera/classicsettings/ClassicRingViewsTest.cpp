// The ring unit page's views on their own: the volume row reports the
// slider's whole value once, when the finger lifts; the empty view's add
// button tells its delegate; each view shows its pictures and texts.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraRingViews.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/AppResources.h"

namespace {

struct PairCounter : JVCameraRingEmptyViewDelegate {
    int taps { 0 };
    JVCameraRingEmptyView* from { nullptr };
    void didClickedPair(JVCameraRingEmptyView& view) override
    {
        ++taps;
        from = &view;
    }
};

} // namespace

TEST(ClassicRingViews, TheVolumeRowReportsTheWholeValueOnlyWhenTheFingerLifts)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    testsupport::ScopedAppResources resources;
    auto cell = std::make_shared<JVCameraRingViewCell>();
    std::vector<int> reported;
    cell->setHandler([&](int volume) { reported.push_back(volume); });
    cell->setVolume(40);
    EXPECT_EQ(cell->slider()->value(), 40);
    EXPECT_TRUE(reported.empty()) << "setting the volume reports nothing";
    EXPECT_EQ(cell->slider()->minimumValue(), 1);
    EXPECT_EQ(cell->slider()->maximumValue(), 100);
    ASSERT_TRUE(cell->lowImageView()->image()) << "the quiet end is drawn";
    ASSERT_TRUE(cell->highImageView()->image()) << "the loud end is drawn";
    struct Event {
        unsigned event;
        bool reports;
    };
    for (Event e : { Event { UIControlEventValueChanged, false }, Event { UIControlEventTouchUpInside, true },
             Event { UIControlEventTouchUpOutside, true } }) {
        SCOPED_TRACE(e.event);
        reported.clear();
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
    EXPECT_EQ(empty->iconImageView()->frame().origin.y, (600 - 140) / 2.0);
    EXPECT_EQ(empty->titleLabel()->text(), jv_localized("ipc_settings_ring_empty"));
    EXPECT_EQ(empty->pairButton()->titleForState(UIControlStateNormal), jv_localized("ipc_setting_ring_add"));
    empty->pairButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    auto counter = std::make_shared<PairCounter>();
    empty->setDelegate(counter);
    empty->pairButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(counter->taps, 1) << "one tap, one call; none before a delegate was set";
    EXPECT_EQ(counter->from, empty.get());
    auto unbind = std::make_shared<JVCameraRingUnbindCell>();
    EXPECT_EQ(unbind->unbindLabel()->text(), jv_localized("ipc_setting_ring_remove"));
    EXPECT_EQ(unbind->selectionStyle(), UITableViewCellSelectionStyle::None);
}
