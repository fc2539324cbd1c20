#pragma once
// JVTimePickerView: a duration from 0 up to a maximum on one to three
// wheels (seconds; minutes and seconds; hours, minutes and seconds, as the
// maximum needs), whose lower wheels never offer values past the maximum.
// Every pick is told to the delegate in seconds. Nothing in the app places
// it.
//
//   auto picker = JVTimePickerView::initWithTime(7230);   // 2 h 0 min 30 s at most
//   picker->setDelegate(self);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "platform/uikit/pickers/UIPickerView.h"

class JVTimePickerView;

class JVTimePickerDelegate {
public:
    virtual ~JVTimePickerDelegate() = default;
    virtual void timepicker_didSelectAtTime(JVTimePickerView& picker, std::int64_t seconds) = 0;
};

class JVTimePickerView : public UIView, public UIPickerViewDataSource, public UIPickerViewDelegate {
    JV_CLASS(JVTimePickerView, UIView)
public:
    explicit JVTimePickerView(std::int64_t totalSeconds);
    JVTimePickerView(std::int64_t hour, std::int64_t minute, std::int64_t second);
    // The picker with its wheels, for a maximum in seconds or in parts.
    static std::shared_ptr<JVTimePickerView> initWithTime(std::int64_t totalSeconds);
    static std::shared_ptr<JVTimePickerView> initWithHour(std::int64_t hour, std::int64_t minute, std::int64_t second);

    // Wheels are made on first layout; call before use from code.
    void initPickerView();
    void setDelegate(std::weak_ptr<JVTimePickerDelegate> d) { m_delegate = std::move(d); }
    std::int64_t hour() const { return m_hour; }
    std::int64_t minute() const { return m_minute; }
    std::int64_t seconds() const { return m_seconds; }
    std::int64_t totalTime() const { return m_total; }
    long componentNumber() const { return m_components; }
    const std::shared_ptr<UIPickerView>& pickerView() const { return m_picker; }
    // Selects the wheels without telling the delegate; nothing past the maximum.
    void selectAtTime(std::int64_t seconds);

    long numberOfComponentsInPickerView(UIPickerView& picker) override;
    long pickerView_numberOfRowsInComponent(UIPickerView& picker, long component) override;
    std::optional<std::string> pickerView_titleForRow_forComponent(UIPickerView& picker, long row, long component) override;
    std::optional<double> pickerView_rowHeightForComponent(UIPickerView& picker, long component) override;
    std::optional<double> pickerView_widthForComponent(UIPickerView& picker, long component) override;
    void pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long component) override;
    void layoutSubviews() override;

private:
    long columnOf(long component) const;
    long selected(long column);
    void countColumns();

    std::int64_t m_hour { 0 }, m_minute { 0 }, m_seconds { 0 }, m_total { 0 };
    long m_components { 1 };
    long m_lastHour { 0 }, m_lastMinute { 0 };
    std::weak_ptr<JVTimePickerDelegate> m_delegate;
    std::shared_ptr<UIPickerView> m_picker;
};
