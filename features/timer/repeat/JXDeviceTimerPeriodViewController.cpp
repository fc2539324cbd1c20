#include "features/timer/repeat/JXDeviceTimerPeriodViewController.h"

#include "features/timer/model/JVTimer.h"
#include "features/timer/repeat/JXRepeatWeekView.h"
#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JXDeviceTimerPeriodViewController);

std::shared_ptr<JXDeviceTimerPeriodViewController> JXDeviceTimerPeriodViewController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JXDeviceTimerPeriodViewController>();
    if (query["loops"].isString())
        page->m_loops = query["loops"].stringValue();
    page->setHidesBottomBarWhenPushed(true);
    return page;
}

void JXDeviceTimerPeriodViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    double width = JV_ScreenWidth();
    double top = JV_NaviBarHeight();
    auto days = std::make_shared<UIView>();
    days->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    days->setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));

    auto hintText = jv_localized("scene_repeat_default_once");
    auto font = UIFont::systemFontOfSize(14);
    CGSize hintSize = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(hintText, font, CGSize { width - 30, 1000 },
        NSLineBreakMode::ByWordWrapping);
    auto hint = std::make_shared<UILabel>();
    hint->setFrame(CGRect::make(15, 31, hintSize.width, hintSize.height));
    hint->setText(hintText);
    hint->setFont(font);
    hint->setNumberOfLines(0);
    hint->setTextColor(JVTheme::themedColor(&JVTheme::list_sub_color, 0x81828B));
    days->addSubview(hint);

    auto container = std::make_shared<UIView>();
    container->setFrame(CGRect::make(0, hintSize.height + 46, width, 308));
    container->setBackgroundColor(UIColor::whiteColor());
    days->addSubview(container);
    std::weak_ptr<JXDeviceTimerPeriodViewController> weak = weakFromThis<JXDeviceTimerPeriodViewController>();
    for (int day = 0; day < 7; ++day) {
        CGRect frame = day == 0 ? CGRect::make(0, 0.5, width, 43.5) : CGRect::make(0, 44.0 * day, width, 44);
        auto row = JXRepeatWeekView::withWeekDay(frame, day);
        row->setAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day));
        row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, day](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->toggleDay(day);
        }));
        container->addSubview(row);
        m_rows[std::size_t(day)] = row;
    }
    view()->addSubview(days);
    if (m_timerConfig["background"].isString())
        if (auto colour = jv_colorWithHexString(m_timerConfig["background"]))
            setJv_topBarBackgroundColor(*this, colour);
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::centerItem(jv_localized("repeat")) });
    for (int day = 0; day < 7; ++day)
        m_rows[std::size_t(day)]->setSelected(isRepeatDay(day));
}

bool JXDeviceTimerPeriodViewController::isRepeatDay(int day) const
{
    // A mask shorter than seven characters has no say on the days past it.
    return day >= 0 && std::size_t(day) < m_loops.size() && m_loops[std::size_t(day)] == '1';
}

void JXDeviceTimerPeriodViewController::toggleDay(int day)
{
    if (auto row = dayRow(day))
        row->setSelected(!row->isSelected());
}

std::shared_ptr<JXRepeatWeekView> JXDeviceTimerPeriodViewController::dayRow(int day) const
{
    return day >= 0 && day < 7 ? m_rows[std::size_t(day)] : nullptr;
}

std::string JXDeviceTimerPeriodViewController::repeatString() const
{
    std::string mask;
    for (const auto& row : m_rows)
        mask += row && row->isSelected() ? '1' : '0';
    return mask;
}

std::string JXDeviceTimerPeriodViewController::repeatStringWeek() const
{
    return JVTimer::repeatStringOf(m_loops);
}

void JXDeviceTimerPeriodViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (auto delegate = m_delegate.lock()) {
        m_loops = repeatString();
        delegate->setRepeatMode(m_loops, repeatStringWeek());
    }
    if (auto top = JV_TopViewController(); top && top->navigationController())
        top->navigationController()->popViewControllerAnimated(true);
}
