#include "features/timer/repeat/TimerRepeatModeView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(TimerRepeatModeView);
JV_REGISTER_CLASS(TimerRepeatModeViewController);

TimerRepeatModeView::TimerRepeatModeView(const CGRect& frame)
{
    setFrame(frame);
    setBackgroundColor(JVTheme::themedColor(&JVTheme::app_bg_color, 0xF5F6F8));
    const double width = JV_ScreenWidth();
    auto card = std::make_shared<UIView>();
    card->setFrame(CGRect::make(0, 16, width, 308));
    card->setBackgroundColor(UIColor::whiteColor());
    addSubview(card);
    for (int day = 0; day < 7; ++day) {
        CGRect row = day == 0 ? CGRect::make(0, 0.5, width, 43.5) : CGRect::make(0, 44.0 * day, width, 44);
        m_days[std::size_t(day)] = JXRepeatWeekView::withWeekDay(row, day);
        m_days[std::size_t(day)]->setAccessibilityIdentifier("timer_repeat_day_" + std::to_string(day));
        card->addSubview(m_days[std::size_t(day)]);
    }
}

void TimerRepeatModeViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("repeat")));
    const double top = JV_NaviBarHeight();
    m_repeatModeView = std::make_shared<TimerRepeatModeView>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_repeatModeView);
    for (int day = 0; day < 7; ++day) {
        auto row = m_repeatModeView->weekView(day);
        row->setSelected(m_timer.isRepeatDay(day));
        row->setUserInteractionEnabled(true);
        std::weak_ptr<JXRepeatWeekView> weakRow = row;
        row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weakRow](UIGestureRecognizer&) {
            if (auto tapped = weakRow.lock())
                tapped->setSelected(!tapped->isSelected());
        }));
    }
}

std::string TimerRepeatModeViewController::repeatString() const
{
    std::string loops;
    for (int day = 0; day < 7; ++day)
        loops += m_repeatModeView && m_repeatModeView->weekView(day)->isSelected() ? '1' : '0';
    return loops;
}

void TimerRepeatModeViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (auto delegate = m_delegate.lock())
        delegate->setRepeatMode(repeatString());
    jv_naviDefaultBackItemAction(*this);
}
