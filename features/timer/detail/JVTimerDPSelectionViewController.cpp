/*
 * Shows a scrolling column of value rows and keeps one index as the choice. viewDidLoad builds the
 * rows and then runs reloadItemViews, which sets the ticks and reports the index to the delegate;
 * a tap goes through selectRow to the same place. So the delegate also hears the starting index,
 * before the user has touched anything.
 */
#include "features/timer/detail/JVTimerDPSelectionViewController.h"

#include "features/timer/repeat/JXRepeatWeekView.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTimerDPSelectionViewController);

std::shared_ptr<JVTimerDPSelectionViewController> JVTimerDPSelectionViewController::initWithValues(
    std::vector<std::string> values, std::int64_t index)
{
    auto page = std::make_shared<JVTimerDPSelectionViewController>();
    page->m_values = std::move(values);
    page->m_currentIndex = index;
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

void JVTimerDPSelectionViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double width = JV_ScreenWidth();
    double top = JV_NaviBarHeight();
    auto scroll = std::make_shared<UIScrollView>();
    scroll->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    std::weak_ptr<JVTimerDPSelectionViewController> weak = weakFromThis<JVTimerDPSelectionViewController>();
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // Rows are 44 high below a gap of 16: row 2 starts at 16 + 88 = 104.
        auto row = JXRepeatWeekView::withValue(CGRect::make(0, 16 + 44.0 * double(i), width, 44), m_values[i]);
        // The tag is the row's index in m_values; reloadItemViews finds the ticked row by it.
        row->setTag(int(i));
        // The whole row takes the tap, its value's text included, as a
        // person taps what the row says.
        row->setUserInteractionEnabled(true);
        row->setAccessibilityIdentifier("timer_value_" + std::to_string(i));
        // The page holds the rows and each row its recognizer, so a strong capture of the page
        // would form a cycle.
        row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, i](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->selectRow(std::int64_t(i));
        }));
        scroll->addSubview(row);
        m_itemViews.push_back(row);
    }
    // Three values give 16 + 132 = 148, the lower edge of the last row.
    scroll->setContentSize(CGSize { width, m_values.empty() ? 44.0 : 16 + 44.0 * double(m_values.size()) });
    view()->addSubview(scroll);
    reloadItemViews();
}

void JVTimerDPSelectionViewController::selectRow(std::int64_t index)
{
    m_currentIndex = index;
    reloadItemViews();
}

void JVTimerDPSelectionViewController::reloadItemViews()
{
    // An index that matches no tag, such as -1, clears every tick and is still reported below.
    for (const auto& row : m_itemViews)
        row->setSelected(row->tag() == m_currentIndex);
    if (auto delegate = m_delegate.lock())
        delegate->dpSelectionViewItemSelectedAtIndex(m_currentIndex);
}
