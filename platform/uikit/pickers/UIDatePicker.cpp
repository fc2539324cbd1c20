/*
 * Shows a date, a time or a countdown length on picker wheels and turns the chosen rows back into
 * a value. m_date and m_countDown hold the value and the wheels are a view of it: the setters for
 * value, range, mode and calendar change the state, reload the wheels where rows may differ, then
 * let showDate select the matching rows. In the other direction, a turned wheel reaches
 * wheelsChanged through Source, which reads the rows, composes and stores the new value and sends
 * the event. Both directions rely on wheels() for which wheel stands at which component index.
 */
#include "platform/uikit/pickers/UIDatePicker.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/pickers/UIPickerView.h"

JV_REGISTER_CLASS(UIDatePicker);

namespace {

constexpr long kDefaultFirstYear = 1970;
constexpr long kDefaultLastYear = 2100;

std::string twoDigits(long v)
{
    char buf[24]; // any long, sign included
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

} // namespace

// The date picker's wheels read and report through this.
class UIDatePicker::Source : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    // The date picker holds this object in m_source, so a shared pointer back to it would form a
    // cycle that frees neither.
    explicit Source(UIDatePicker* owner) : m_owner(owner) {}
    long numberOfComponentsInPickerView(UIPickerView&) override { return long(m_owner->wheels().size()); }
    long pickerView_numberOfRowsInComponent(UIPickerView&, long component) override
    {
        auto w = m_owner->wheels();
        return component >= 0 && component < long(w.size()) ? m_owner->rowsIn(w[std::size_t(component)]) : 0;
    }
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView&, long row, long component) override
    {
        auto w = m_owner->wheels();
        if (component < 0 || component >= long(w.size()))
            return std::nullopt;
        return m_owner->titleOf(w[std::size_t(component)], row);
    }
    // A chosen text colour draws the titles in it; without one, the wheel's own.
    std::optional<NSAttributedString> pickerView_attributedTitleForRow_forComponent(UIPickerView& picker, long row,
        long component) override
    {
        if (!m_owner->textColor())
            return std::nullopt;
        auto title = pickerView_titleForRow_forComponent(picker, row, component);
        if (!title)
            return std::nullopt;
        return NSAttributedString(*title, { .foregroundColor = m_owner->textColor() });
    }
    // Row and component go unused because wheelsChanged reads the wheels afresh: one turn can
    // affect another wheel, as a turn to February does to day 31.
    void pickerView_didSelectRow_inComponent(UIPickerView&, long, long) override { m_owner->wheelsChanged(); }

private:
    UIDatePicker* m_owner;
};

UIDatePicker::UIDatePicker() : UIControl(CGRectMake(0, 0, 320, 216)) { setup(); }

UIDatePicker::UIDatePicker(const CGRect& frame) : UIControl(frame) { setup(); }

UIDatePicker::~UIDatePicker() = default;

void UIDatePicker::setup()
{
    m_date = NSDate::now();
    // Derives the clock and the AM and PM symbols from the default locale. m_picker is still null
    // here, so the reload inside is skipped.
    setLocale(m_locale);
    // Kept in a member because the picker view takes its data source and delegate as weak
    // pointers; a local would be gone after setup.
    m_source = std::make_shared<Source>(this);
    m_picker = std::make_shared<UIPickerView>(bounds());
    m_picker->setAccessibilityIdentifier("date_picker_wheels");
    addSubview(m_picker);
    m_picker->setDataSource(m_source);
    m_picker->setDelegate(m_source);
    // Comes after the data source is set: the picker ignores a row beyond the count its source
    // reports, and without a source that count is 0.
    showDate(false);
}

void UIDatePicker::setLocale(NSLocale locale)
{
    m_locale = std::move(locale);
    // The locale's own pattern for an hour and minute says which clock it keeps.
    std::string pattern = NSDateFormatter::dateFormatFromTemplate("jm", m_locale);
    // Quoted text in a pattern is literal, so its letters must not count. "h:mm a" gives a 12-hour
    // clock, while in "HH 'h' mm" the h stands between quotes and the clock stays 24-hour.
    bool quoted = false, twelve = false;
    for (char c : pattern) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'h' || c == 'K' || c == 'a'))
            twelve = true;
    }
    // Set before the reload below, which asks wheels() whether there is a wheel for the day's
    // half.
    m_twelveHour = twelve;
    NSDateFormatter formatter;
    formatter.setLocale(m_locale);
    m_amSymbol = formatter.AMSymbol();
    m_pmSymbol = formatter.PMSymbol();
    if (m_picker) {
        m_picker->reloadAllComponents();
        showDate(false);
    }
}

