#include "features/scene/condition/JVTimePeriodPicker.h"

#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVTimePeriodPicker);

void JVTimePeriodPicker::setBeginTime_endTime(std::string begin, std::string end)
{
    if (JVSceneTimeText::parseTime(begin))
        m_begin = std::move(begin);
    if (JVSceneTimeText::parseTime(end))
        m_end = std::move(end);
    if (m_beginLabel)
        refresh();
}

std::shared_ptr<UIDatePicker> JVTimePeriodPicker::wheel(double x, double width, const std::string& time,
    const std::string& identifier)
{
    auto picker = std::make_shared<UIDatePicker>();
    picker->setDatePickerMode(UIDatePickerMode::Time);
    NSCalendar cal = NSCalendar::currentCalendar();
    cal.setTimeZone(NSTimeZone::UTC());
    picker->setCalendar(cal);
    picker->setBackgroundColor(JV_HexColor(0xFFFFFF));
    picker->setAccessibilityIdentifier(identifier);
    picker->setFrame(CGRect::make(x, JV_NaviBarHeight() + 90, width, 200));
    auto t = JVSceneTimeText::parseTime(time).value_or(std::pair { 0, 0 });
    picker->setDate(NSDate::dateWithTimeIntervalSince1970(double(t.first * 3600 + t.second * 60)));
    std::weak_ptr<JVTimePeriodPicker> weak = weakFromThis<JVTimePeriodPicker>();
    bool begin = identifier == "time_period_begin";
    picker->addTarget(
        [weak, begin](UIControl& control) {
            auto self = weak.lock();
            auto* p = dynamic_cast<UIDatePicker*>(&control);
            if (!self || !p)
                return;
            auto c = p->calendar().components(NSCalendarUnitHour | NSCalendarUnitMinute, p->date());
            std::string text = JVSceneTimeText::timeText(int(c.hour.value_or(0)), int(c.minute.value_or(0)));
            (begin ? self->m_begin : self->m_end) = text;
            self->refresh();
        },
        UIControlEventValueChanged);
    view()->addSubview(picker);
    return picker;
}

void JVTimePeriodPicker::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xFFFFFF));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("scene_custom")));
    m_confirm = JVNavigationBarItem::itemWithTitle(jv_localized("confirm"));
    m_confirm->setAccessibilityIdentifier("time_period_confirm");
    m_confirm->setTargetAction(sharedFromThis<JVTimePeriodPicker>(), &JVTimePeriodPicker::confirmItemAction);
    setJv_topBarRightItem(*this, m_confirm);
    double width = JV_ScreenWidth(), top = JV_NaviBarHeight();
    auto label = [&](double x, double y, double size, unsigned colour) {
        auto l = std::make_shared<UILabel>();
        l->setFont(UIFont::systemFontOfSize(size));
        l->setTextColor(JV_HexColor(colour));
        l->setTextAlignment(NSTextAlignment::Center);
        l->setFrame(CGRect::make(x, y, width / 2, size + 8));
        view()->addSubview(l);
        return l;
    };
    m_dayLabel = label(width / 2, top + 16, 13, 0x9B9B9B);
    m_beginLabel = label(0, top + 40, 30, 0x22242C);
    m_endLabel = label(width / 2, top + 40, 30, 0x22242C);
    m_beginWheel = wheel(0, width / 2, m_begin, "time_period_begin");
    m_endWheel = wheel(width / 2, width / 2, m_end, "time_period_end");
    refresh();
}

void JVTimePeriodPicker::refresh()
{
    m_beginLabel->setText(m_begin);
    m_endLabel->setText(m_end);
    m_dayLabel->setText(jv_localized(JVSceneTimeText::isNextDay(m_begin, m_end) ? "scene_next_day" : "scene_today"));
}

void JVTimePeriodPicker::confirm()
{
    auto block = m_didSelect;
    std::string begin = m_begin, end = m_end;
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (block)
        block(begin, end, JVSceneTimeText::isNextDay(begin, end));
}
