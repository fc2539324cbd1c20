#include "features/scene/condition/JVSelWeekViewController.h"

#include "features/scene/condition/JVConditionPageTable.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewSectionMaker.h"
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
    view()->setBackgroundColor(JV_HexColor(0xF5F6F7));
    view()->addSubview(tableView());
    rebuild();
}

const std::shared_ptr<JVTableView>& JVSelWeekViewController::tableView()
{
    if (!m_tableView) {
        m_tableView = JVConditionPageTable([](JVTableViewMaker& m) { m.cls("item", "JVSceneSelectWeekdayTableViewCell"); });
    }
    return m_tableView;
}

std::vector<std::string> JVSelWeekViewController::items() const
{
    std::vector<std::string> out;
    for (char day : m_loop)
        out.push_back(std::string(1, day));
    return out;
}

void JVSelWeekViewController::rebuild()
{
    const auto names = JVSceneTimeText::weekNames();
    const auto days = items();
    std::weak_ptr<JVSelWeekViewController> weak = weakFromThis<JVSelWeekViewController>();
    tableView()->jv_setup([&](JVTableViewMaker& m) {
        // No day in a timer is "once"; a period needs one.
        if (m_type == Timer)
            m.section("default").headerHeight(50).headerTitle(jv_localized("scene_repeat_default_once"));
        else
            m.section("default").headerHeight(16);
        for (std::size_t i = 0; i < 7; ++i)
            m.cell("item")
                .height(50)
                .accessibilityIdentifier("time_period_repeatday_" + std::to_string(i))
                .customData(Value::dict({ { "title", names[i] }, { "isSelected", i < days.size() ? days[i] : "0" } }))
                .selectBlock([weak, i](const auto&) {
                    if (auto self = weak.lock())
                        self->toggle(i);
                });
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
