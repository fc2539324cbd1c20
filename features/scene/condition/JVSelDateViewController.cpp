#include "features/scene/condition/JVSelDateViewController.h"

#include "features/scene/condition/JVConditionPageTable.h"
#include "features/scene/condition/JVConditionHandBack.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/condition/JVSelWeekViewController.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/table/JVDatePickerTableViewCellItem.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/pickers/UIDatePicker.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSelDateViewController);

namespace {

NSDate now() { return NSDate::dateWithTimeIntervalSince1970(Clock::current().wallNow()); }

} // namespace

void JVSelDateViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("timer")));
    m_nextItem = JVNavigationBarItem::itemWithTitle(jv_localized("next"));
    m_nextItem->setAccessibilityIdentifier("autoset_time_next");
    if (auto theme = JVTheme::theme())
        m_nextItem->setNormalTintColor(theme->primary_button_bg_color());
    m_nextItem->setTargetAction(sharedFromThis<JVSelDateViewController>(), &JVSelDateViewController::nextItemAction);
    setJv_topBarRightItem(*this, m_nextItem);

    NSCalendar calendar = NSCalendar::currentCalendar();
    calendar.setTimeZone(NSTimeZone::defaultTimeZone());
    auto parts = calendar.components(NSCalendarUnitHour | NSCalendarUnitMinute, now());
    m_hour = int(parts.hour.value_or(0));
    m_minute = int(parts.minute.value_or(0));
    m_loop = "0000000";
    if (m_condition) {
        const Value& term = m_condition->expr[0];
        if (JVSceneTimeText::isValidLoop(term["loops"].stringValue()))
            m_loop = term["loops"].stringValue();
        // The stored wall-clock time, shown unchanged whatever its zone.
        if (auto t = JVSceneTimeText::parseTime(term["time"].stringValue())) {
            m_hour = t->first;
            m_minute = t->second;
        }
    }
    m_repeatTip = JVSceneTimeText::repeatTip(m_loop);
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    view()->addSubview(tableView());
    rebuild();
}

const std::shared_ptr<JVTableView>& JVSelDateViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = JVConditionPageTable([](JVTableViewMaker& m) {
            m.cls("picker", "JVDatePickerTableViewCell").cls("repeat", "JVSceneLeftRightLabelTableViewCell");
        });
    }
    return m_tableView;
}

void JVSelDateViewController::setTime(int hour, int minute)
{
    m_hour = hour;
    m_minute = minute;
    if (m_tableView)
        rebuild();
}

NSDate JVSelDateViewController::pickerDate() const
{
    NSCalendar cal = NSCalendar::currentCalendar();
    NSDateComponents c = cal.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, now());
    c.hour = m_hour;
    c.minute = m_minute;
    c.second = 0;
    return cal.dateFromComponents(c).value_or(now());
}

std::string JVSelDateViewController::timeText() const { return JVSceneTimeText::timeText(m_hour, m_minute); }

void JVSelDateViewController::rebuild()
{
    std::weak_ptr<JVSelDateViewController> weak = weakFromThis<JVSelDateViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        m.section("repeat").headerHeight(16);
        m.cell("repeat")
            .height(50)
            .accessibilityIdentifier("autoset_time_repeat")
            .customData(Value::dict({ { "title", jv_localized("repeat") }, { "subTitle", m_repeatTip } }))
            .selectBlock([weak](const auto&) {
                if (auto self = weak.lock())
                    self->openRepeat();
            });
        m.section("date").headerHeight(50).headerTitle(jv_localized("scene_set_start_time"));
        m.datePicker()
            .selectDate([weak](const NSDate& date) {
                auto self = weak.lock();
                if (!self)
                    return;
                auto p = NSCalendar::currentCalendar().components(NSCalendarUnitHour | NSCalendarUnitMinute, date);
                self->m_hour = int(p.hour.value_or(0));
                self->m_minute = int(p.minute.value_or(0));
            })
            .height(200)
            .accessibilityIdentifier("autoset_time_picker")
            .rawModel(pickerDate());
    });
}

void JVSelDateViewController::didSelectedLoop(const std::string& loop)
{
    m_loop = loop;
    m_repeatTip = JVSceneTimeText::repeatTip(loop);
    rebuild();
}

void JVSelDateViewController::openRepeat()
{
    auto week = std::make_shared<JVSelWeekViewController>();
    week->setLoop(m_loop);
    week->setSelectType(JVSelWeekViewController::Timer);
    week->setDelegate(std::static_pointer_cast<JVSelWeekViewControllerDelegate>(sharedFromThis<JVSelDateViewController>()));
    if (auto nav = navigationController())
        nav->pushViewController(week, true);
}

std::shared_ptr<JarvoSmartSceneConditionModel> JVSelDateViewController::next()
{
    NSTimeZone zone = NSTimeZone::defaultTimeZone();
    std::string date = JVSceneTimeText::nearestDate(m_hour, m_minute, now(), zone);
    // Always a new record: an edited timer is replaced, not changed in place.
    return JVSceneTimeText::timerCondition(zone.name(), m_loop, date, timeText());
}

void JVSelDateViewController::nextItemAction(JVNavigationBarItem&)
{
    JVConditionHandBack::condition(*this, next(), m_row);
}
