#pragma once
// JVSelectTimeWindowView: a duration on a wheel of hours, minutes and
// seconds up to a maximum: only the columns the maximum needs (type 1
// never shows seconds), and at the top hour and minute no more than the
// maximum is offered. A selection that would pass the maximum clears the
// smaller columns; every selection reports the total in seconds.
//
//   auto wheel = std::make_shared<JVSelectTimeWindowView>(3600, 60, frame, 0);
//   wheel->setDelegate(owner);                      // a JVSelectTimeWindowViewDelegate
//   wheel->setup();                                 // once it is shared
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "uikit/pickers/JVTimerPickerView.h"

class JVSelectTimeWindowView;

// Hears every selection of the wheel, as the total in seconds.
class JVSelectTimeWindowViewDelegate {
public:
    virtual ~JVSelectTimeWindowViewDelegate() = default;
    virtual void selectTimeWindowView_didSelectSeconds(JVSelectTimeWindowView&, std::int64_t) {}
};

class JVSelectTimeWindowView : public UIView, public JVTimerPickerViewDataSource, public JVTimerPickerViewDelegate {
    JV_CLASS(JVSelectTimeWindowView, UIView)
public:
    enum class Column { Hour, Minute, Second };

    JVSelectTimeWindowView(std::int64_t maxSeconds, std::int64_t defaultSeconds, const CGRect& frame, int type);
    void setDelegate(std::weak_ptr<JVSelectTimeWindowViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // Adds the wheel and selects the start value (reported once per column, 0.1 s later).
    void setup();

    std::int64_t maxSeconds() const { return m_max; }
    int type() const { return m_type; }
    std::int64_t hour() const { return m_hour; }
    std::int64_t minute() const { return m_minute; }
    std::int64_t second() const { return m_second; }
    // Type 1 never shows seconds.
    bool hideSecondColumn() const { return m_type == 1; }
    long hoursCount() const { return rowsIn(Column::Hour); }
    long minutesCount() const { return rowsIn(Column::Minute); }
    long secondsCount() const { return rowsIn(Column::Second); }
    // The lines above and below the selection band.
    const std::shared_ptr<UIView>& topLineView();
    const std::shared_ptr<UIView>& bottomLineView();

    std::int64_t totalSeconds() const { return m_hour * 3600 + m_minute * 60 + m_second; }
    long numberOfColumns() const;
    Column columnAt(long component) const;
    long rowsIn(Column column) const;
    // As a user's choice of `row` in `component`.
    void select(long row, long component);
    const std::shared_ptr<JVTimerPickerView>& timerPickerView() const { return m_picker; }

    long numberOfComponentsInPickerView(JVTimerPickerView&) override { return numberOfColumns(); }
    long pickerView_numberOfRowsInComponent(JVTimerPickerView&, long component) override { return rowsIn(columnAt(component)); }
    std::optional<std::optional<NSAttributedString>> pickerView_attributedTitleForRow_forComponent(JVTimerPickerView&, long row,
        long) override;
    bool respondsToDidSelect() const override { return true; }
    void pickerView_didSelectRow_inComponent(JVTimerPickerView&, long row, long component) override { select(row, component); }
    std::optional<std::string> pickerView_middleTextForcomponent(JVTimerPickerView&, long component) override;
    std::optional<double> pickerView_middleTextHorizontalOffsetForcomponent(JVTimerPickerView&, long) override { return 25; }
    std::optional<double> pickerView_middleTextVerticalOffsetForcomponent(JVTimerPickerView&, long) override { return -18; }
    void layoutSubviews() override;

private:
    void initSelectedValuesWithDefaultSeconds(std::int64_t seconds);
    void configDefaultTimer();
    void setHour(std::int64_t hour);
    void setMinute(std::int64_t minute);
    void report();

    std::int64_t m_max;
    int m_type;
    std::int64_t m_hour { 0 }, m_minute { 0 }, m_second { 0 };
    std::shared_ptr<JVTimerPickerView> m_picker;
    std::weak_ptr<JVSelectTimeWindowViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_topLineView, m_bottomLineView;
};
