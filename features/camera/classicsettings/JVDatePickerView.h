#pragma once
// JVDatePickerView: a dimmed full-size overlay with a time picker on a grey
// panel at the bottom and one confirm button that hands the picked time
// (today's date at that hour and minute) to the delegate. No cancel: its
// owner removes it after the answer.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "platform/uikit/view/UIView.h"

class JVDatePickerView;

class JVDatePickerViewDelegate {
public:
    virtual ~JVDatePickerViewDelegate() = default;
    virtual void didSelectDate(JVDatePickerView& view, const NSDate& date) = 0;
};

class JVDatePickerView : public UIView {
    JV_CLASS(JVDatePickerView, UIView)
public:
    static std::shared_ptr<JVDatePickerView> make(CGRect frame, long hour, long minute);
    void setDelegate(std::weak_ptr<JVDatePickerViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<UIDatePicker> picker() const { return m_picker; }
    void confirmAction();
    // Today at that hour and minute, local time.
    static NSDate todayAt(long hour, long minute);

private:
    std::weak_ptr<JVDatePickerViewDelegate> m_delegate;
    std::shared_ptr<UIDatePicker> m_picker;
};
