/*
 * Keeps a duration as hour, minute and second and shows it on a picker whose columns and row
 * counts follow from the maximum. The picker asks this view for its rows and titles and reports
 * choices to select(), which updates the fields, reloads the smaller columns and tells the
 * delegate the total. Row numbers are the values themselves, so row 5 of the minutes means 5
 * minutes. The constructor fixes the start value; setup() has to follow once a shared pointer owns
 * the view, because it hands out weak references to itself.
 */
#include "features/scene/condition/JVSelectTimeWindowView.h"

#include <algorithm>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"


// A negative maximum becomes 0 first, since std::clamp needs its upper bound to be no lower than
// its lower one. The start value is then forced into 0..m_max.
JVSelectTimeWindowView::JVSelectTimeWindowView(std::int64_t maxSeconds, std::int64_t defaultSeconds, const CGRect& frame,
    int type)
    : UIView(frame)
    , m_max(std::max<std::int64_t>(0, maxSeconds))
    , m_type(type)
{
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    initSelectedValuesWithDefaultSeconds(std::clamp<std::int64_t>(defaultSeconds, 0, m_max));
}

void JVSelectTimeWindowView::initSelectedValuesWithDefaultSeconds(std::int64_t d)
{
    // 3725 splits into 5 seconds, 2 minutes and 1 hour. Filled from the smallest unit up, the
    // running total never exceeds d, so the setters clear nothing. Without a seconds column the 5
    // is dropped and 3720 remains.
    m_second = d % 60;
    setMinute(d % 3600 / 60);
    setHour(d / 3600);
    if (hideSecondColumn())
        m_second = 0;
}

const std::shared_ptr<UIView>& JVSelectTimeWindowView::topLineView()
{
    if (!m_topLineView) {
        m_topLineView = std::make_shared<UIView>();
        m_topLineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    }
    return m_topLineView;
}

const std::shared_ptr<UIView>& JVSelectTimeWindowView::bottomLineView()
{
    if (!m_bottomLineView) {
        m_bottomLineView = std::make_shared<UIView>();
        m_bottomLineView->setBackgroundColor(JV_HexColor(0xE5E5E5));
    }
    return m_bottomLineView;
}

void JVSelectTimeWindowView::report()
{
    if (auto delegate = m_delegate.lock())
        delegate->selectTimeWindowView_didSelectSeconds(*this, totalSeconds());
}

void JVSelectTimeWindowView::setup()
{
    m_picker = std::make_shared<JVTimerPickerView>();
    m_picker->setTextFontOfSelectedRow(UIFont::systemFontOfSize(26));
    m_picker->setTextColorOfSelectedRow(JV_HexColor(0x303030));
    m_picker->setTextFontOfOtherRow(UIFont::systemFontOfSize(26));
    m_picker->setTextColorOfOtherRow(JV_HexColor(0x979797));
    m_picker->setMiddleTextFont(UIFont::systemFontOfSize(10));
    // The picker gets weak references because this view owns it; strong ones would keep both alive
    // for good.
    auto self = sharedFromThis<JVSelectTimeWindowView>();
    m_picker->setDataSource(std::weak_ptr<JVTimerPickerViewDataSource>(self));
    m_picker->setDelegate(std::weak_ptr<JVTimerPickerViewDelegate>(self));
    m_picker->setIsCycleScroll(true);
    addSubview(m_picker);
    addSubview(topLineView());
    addSubview(bottomLineView());
    setNeedsLayout();
    // A reload reports every wheel at its first row; the start value stays.
    std::int64_t hour = m_hour, minute = m_minute, second = m_second;
    m_picker->reloadAllComponents();
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    // The delegate hears the start total here, from the restored fields, before the wheels are
    // moved to it.
    report();
    configDefaultTimer();
}

void JVSelectTimeWindowView::configDefaultTimer()
{
    // Larger columns first: each one decides how many rows the next offers.
    std::int64_t hour = m_hour, minute = m_minute, second = m_second;
    // Rows are taken from the copies, because a choice reported by the picker runs select(), which
    // can clear the smaller fields meanwhile.
    for (long c = 0; c < numberOfColumns(); ++c) {
        Column column = columnAt(c);
        long row = long(column == Column::Hour ? hour : column == Column::Minute ? minute : second);
        m_picker->selectRow_inComponent_animated(row, c, false);
    }
}

