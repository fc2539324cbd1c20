#include "features/camera/classicsettings/JVDatePickerView.h"

#include <cstdio>

#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDatePickerView);

NSDate JVDatePickerView::todayAt(long hour, long minute)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %02ld:%02ld", jv_stringWithFormat(NSDate::now(), "yyyy-MM-dd").c_str(), hour, minute);
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm");
    return formatter.dateFromString(text).value_or(NSDate::now());
}

std::shared_ptr<JVDatePickerView> JVDatePickerView::make(CGRect frame, long hour, long minute)
{
    auto view = std::make_shared<JVDatePickerView>();
    view->setFrame(frame);
    double w = frame.size.width, h = frame.size.height;
    view->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
    auto panel = std::make_shared<UIView>(CGRect { 0, h - 242, w, 242 });
    panel->setBackgroundColor(JV_HexColor(0xE6E6E6));
    view->addSubview(panel);
    view->m_picker = std::make_shared<UIDatePicker>();
    view->m_picker->setFrame(CGRect { 0, 0, JV_ScreenWidth(), 188 });
    view->m_picker->setDatePickerMode(UIDatePickerMode::Time);
    view->m_picker->setBackgroundColor(UIColor::whiteColor());
    view->m_picker->setDate(todayAt(hour, minute));
    panel->addSubview(view->m_picker);
    auto confirm = std::make_shared<UIButton>();
    confirm->setFrame(CGRect { 0, 194, JV_ScreenWidth(), 48 });
    confirm->setBackgroundColor(UIColor::whiteColor());
    confirm->setTitle(jv_localized("jv_alert_confirm"), UIControlStateNormal);
    confirm->setTitleColor(JV_HexColor(0x303030), UIControlStateNormal);
    confirm->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    std::weak_ptr<JVDatePickerView> weak = view;
    confirm->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->confirmAction();
    }, UIControlEventTouchUpInside);
    panel->addSubview(confirm);
    return view;
}

void JVDatePickerView::confirmAction()
{
    if (auto delegate = m_delegate.lock())
        delegate->didSelectDate(*this, m_picker->date());
}