// A wheel's position in this list is its component index in the picker view, so a new order here
// moves the wheels without other changes.
std::vector<UIDatePicker::Wheel> UIDatePicker::wheels() const
{
    switch (m_mode) {
    case UIDatePickerMode::Date: return { Wheel::Year, Wheel::Month, Wheel::Day };
    case UIDatePickerMode::Time:
        if (m_twelveHour)
            return { Wheel::Hour, Wheel::Minute, Wheel::DayHalf };
        return { Wheel::Hour, Wheel::Minute };
    case UIDatePickerMode::CountDownTimer: return { Wheel::Hour, Wheel::Minute };
    case UIDatePickerMode::DateAndTime:
        if (m_twelveHour)
            return { Wheel::Year, Wheel::Month, Wheel::Day, Wheel::Hour, Wheel::Minute, Wheel::DayHalf };
        return { Wheel::Year, Wheel::Month, Wheel::Day, Wheel::Hour, Wheel::Minute };
    }
    return {};
}

// A countdown is a length, not a time of day, so its hour wheel runs 0 to 23 in a 12-hour locale
// too.
bool UIDatePicker::twelveHourWheels() const { return m_twelveHour && m_mode != UIDatePickerMode::CountDownTimer; }

long UIDatePicker::firstYear() const
{
    return m_minimumDate ? long(m_calendar.component(NSCalendarUnitYear, *m_minimumDate)) : kDefaultFirstYear;
}

// Without a maximum the range must still reach the first year: a minimum in 2150 gives 2150 here,
// not 2100.
long UIDatePicker::lastYear() const
{
    return m_maximumDate ? long(m_calendar.component(NSCalendarUnitYear, *m_maximumDate)) : std::max(kDefaultLastYear, firstYear());
}

// The day wheel has 31 rows whatever the month; wheelsChanged pulls a day past the month's end
// back. The year wheel keeps at least one row even if the maximum's year lies before the
// minimum's.
long UIDatePicker::rowsIn(Wheel wheel) const
{
    switch (wheel) {
    case Wheel::Year: return std::max(1L, lastYear() - firstYear() + 1);
    case Wheel::Month: return 12;
    case Wheel::Day: return 31;
    case Wheel::Hour: return twelveHourWheels() ? 12 : 24;
    case Wheel::Minute: return 60 / m_minuteInterval;
    case Wheel::DayHalf: return 2;
    }
    return 0;
}

// Inverse of the row arithmetic in showDate. With a minute interval of 15, row 3 reads "45"; on a
// 12-hour wheel row 0 reads "12" and row 1 "1".
std::string UIDatePicker::titleOf(Wheel wheel, long row) const
{
    switch (wheel) {
    case Wheel::Year: return std::to_string(firstYear() + row);
    case Wheel::Month: return twoDigits(row + 1);
    case Wheel::Day: return twoDigits(row + 1);
    case Wheel::Hour: return twelveHourWheels() ? std::to_string(row == 0 ? 12 : row) : twoDigits(row);
    case Wheel::Minute: return twoDigits(row * m_minuteInterval);
    case Wheel::DayHalf: return row == 0 ? m_amSymbol : m_pmSymbol;
    }
    return {};
}

// Lets the calendar find the length: the first of the month, plus a month, minus a day. For
// February 2024 that goes 1 February, 1 March, 29 February, so 29. If a step fails, 31 leaves the
// day as chosen.
long UIDatePicker::daysInMonth(long year, long month) const
{
    NSDateComponents first;
    first.year = year;
    first.month = month;
    first.day = 1;
    auto start = m_calendar.dateFromComponents(first);
    if (!start)
        return 31;
    auto next = m_calendar.dateByAddingUnit(NSCalendarUnitMonth, 1, *start);
    auto last = next ? m_calendar.dateByAddingUnit(NSCalendarUnitDay, -1, *next) : std::nullopt;
    return last ? long(m_calendar.component(NSCalendarUnitDay, *last)) : 31;
}

void UIDatePicker::setDatePickerMode(UIDatePickerMode mode)
{
    m_mode = mode;
    m_picker->reloadAllComponents();
    showDate(false);
}

void UIDatePicker::setDate_animated(const NSDate& date, bool animated)
{
    m_date = clamped(date);
    showDate(animated);
}

void UIDatePicker::setMinimumDate(std::optional<NSDate> date)
{
    // The minimum's year is row 0 of the year wheel, so its titles and row count shift with this
    // date. The reload must precede showDate, which picks rows by the new numbering.
    m_minimumDate = date;
    m_picker->reloadAllComponents();
    m_date = clamped(m_date);
    showDate(false);
}

void UIDatePicker::setMaximumDate(std::optional<NSDate> date)
{
    m_maximumDate = date;
    m_picker->reloadAllComponents();
    m_date = clamped(m_date);
    showDate(false);
}

void UIDatePicker::setMinuteInterval(int interval)
{
    // 15 gives four rows, 00 to 45; 7 does not divide 60 and becomes 1. m_date keeps its own
    // minute until a wheel is turned.
    m_minuteInterval = interval >= 1 && interval <= 30 && 60 % interval == 0 ? interval : 1;
    m_picker->reloadAllComponents();
    showDate(false);
}

void UIDatePicker::setCountDownDuration(double seconds)
{
    // The top is 86340 seconds, the last row of both wheels at an interval of 1.
    m_countDown = std::clamp(seconds, 0.0, 23 * 3600.0 + 59 * 60);
    showDate(false);
}

void UIDatePicker::setCalendar(NSCalendar calendar)
{
    m_calendar = std::move(calendar);
    m_picker->reloadAllComponents();
    showDate(false);
}