void JVSelectTimeWindowView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_picker)
        m_picker->setFrame(CGRect::make(bounds().center().x - 150, 10, 300, std::max(0.0, bounds().size.height - 20)));
    // The two lines enclose a band of 38 points. For a height of 200 the middle is 100 and the
    // lines start at 80.75 and 118.75; the 0.25 centres each half-point line on its edge.
    const double mid = bounds().center().y;
    topLineView()->setFrame(CGRect::make(0, mid - 19 - 0.25, bounds().size.width, 0.5));
    bottomLineView()->setFrame(CGRect::make(0, mid + 19 - 0.25, bounds().size.width, 0.5));
}

// A maximum of 3600 needs three columns, 1800 two and 45 one. Type 1 takes one away but keeps at
// least one. columnAt() uses the same thresholds, and the two must change together.
long JVSelectTimeWindowView::numberOfColumns() const
{
    long base = m_max >= 3600 ? 3 : m_max >= 60 ? 2 : 1;
    return hideSecondColumn() ? std::max(1L, base - 1) : base;
}

JVSelectTimeWindowView::Column JVSelectTimeWindowView::columnAt(long component) const
{
    long base = m_max >= 3600 ? 3 : m_max >= 60 ? 2 : 1;
    if (hideSecondColumn())
        return base == 3 && component == 0 ? Column::Hour : Column::Minute;
    if (base == 3)
        return component == 0 ? Column::Hour : component == 1 ? Column::Minute : Column::Second;
    if (base == 2)
        return component == 0 ? Column::Minute : Column::Second;
    return Column::Second;
}

// Row counts depend on the current larger values. With a maximum of 5400 there are 2 hour rows; at
// hour 1 there are 31 minute rows, and at 1:30 a single second row. Below the top value a column
// has its full 60.
long JVSelectTimeWindowView::rowsIn(Column column) const
{
    const std::int64_t H = m_max / 3600, M = m_max % 3600 / 60;
    switch (column) {
    case Column::Hour:
        return long(H + 1);
    case Column::Minute:
        return long(m_hour == H ? M + 1 : 60);
    case Column::Second:
        return long(m_hour == H && m_minute == M ? m_max % 60 + 1 : 60);
    }
    return 0;
}

// With a maximum of 5400, going from 0:45:20 to hour 1 would make 6320, so the minutes drop to 0
// and 1:00:20 remains. setMinute() clears the seconds too if the total is still too large.
void JVSelectTimeWindowView::setHour(std::int64_t hour)
{
    m_hour = hour;
    if (totalSeconds() > m_max)
        setMinute(0);
}

void JVSelectTimeWindowView::setMinute(std::int64_t minute)
{
    m_minute = minute;
    if (totalSeconds() > m_max)
        m_second = 0;
}

void JVSelectTimeWindowView::select(long row, long component)
{
    if (component < 0 || component >= numberOfColumns() || row < 0)
        return;
    Column column = columnAt(component);
    bool changed = false;
    if (column == Column::Hour) {
        changed = row != m_hour;
        if (changed)
            setHour(row);
    } else if (column == Column::Minute) {
        changed = row != m_minute;
        if (changed)
            setMinute(row);
    } else {
        m_second = row;
    }
    // The smaller columns offer what the new larger value allows.
    if (changed && m_picker)
        for (long c = component + 1; c < numberOfColumns(); ++c)
            m_picker->reloadComponent(c);
    // Reported even when the chosen row equals the old value, after any clearing, so the delegate
    // gets the final total.
    report();
}

std::optional<std::optional<NSAttributedString>> JVSelectTimeWindowView::pickerView_attributedTitleForRow_forComponent(
    JVTimerPickerView&, long row, long)
{
    char text[16];
    // Pads to two digits, 5 becoming "05", so the two-character attribute range below has text to
    // cover.
    std::snprintf(text, sizeof text, "%.2ld", row);
    NSAttributedString title(text);
    title.addAttributes({ .font = UIFont::systemFontOfSize_weight(JV_ScreenAdaptionLength(44), UIFontWeight::Semibold),
                            .foregroundColor = JV_HexColor(0x22242C) },
        { 0, 2 });
    return std::optional<NSAttributedString>(title);
}

std::optional<std::string> JVSelectTimeWindowView::pickerView_middleTextForcomponent(JVTimerPickerView&, long component)
{
    Column column = columnAt(component);
    return jv_localized(column == Column::Hour ? "scene_time_unit_hour"
            : column == Column::Minute         ? "scene_time_unit_minute"
                                               : "scene_time_unit_second");
}
