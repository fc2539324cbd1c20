#include "features/scene/condition/JVSelWeekViewController.h"

#include "features/scene/condition/JVSceneTimeText.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelWeekViewController);

void JVSelWeekViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    if (!JVSceneTimeText::isValidLoop(m_loop))
        m_loop = m_type == Period ? "1111111" : "0000000";
    m_lastLoop = m_loop;
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("repeat")));
    m_rows.emplace(view());
    rebuild();
}

void JVSelWeekViewController::rebuild()
{
    m_rows->clear();
    if (m_type == Timer)
        m_rows->header(jv_localized("scene_repeat_default_once"), 50);
    else
        m_rows->header("", 16);
    auto names = JVSceneTimeText::weekNames();
    std::weak_ptr<JVSelWeekViewController> weak = weakFromThis<JVSelWeekViewController>();
    for (std::size_t i = 0; i < 7; ++i)
        m_rows->weekdayRow(names[i], m_loop[i] == '1', "time_period_repeatday_" + std::to_string(i), [weak, i] {
            if (auto self = weak.lock())
                self->toggle(i);
        });
}

void JVSelWeekViewController::toggle(std::size_t day)
{
    if (day >= 7)
        return;
    m_loop[day] = m_loop[day] == '1' ? '0' : '1';
    report();
    rebuild();
    if (m_type != Period)
        return;
    std::weak_ptr<JVSelWeekViewController> weak = weakFromThis<JVSelWeekViewController>();
    DispatchQueue::main()->after(0.1, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->m_loop != "0000000") {
            self->m_lastLoop = self->m_loop;
            return;
        }
        JXProgressUtils::showError(jv_localized("scene_no_repeat_selected"));
        self->m_loop = self->m_lastLoop;
        self->report();
        self->rebuild();
    });
}

void JVSelWeekViewController::report()
{
    if (auto delegate = m_delegate.lock())
        delegate->didSelectedLoop(m_loop);
}