NSDate UIDatePicker::clamped(const NSDate& date) const
{
    // The maximum is applied last, so it wins should the minimum lie after it.
    NSDate d = date;
    if (m_minimumDate && d < *m_minimumDate)
        d = *m_minimumDate;
    if (m_maximumDate && d > *m_maximumDate)
        d = *m_maximumDate;
    return d;
}

// Selects rows from the stored value without changing that value or sending an event. Minutes
// round down to a row: 10:37 at an interval of 5 shows 35 (37 / 5 = row 7), while m_date stays at
// 10:37.
void UIDatePicker::showDate(bool animated)
{
    auto w = wheels();
    NSDateComponents c;
    if (m_mode == UIDatePickerMode::CountDownTimer) {
        // Whole minutes, seconds dropped: 5430 seconds are 90 minutes, shown as 1 hour and 30
        // minutes.
        long total = long(m_countDown) / 60;
        c.hour = total / 60;
        c.minute = total % 60;
    } else {
        c = m_calendar.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute,
            m_date);
    }
    for (std::size_t i = 0; i < w.size(); ++i) {
        long row = 0;
        switch (w[i]) {
        case Wheel::Year: row = long(c.year.value_or(firstYear())) - firstYear(); break;
        case Wheel::Month: row = long(c.month.value_or(1)) - 1; break;
        case Wheel::Day: row = long(c.day.value_or(1)) - 1; break;
        case Wheel::Hour: row = long(c.hour.value_or(0)) % (twelveHourWheels() ? 12 : 24); break;
        case Wheel::Minute: row = long(c.minute.value_or(0)) / m_minuteInterval; break;
        case Wheel::DayHalf: row = long(c.hour.value_or(0)) >= 12 ? 1 : 0; break;
        }
        // A value off the wheel sits on the nearest end: with no minimum, 1960 gives row -10 and
        // so row 0.
        m_picker->selectRow_inComponent_animated(std::clamp(row, 0L, rowsIn(w[i]) - 1), long(i), animated);
    }
}

void UIDatePicker::wheelsChanged()
{
    auto w = wheels();
    // -1 means the current mode has no such wheel, while a wheel with no selection reads as row 0.
    // The checks for >= 0 below depend on that difference.
    auto row = [&](Wheel which) -> long {
        for (std::size_t i = 0; i < w.size(); ++i)
            if (w[i] == which)
                return std::max(0L, m_picker->selectedRowInComponent(long(i)));
        return -1;
    };
    if (m_mode == UIDatePickerMode::CountDownTimer) {
        m_countDown = double(row(Wheel::Hour) * 3600 + row(Wheel::Minute) * m_minuteInterval * 60);
        sendActionsForControlEvents(UIControlEventValueChanged);
        return;
    }
    // Starts from the current date so that parts without a wheel survive: turning the hour in Time
    // mode keeps the day.
    NSDateComponents c = m_calendar.components(
        NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour | NSCalendarUnitMinute, m_date);
    if (row(Wheel::Year) >= 0)
        c.year = firstYear() + row(Wheel::Year);
    if (row(Wheel::Month) >= 0)
        c.month = row(Wheel::Month) + 1;
    if (row(Wheel::Day) >= 0)
        c.day = row(Wheel::Day) + 1;
    // Row 0 is midnight or noon: with the second half chosen it gives 0 + 12 = 12, and row 3 gives
    // 15. Without a day-half wheel the lookup returns -1 and adds nothing.
    if (row(Wheel::Hour) >= 0)
        c.hour = row(Wheel::Hour) + (row(Wheel::DayHalf) > 0 ? 12 : 0);
    if (row(Wheel::Minute) >= 0)
        c.minute = row(Wheel::Minute) * m_minuteInterval;
    c.second = 0;
    long days = daysInMonth(long(c.year.value_or(kDefaultFirstYear)), long(c.month.value_or(1)));
    // From 31 January, a turn to April gives day 31 of 30, so the day becomes 30 and the day wheel
    // must turn back.
    bool adjusted = c.day.value_or(1) > days;
    if (adjusted)
        c.day = days;
    auto composed = m_calendar.dateFromComponents(c);
    if (!composed)
        return;
    NSDate next = clamped(*composed);
    adjusted = adjusted || next != *composed;
    // Stored before showDate, which reads it, and before the event, so that a handler asking for
    // date() gets the new one.
    m_date = next;
    if (adjusted)
        showDate(true);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIDatePicker::layoutSubviews() { m_picker->setFrame(bounds()); }

void UIDatePicker::setTextColor(UIColorPtr color)
{
    m_textColor = std::move(color);
    // Light text stands on what is behind the picker, not on the wheel's white.
    m_picker->setBackgroundColor(m_textColor ? UIColor::clearColor() : UIColor::whiteColor());
    // The colour is part of the titles the source hands out, so rows already made must be asked
    // for again.
    m_picker->reloadAllComponents();
}

CGSize UIDatePicker::sizeThatFits(CGSize size) const { return { size.width > 0 ? size.width : 320, 216 }; }
