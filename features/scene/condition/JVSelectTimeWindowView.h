#pragma once
// JVSelectTimeWindowView: a duration on a wheel of hours, minutes and
// seconds up to a maximum: only the columns the maximum needs (type 1
// never shows seconds), and at the top hour and minute no more than the
// maximum is offered. A selection that would pass the maximum clears the
// smaller columns; every selection reports the total in seconds.
//
//   auto wheel = std::make_shared<JVSelectTimeWindowView>(3600, 60, frame, 0);
//   wheel->setDidSelectSeconds([weak](std::int64_t s) { ... });
//   wheel->setup();                                 // once it is shared
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "uikit/pickers/JVTimerPickerView.h"

class JVSelectTimeWindowView : public UIView, public JVTimerPickerViewDataSource, public JVTimerPickerViewDelegate {
    JV_CLASS(JVSelectTimeWindowView, UIView)
public:
    enum class Column { Hour, Minute, Second };

    JVSelectTimeWindowView(std::int64_t maxSeconds, std::int64_t defaultSeconds, const CGRect& frame, int type);
    void setDidSelectSeconds(std::function<void(std::int64_t)> block) { m_didSelect = std::move(block); }
    // Adds the wheel and selects the start value (reported once per column, 0.1 s later).
    void setup();

    std::int64_t totalSeconds() const { return m_hour * 3600 + m_minute * 60 + m_second; }
    long numberOfColumns() const;
    Column columnAt(long component) const;
    long rowsIn(Column column) const;
    // As a user's choice of `row` in `component`.
    void select(long row, long component);
    const std::shared_ptr<JVTimerPickerView>& pickerView() const { return m_picker; }

    long numberOfComponentsInPickerView(JVTimerPickerView&) override { return numberOfColumns(); }
    long pickerView_numberOfRowsInComponent(JVTimerPickerView&, long component) override { return rowsIn(columnAt(component)); }
    std::optional<std::optional<NSAttributedString>> pickerView_attributedTitleForRow_forComponent(JVTimerPickerView&, long row,
        long) override;
    bool respondsToDidSelect() const override { return true; }
    void pickerView_didSelectRow_inComponent(JVTimerPickerView&, long row, long component) override { select(row, component); }
    std::optional<std::string> pickerView_middleTextForcomponent(JVTimerPickerView&, long component) override;
    void layoutSubviews() override;

private:
    void setHour(std::int64_t hour);
    void showSelection();
    void setMinute(std::int64_t minute);

    std::int64_t m_max;
    int m_type;
    std::int64_t m_hour { 0 }, m_minute { 0 }, m_second { 0 };
    std::shared_ptr<JVTimerPickerView> m_picker;
    std::function<void(std::int64_t)> m_didSelect;
};
