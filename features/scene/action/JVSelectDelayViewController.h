#pragma once
// JVSelectDelayViewController: the waiting step of a scene, 1 s to 5 h, on
// three wheels (hours 0 to 5, minutes and seconds 0 to 59; at 5 hours the
// minutes and seconds are 0). Next refuses a delay of zero with an alert,
// else hands one "delay" action to the edit session at `rowNumber` (-1
// appends) and goes back to the editor; in the guide the delay becomes the
// guide's only task.
//
//   auto delay = std::make_shared<JVSelectDelayViewController>();
//   delay->setRowNumber(2); delay->setHours("1"); delay->setMinutes("30"); delay->setSeconds("15");
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/pickers/UIPickerView.h"
#include "uikit/base/JXBaseViewController.h"

class UILabel;

class JVSelectDelayViewController : public JXBaseViewController, public UIPickerViewDataSource, public UIPickerViewDelegate {
    JV_CLASS(JVSelectDelayViewController, JXBaseViewController)
public:
    void setRowNumber(std::int64_t row) { m_rowNumber = row; }
    std::int64_t rowNumber() const { return m_rowNumber; }
    void setHours(std::string v) { m_hours = std::move(v); }
    void setMinutes(std::string v) { m_minutes = std::move(v); }
    void setSeconds(std::string v) { m_seconds = std::move(v); }
    const std::optional<std::string>& hours() const { return m_hours; }
    const std::optional<std::string>& minutes() const { return m_minutes; }
    const std::optional<std::string>& seconds() const { return m_seconds; }

    void viewDidLoad() override;
    // Refuses a delay of zero, else hands the delay over.
    void next();
    void jv_naviRightItemAction(JVNavigationBarItem& item);

    long numberOfComponentsInPickerView(UIPickerView& picker) override;
    long pickerView_numberOfRowsInComponent(UIPickerView& picker, long component) override;
    // The wheel's number, drawn at 30 points in the page's ink.
    std::optional<NSAttributedString> pickerView_attributedTitleForRow_forComponent(UIPickerView& picker, long row, long component) override;
    std::optional<double> pickerView_rowHeightForComponent(UIPickerView& picker, long component) override;
    void pickerView_didSelectRow_inComponent(UIPickerView& picker, long row, long component) override;

    std::shared_ptr<UIPickerView> hourPicker() const { return m_hourPicker; }
    std::shared_ptr<UIPickerView> minutePicker() const { return m_minutePicker; }
    std::shared_ptr<UIPickerView> secondPicker() const { return m_secondPicker; }
    // The unit beside each wheel.
    std::shared_ptr<UILabel> hourLabel() const { return m_hourLabel; }
    std::shared_ptr<UILabel> minuteLabel() const { return m_minuteLabel; }
    std::shared_ptr<UILabel> secondLabel() const { return m_secondLabel; }
    // The rules above and below the chosen rows.
    std::shared_ptr<UIView> line1() const { return m_line1; }
    std::shared_ptr<UIView> line2() const { return m_line2; }

private:
    bool atFiveHours() const;
    void placeWheels();

    std::int64_t m_rowNumber { -1 };
    std::optional<std::string> m_hours, m_minutes, m_seconds;
    std::shared_ptr<UIPickerView> m_hourPicker, m_minutePicker, m_secondPicker;
    std::shared_ptr<UILabel> m_hourLabel, m_minuteLabel, m_secondLabel;
    std::shared_ptr<UIView> m_line1, m_line2;
    JVNavigationBarItemPtr m_next;
};
