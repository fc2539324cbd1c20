#pragma once
// JVCameraTimePeriodPicker: the dark two-wheel picker of the daily cruise
// window: a start and an end time side by side, kept as 24-hour "HH:mm"
// texts (en_GB) whatever the phone's clock. Any pair is accepted, the same
// time and an end before the start (over midnight) included.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/view/UIView.h"

class JVCameraTimePeriodPicker : public UIView {
    JV_CLASS(JVCameraTimePeriodPicker, UIView)
public:
    static constexpr double kContentHeight = 248;

    explicit JVCameraTimePeriodPicker(const CGRect& frame = {});
    // Stored as given; a text that is no time shows midnight.
    void setBeginTime_endTime(const std::string& begin, const std::string& end);
    const std::string& beginTime() const { return m_begin; }
    const std::string& endTime() const { return m_end; }
    const std::shared_ptr<UIDatePicker>& leftPicker() const { return m_left; }
    const std::shared_ptr<UIDatePicker>& rightPicker() const { return m_right; }
    const std::shared_ptr<UILabel>& leftSubTitle() const { return m_leftTitle; }
    const std::shared_ptr<UILabel>& rightSubTitle() const { return m_rightTitle; }
    const std::shared_ptr<UIView>& topLine() const { return m_topLine; }
    const std::shared_ptr<UIView>& pickerTopLine() const { return m_pickerTopLine; }
    const std::shared_ptr<UIView>& pickerBottomLine() const { return m_pickerBottomLine; }
    void layoutSubviews() override;

    // "HH:mm" of a wheel's date, and back (nullopt for no time).
    static std::string textOfDate(const NSDate& date);
    static std::optional<NSDate> dateOfText(const std::string& text);

private:
    void initView();
    void initConstraints();
    void datePickerValueChanged(UIDatePicker& picker);

    std::string m_begin { "00:00" };
    std::string m_end { "23:59" };
    std::shared_ptr<UIView> m_content;
    std::shared_ptr<UILabel> m_leftTitle, m_rightTitle;
    std::shared_ptr<UIDatePicker> m_left, m_right;
    std::shared_ptr<UIView> m_topLine, m_pickerTopLine, m_pickerBottomLine;
};
