/*
 * Two table rows hold a start and a stop time as text, and a tap on either opens a picker overlay
 * whose answer goes to the row tapped last. Changes end in initData(), which rebuilds both rows
 * from m_startTime and m_stopTime, so the strings are the state and the table only mirrors them.
 * They are seeded from m_timeList in viewDidLoad(), so the list has to be set before the view
 * loads. Saving checks the pair first and then passes it to the delegate.
 */
#include "features/camera/classicsettings/JVSetAlarmTimeViewController.h"

#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSetAlarmTimeViewController);
JV_INSTANCE_VARIABLES(JVSetAlarmTimeViewController, m_picker, m_save)

using SchedulePage = JVSetAlarmTimeViewController;

SchedulePage::JVSetAlarmTimeViewController()
{
    // 1 means the start row and 2 the stop row; didSelectDate() reads the number back from
    // m_currentType to know which string to fill.
    addAction("setStartTime", [this](const Value&) { openPickerFor(1); });
    addAction("setStopTime", [this](const Value&) { openPickerFor(2); });
}

void SchedulePage::viewDidLoad()
{
    JVClassicSettingTablePage::viewDidLoad();
    setUpCurrentCenterItem("ipc_motion_settings");
    m_save = std::make_shared<UIButton>();
    // On a 375 by 667 screen this gives x 12, y 611, width 351 and height 44.
    m_save->setFrame(CGRect { 12, JV_ScreenHeight() - 44 - 12, JV_ScreenWidth() - 24, 44 });
    m_save->setBackgroundColor(UIColor::whiteColor());
    m_save->layer()->setCornerRadius(22);
    m_save->setTitle(jv_localized("ipc_motion_mode_schedule_save"), UIControlStateNormal);
    m_save->setTitleColor(JV_HexColor(0x498CFF), UIControlStateNormal);
    m_save->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    // The page owns the button and the button keeps this closure, so a strong pointer here would
    // form a cycle.
    std::weak_ptr<SchedulePage> weak = weakFromThis<SchedulePage>();
    m_save->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->saveAction();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_save);
    // With a single entry, front and back are the same, so both rows show it.
    m_startTime = m_timeList.empty() ? std::string() : m_timeList.front();
    m_stopTime = m_timeList.empty() ? std::string() : m_timeList.back();
    initData();
}

void SchedulePage::initData()
{
    bool is24 = JV_Is24HourClock();
    setSections({ { Value::dict({ { "title", jv_localized("ipc_motion_mode_schedule_on") },
                      { "subTitle", JVClassicSettingTexts::subTitleString(m_startTime, is24) }, { "action", "setStartTime" } }) },
                    { Value::dict({ { "title", jv_localized("ipc_motion_mode_schedule_off") },
                        { "subTitle", JVClassicSettingTexts::subTitleString(m_stopTime, is24) }, { "action", "setStopTime" } }) } },
        { jv_localized("ipc_motion_mode_schedule_ontext"), jv_localized("ipc_motion_mode_schedule_offtext") });
}

void SchedulePage::openPickerFor(int type)
{
    m_currentType = type;
    // Midnight is the fallback when the list does not hold exactly two entries or the text does
    // not parse.
    long hour = 0, minute = 0;
    // The picker starts at the time the page was opened with.
    if (m_timeList.size() == 2)
        if (auto parts = JVClassicSettingTexts::hourMinute(type == 1 ? m_timeList.front() : m_timeList.back())) {
            hour = parts->first;
            minute = parts->second;
        }
    // A picker that is still up is replaced, so two overlays never stack.
    if (m_picker)
        m_picker->removeFromSuperview();
    m_picker = JVDatePickerView::make(view()->bounds(), hour, minute);
    m_picker->setDelegate(std::dynamic_pointer_cast<JVDatePickerViewDelegate>(shared_from_this()));
    view()->addSubview(m_picker);
}

void SchedulePage::didSelectDate(JVDatePickerView& picker, const NSDate& date)
{
    picker.setHidden(true);
    picker.removeFromSuperview();
    // This may drop the last owner of the picker, so the reference is not used after it.
    m_picker.reset();
    (m_currentType == 1 ? m_startTime : m_stopTime) = jv_stringWithFormat(date, "HH:mm");
    initData();
}

void SchedulePage::saveAction()
{
    // Both failures leave the page as it was, and the delegate hears only of a pair that passed.
    switch (JVClassicSettingTexts::scheduleCheck(m_startTime, m_stopTime)) {
    case JVClassicSettingTexts::ScheduleCheck::Missing:
        JXProgressUtils::showError(jv_localized("ipc_motion_time_no_data"));
        return;
    case JVClassicSettingTexts::ScheduleCheck::WrongOrder:
        JXProgressUtils::showError(jv_localized("ipc_motion_time_order_wrong"));
        return;
    case JVClassicSettingTexts::ScheduleCheck::Ok:
        break;
    }
    if (auto delegate = m_delegate.lock())
        delegate->didSelectTime(*this, m_startTime, m_stopTime);
}
