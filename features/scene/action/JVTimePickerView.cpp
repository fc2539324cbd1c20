/*
 * Shows a UIPickerView whose wheels depend on one another, with this view as both its data source
 * and its delegate. The maximum is split into parts at construction and fixes the number of
 * wheels; row counts are then worked out from what is selected on the higher wheels. A pick that
 * reaches or leaves the maximum hour or minute must therefore reload the lower wheels before the
 * total is read and passed on.
 */
#include "features/scene/action/JVTimePickerView.h"

#include <algorithm>
#include <string>

#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
// Columns by role: 0 hours, 1 minutes, 2 seconds.
const char* kTimeUnits[] = { "jv_countdown_hour", "jv_countdown_minute", "jv_countdown_second" };
} // namespace

JVTimePickerView::JVTimePickerView(std::int64_t totalSeconds)
{
    m_hour = totalSeconds / 3600;
    m_minute = (totalSeconds - m_hour * 3600) / 60;
    m_seconds = totalSeconds - m_hour * 3600 - m_minute * 60;
    m_total = totalSeconds;
    countColumns();
}

JVTimePickerView::JVTimePickerView(std::int64_t hour, std::int64_t minute, std::int64_t second)
    : m_hour(hour), m_minute(minute), m_seconds(second), m_total(hour * 3600 + minute * 60 + second)
{
    countColumns();
}

std::shared_ptr<JVTimePickerView> JVTimePickerView::initWithTime(std::int64_t totalSeconds)
{
    auto picker = std::make_shared<JVTimePickerView>(totalSeconds);
    // The constructors cannot do this step: initPickerView calls sharedFromThis, which needs a
    // shared_ptr to own the view already.
    picker->initPickerView();
    return picker;
}

std::shared_ptr<JVTimePickerView> JVTimePickerView::initWithHour(std::int64_t hour, std::int64_t minute, std::int64_t second)
{
    auto picker = std::make_shared<JVTimePickerView>(hour, minute, second);
    picker->initPickerView();
    return picker;
}

// The highest non-zero part decides: 7230 gives three wheels, 90 gives two, 45 gives one. A
// maximum of 0 still gets the seconds wheel, with the single row 0.
void JVTimePickerView::countColumns() { m_components = m_hour != 0 ? 3 : m_minute != 0 ? 2 : 1; }

void JVTimePickerView::initPickerView()
{
    if (m_picker)
        return;
    m_picker = std::make_shared<UIPickerView>(bounds());
    m_picker->setBackgroundColor(UIColor::whiteColor());
    auto self = sharedFromThis<JVTimePickerView>();
    m_picker->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
    m_picker->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
    addSubview(m_picker);
}

void JVTimePickerView::layoutSubviews()
{
    initPickerView();
    m_picker->setFrame(bounds());
    UIView::layoutSubviews();
}

// Wheels are right-aligned against the roles: with two wheels, component 0 is column 1 (minutes)
// and component 1 is column 2 (seconds).
long JVTimePickerView::columnOf(long component) const { return component + (3 - m_components); }

long JVTimePickerView::selected(long column)
{
    // A column without a wheel reads as 0, and so does a negative row from the picker, so callers
    // need no special case.
    long component = column - (3 - m_components);
    return component < 0 ? 0 : std::max(0L, m_picker->selectedRowInComponent(component));
}

long JVTimePickerView::numberOfComponentsInPickerView(UIPickerView&) { return m_components; }

long JVTimePickerView::pickerView_numberOfRowsInComponent(UIPickerView&, long component)
{
    long column = columnOf(component);
    // With a maximum of 7230 the hour wheel has 3 rows, the minute wheel 1 at hour 2 and 60
    // elsewhere, the seconds wheel 31 at 2 h 0 min and 60 elsewhere.
    bool atMaxHour = m_components < 3 || selected(0) == m_hour;
    bool atMaxMinute = selected(1) == m_minute;
    if (column == 0)
        return long(m_hour + 1);
    if (column == 1)
        return m_components == 2 || atMaxHour ? long(m_minute + 1) : 60;
    if (m_components == 1)
        return long(m_seconds + 1);
    return atMaxHour && atMaxMinute ? long(m_seconds + 1) : 60;
}

std::optional<std::string> JVTimePickerView::pickerView_titleForRow_forComponent(UIPickerView&, long row, long component)
{
    return std::to_string(row) + jv_localized(kTimeUnits[columnOf(component)]);
}

std::optional<double> JVTimePickerView::pickerView_rowHeightForComponent(UIPickerView&, long) { return 40; }

std::optional<double> JVTimePickerView::pickerView_widthForComponent(UIPickerView&, long)
{
    return m_components == 1 ? 200 : m_components == 2 ? 150 : (JV_ScreenWidth() - 100) / 3;
}

void JVTimePickerView::pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long component)
{
    std::int64_t value = 0;
    if (m_components == 1) {
        value = row;
    } else if (m_components == 2) {
        long m = selected(1);
        // The seconds wheel changes length on entering or leaving the top minute; m_lastMinute
        // still holds the previous pick here, which reveals the leaving.
        if (m == m_minute || m_lastMinute == m_minute) {
            picker.reloadComponent(1);
            if (m == m_minute && selected(2) > m_seconds)
                picker.selectRow_inComponent_animated(long(m_seconds), 1, false);
        }
        value = m * 60 + selected(2);
        m_lastMinute = m;
    } else {
        long h = selected(0);
        if (h == m_hour) {
            // Minutes settle before seconds because the seconds limit depends on the minute. With
            // a maximum of 7230, going from 1:45:50 to hour 2 brings minute 45 down to 0, then
            // second 50 down to 30, and 7230 is reported.
            if (columnOf(component) == 0) {
                picker.reloadComponent(1);
                if (selected(1) > m_minute)
                    picker.selectRow_inComponent_animated(long(m_minute), 1, false);
            }
            long m = selected(1);
            if (m == m_minute || m_lastMinute == m_minute) {
                picker.reloadComponent(2);
                if (m == m_minute && selected(2) > m_seconds)
                    picker.selectRow_inComponent_animated(long(m_seconds), 2, false);
            }
        } else if (m_lastHour == m_hour) {
            // Leaving the top hour opens both lower wheels to 60 rows again.
            picker.reloadComponent(1);
            picker.reloadComponent(2);
        }
        // The wheels are read again, since the steps above may have moved them.
        value = h * 3600 + selected(1) * 60 + selected(2);
        m_lastHour = h;
        m_lastMinute = selected(1);
    }
    (void)row;
    if (auto d = m_delegate.lock())
        d->timepicker_didSelectAtTime(*this, value);
}

void JVTimePickerView::selectAtTime(std::int64_t seconds)
{
    initPickerView();
    if (seconds > m_total || seconds < 0)
        return;
    if (m_components == 3)
        m_picker->selectRow_inComponent_animated(long(seconds / 3600), 0, false);
    // Minutes sit second to last and seconds last, however many wheels there are. With three
    // wheels, 3725 selects rows 1, 2 and 5.
    if (m_components >= 2)
        m_picker->selectRow_inComponent_animated(long(seconds % 3600 / 60), m_components - 2, false);
    m_picker->selectRow_inComponent_animated(long(seconds % 60), m_components - 1, false);
}
