/*
 * Draws the day picker from two pieces of state: the day names, read on load, and the loops
 * string, whose character k answers for row k. A tap goes to tapDay, which edits the string
 * through JVDNDEditorModel, rebuilds the rows and then reports to the delegate. setLoops only
 * stores the string, so it has to come before the view loads to show in the first build.
 */
#include "features/messages/dnd/JVMessageDNDSelectWeekViewController.h"

#include <algorithm>

#include "features/messages/center/JVMessageRepeatText.h"
#include "features/messages/dnd/JVDNDEditorModel.h"
#include "features/messages/dnd/JVMessageItemSelectCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewMaker.h"

JV_REGISTER_CLASS(JVMessageDNDSelectWeekViewController);
JV_INSTANCE_VARIABLES(JVMessageDNDSelectWeekViewController, m_table)

void JVMessageDNDSelectWeekViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF5F6F8));
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("message_dnd_repeat")) });
    m_days = message_weekArray();
    m_table = std::make_shared<JVTableView>(CGRect {}, UITableViewStyle::Grouped);
    m_table->setAccessibilityIdentifier("dnd_week");
    m_table->jv_config_bundle([](JVTableViewMaker& m) { m.cls("SelectCell", JVMessageItemSelectCell::kClassName); },
        "JVMessageCenterModule");
    view()->addSubview(m_table);
    reloadRows();
}

void JVMessageDNDSelectWeekViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    const CGRect b = view()->bounds();
    const double top = JV_NaviBarHeight();
    // The height stops at 0 when the view is still shorter than the navigation bar.
    m_table->setFrame({ 0, top, b.size.width, std::max(0.0, b.size.height - top) });
}

void JVMessageDNDSelectWeekViewController::reloadRows()
{
    std::weak_ptr<JVMessageDNDSelectWeekViewController> weak = weakFromThis<JVMessageDNDSelectWeekViewController>();
    m_table->jv_setup([&](JVTableViewMaker& m) {
        m.section("days").headerHeight(16);
        for (std::size_t k = 0; k < m_days.size(); ++k) {
            // With "1000001" rows 0 and 6 are ticked; rows past the end of a shorter string stay
            // unticked.
            const bool ticked = k < m_loops.size() && m_loops[k] == '1';
            m.cell("SelectCell").height(52).accessibilityIdentifier("repetition_time")
                .rawModel(JVMessageItemSelectCell::Row { m_days[k], ticked })
                .selectBlock([weak, k](const auto&) {
                    if (auto self = weak.lock())
                        self->tapDay(int(k));
                });
        }
    });
}

void JVMessageDNDSelectWeekViewController::tapDay(int day)
{
    // This also covers a string that was never set: the rows show, but a tap changes nothing.
    if (day < 0 || std::size_t(day) >= m_loops.size())
        return;
    // The string is edited in place; a refusal ends here, with neither a redraw nor a report.
    if (!JVDNDEditorModel::toggleDay(m_loops, day)) {
        JXProgressUtils::showError(jv_localized("scene_no_repeat_selected"));
        return;
    }
    reloadRows();
    if (auto delegate = m_delegate.lock())
        delegate->loopsChanged(m_loops);
}
