#pragma once
// JVTimePeriodPicker: the pop-up card on which a custom span of the day is
// picked, over a dimmed screen: two time wheels, start on the left and end
// on the right, each under its time in large figures and a small heading
// (the day half on a 12-hour clock for the start; "today" or "next day",
// with its day half, for the end). Confirm tells the delegate; Cancel and a
// tap on the dimmed backdrop close the card and report nothing.
//
//   JVTimePeriodPicker::sharedInstance()->showWithDelegate_BeginTime_endTime(self, "22:00", "06:00");
//
// One shared card, made on first use and kept; times are "HH:mm" on a
// 24-hour clock whatever the card shows.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class JVTimePeriodPicker;
class UIButton;
class UIDatePicker;
class UILabel;

class JVTimePeriodPickerDelegate {
public:
    virtual ~JVTimePeriodPickerDelegate() = default;
    virtual void JVTimePeriodPicker_didSelectBeginTime_endTime_nextDay(JVTimePeriodPicker& picker, const std::string& begin,
        const std::string& end, bool nextDay)
        = 0;
};

class JVTimePeriodPicker : public UIView {
    JV_CLASS(JVTimePeriodPicker, UIView)
public:
    static std::shared_ptr<JVTimePeriodPicker> sharedInstance();

    // Shows 00:00 to 23:59; the second form then sets the given span.
    void showWithDelegate(const std::weak_ptr<JVTimePeriodPickerDelegate>& delegate);
    void showWithDelegate_BeginTime_endTime(const std::weak_ptr<JVTimePeriodPickerDelegate>& delegate, const std::string& begin,
        const std::string& end);
    void close();
    void setBeginTime_endTime(const std::string& begin, const std::string& end);
    void confirmButtonClick();

    // The end lies on the next day: earlier than the begin (equal is the same day).
    static bool isNextDayWithBeginTime_endTime(const std::string& begin, const std::string& end);
    // "22:00-next day06:00" on a 24-hour clock, "PM 10:00-AM 06:00 next day" on a 12-hour one.
    static std::string getDescriptionWithBeginTime_endTime(const std::string& begin, const std::string& end);

    bool isShowing() const;
    const std::string& beginTime() const { return m_begin; }
    const std::string& endTime() const { return m_end; }
    bool nextDay() const { return m_nextDay; }
    const std::shared_ptr<UIView>& dimView() const { return m_dim; }
    const std::shared_ptr<UIView>& contentView() const { return m_content; }
    const std::shared_ptr<UILabel>& leftUpperLabel() const { return m_leftUpper; }
    const std::shared_ptr<UILabel>& rightUpperLabel() const { return m_rightUpper; }
    const std::shared_ptr<UILabel>& leftTimeLabel() const { return m_leftTime; }
    const std::shared_ptr<UILabel>& rightTimeLabel() const { return m_rightTime; }
    const std::shared_ptr<UIDatePicker>& leftPicker() const { return m_leftPicker; }
    const std::shared_ptr<UIDatePicker>& rightPicker() const { return m_rightPicker; }
    const std::shared_ptr<UILabel>& leftSubTitle() const { return m_leftSubTitle; }
    const std::shared_ptr<UILabel>& rightSubTitle() const { return m_rightSubTitle; }
    const std::shared_ptr<UIView>& centerLine() const { return m_centerLine; }
    const std::shared_ptr<UIView>& pickerContainerView() const { return m_pickerContainerView; }
    const std::shared_ptr<UIView>& pickerTopLine() const { return m_pickerTopLine; }
    const std::shared_ptr<UIView>& pickerBottomLine() const { return m_pickerBottomLine; }
    const std::shared_ptr<UIView>& buttonTopLine() const { return m_buttonTopLine; }
    const std::shared_ptr<UIView>& buttonVerticalLine() const { return m_buttonVerticalLine; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<UIButton>& confimButton() const { return m_confimButton; }

private:
    void build();
    std::shared_ptr<UIDatePicker> makeWheel(bool begin);
    // The moved wheel's time into the start or the end, and the period set again.
    void datePickerValueChanged(UIDatePicker& sender);

    std::weak_ptr<JVTimePeriodPickerDelegate> m_delegate;
    std::string m_begin { "00:00" }, m_end { "23:59" };
    bool m_nextDay { false };
    std::shared_ptr<UIView> m_dim, m_content;
    std::shared_ptr<UILabel> m_leftUpper, m_rightUpper, m_leftTime, m_rightTime;
    std::shared_ptr<UIDatePicker> m_leftPicker, m_rightPicker;
    std::shared_ptr<UILabel> m_leftSubTitle, m_rightSubTitle;
    std::shared_ptr<UIView> m_centerLine, m_pickerContainerView, m_pickerTopLine, m_pickerBottomLine, m_buttonTopLine, m_buttonVerticalLine;
    std::shared_ptr<UIButton> m_cancelButton, m_confimButton;
};
