#pragma once
// UIDatePicker: a picker for a date, a time, both, or a countdown length,
// on wheels in the calendar's time zone. Turning a wheel composes a new
// date (a day past the month's end falls back to its last day), keeps it
// between the minimum and maximum dates (turning the wheels back when it
// had to), and sends UIControlEventValueChanged. setDate sends nothing.
//
//   picker->setDatePickerMode(UIDatePickerMode::Time);
//   picker->setMinuteInterval(5);
//   picker->addTarget(self, [](Screen& s, UIControl& c) { s.timeChanged(); }, UIControlEventValueChanged);
//
// Wheels: date: year, month, day; time: hour (0-23), minute; date and
// time: year, month, day, hour, minute; countdown: hours, minutes. Where
// the picker's locale keeps a 12-hour clock the hour wheel reads 12, 1 ...
// 11 and a last wheel holds the day's half (the locale's AM and PM).
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/graphics/UIColor.h"

class UIPickerView;

enum class UIDatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class UIDatePicker : public UIControl {
    JV_CLASS(UIDatePicker, UIControl)
public:
    UIDatePicker();
    explicit UIDatePicker(const CGRect& frame);
    ~UIDatePicker() override;

    UIDatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(UIDatePickerMode mode);
    NSDate date() const { return m_date; }
    void setDate(const NSDate& date) { setDate_animated(date, false); }
    void setDate_animated(const NSDate& date, bool animated);
    std::optional<NSDate> minimumDate() const { return m_minimumDate; }
    void setMinimumDate(std::optional<NSDate> date);
    std::optional<NSDate> maximumDate() const { return m_maximumDate; }
    void setMaximumDate(std::optional<NSDate> date);
    // 1...30, a divisor of 60; anything else is 1.
    int minuteInterval() const { return m_minuteInterval; }
    void setMinuteInterval(int interval);
    // Seconds, for the countdown mode (at most 23:59).
    double countDownDuration() const { return m_countDown; }
    void setCountDownDuration(double seconds);
    const NSCalendar& calendar() const { return m_calendar; }
    void setCalendar(NSCalendar calendar);
    // The current locale when made; it decides the 12- or 24-hour wheels.
    const NSLocale& locale() const { return m_locale; }
    void setLocale(NSLocale locale);
    bool usesTwelveHourClock() const { return m_twelveHour; }

    std::shared_ptr<UIPickerView> pickerView() const { return m_picker; }
    // The titles' colour (null: the wheel's dark default on white). Set,
    // the wheels are clear, so the picker's own background shows.
    UIColorPtr textColor() const { return m_textColor; }
    void setTextColor(UIColorPtr color);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

    // Called by the wheels when the user turned one.
    void wheelsChanged();

private:
    class Source;
    enum class Wheel { Year, Month, Day, Hour, Minute, DayHalf };

    void setup();
    std::vector<Wheel> wheels() const;
    // The hour wheel reads 12, 1 ... 11 beside the day's half.
    bool twelveHourWheels() const;
    long rowsIn(Wheel wheel) const;
    std::string titleOf(Wheel wheel, long row) const;
    NSDate clamped(const NSDate& date) const;
    void showDate(bool animated);
    long firstYear() const;
    long lastYear() const;
    long daysInMonth(long year, long month) const;

    UIDatePickerMode m_mode { UIDatePickerMode::DateAndTime };
    NSDate m_date;
    std::optional<NSDate> m_minimumDate;
    std::optional<NSDate> m_maximumDate;
    int m_minuteInterval { 1 };
    double m_countDown { 0 };
    NSCalendar m_calendar { NSCalendar::currentCalendar() };
    NSLocale m_locale { NSLocale::currentLocale() };
    bool m_twelveHour { false };
    std::string m_amSymbol, m_pmSymbol;
    std::shared_ptr<UIPickerView> m_picker;
    UIColorPtr m_textColor;
    std::shared_ptr<Source> m_source;
};
