#pragma once
// JarvoSmartCameraTimePeriodPicker: two time wheels, begin and end, below
// the schedule page's rows. The times are kept as 24-hour "HH:mm" texts
// whatever the user's clock shows: the text given until a wheel moves,
// then the wheel's time.
//
//   auto picker = JarvoSmartCameraTimePeriodPicker::make(CGRect::make(0, 0, width, 248));
//   picker->setBeginTime_endTime("08:30", "18:00");
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class UIDatePicker;
class UILabel;

class JarvoSmartCameraTimePeriodPicker : public UIView {
    JV_CLASS(JarvoSmartCameraTimePeriodPicker, UIView)
public:
    static constexpr double kHeight = 248;
    static std::shared_ptr<JarvoSmartCameraTimePeriodPicker> make(const CGRect& frame);

    const std::string& beginTime() const { return m_beginTime; }
    const std::string& endTime() const { return m_endTime; }
    // A text that is not a time leaves its wheel and text as they were.
    void setBeginTime_endTime(const std::string& begin, const std::string& end);
    void datePickerValueChanged(UIDatePicker& picker);

    std::shared_ptr<UIDatePicker> leftPicker() const { return m_leftPicker; }
    std::shared_ptr<UIDatePicker> rightPicker() const { return m_rightPicker; }
    void layoutSubviews() override;

private:
    void initView();
    std::string m_beginTime;
    std::string m_endTime;
    std::shared_ptr<UIView> m_contentView;
    std::shared_ptr<UILabel> m_leftSubTitle, m_rightSubTitle;
    std::shared_ptr<UIDatePicker> m_leftPicker, m_rightPicker;
    std::shared_ptr<UIView> m_topLine, m_pickerTopLine, m_pickerBottomLine;
};
