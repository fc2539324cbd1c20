#pragma once
// JVSelDateViewController: the timer condition. The user picks the repeat
// days (JVSelWeekViewController; none is "once") and a time of day on a
// wheel; "next" makes a new timer condition in the phone's zone with the
// next calendar day on which that time falls, and hands it to the editor
// at `row` (-1 appends). Editing shows the stored time unchanged.
//
//   auto timer = std::make_shared<JVSelDateViewController>();
//   timer->setConditionModel(existing);  timer->setRow(2);   // or nothing for a new one
//   nav->pushViewController(timer, true);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/foundation/NSDate.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "features/scene/condition/JVSelWeekViewController.h"
#include "uikit/base/JXBaseViewController.h"

class JVTableView;

class JVSelDateViewController : public JXBaseViewController, public JVSelWeekViewControllerDelegate {
    JV_CLASS(JVSelDateViewController, JXBaseViewController)
public:
    void setConditionModel(std::shared_ptr<JarvoSmartSceneConditionModel> c) { m_condition = std::move(c); }
    void setRow(std::int64_t row) { m_row = row; }

    void viewDidLoad() override;

    const std::string& loop() const { return m_loop; }
    const std::string& repeatTip() const { return m_repeatTip; }
    // Hour and minute the wheel shows.
    std::string timeText() const;
    void setTime(int hour, int minute);
    // Today at the chosen hour and minute, as the wheel shows it.
    NSDate pickerDate() const;
    // Grouped, below the navigation bar: the repeat row, the time wheel.
    const std::shared_ptr<JVTableView>& tableView();
    void didSelectedLoop(const std::string& loop) override;
    void openRepeat();
    // "next": the condition handed back (also what tests check).
    std::shared_ptr<JarvoSmartSceneConditionModel> next();

private:
    void rebuild();
    void nextItemAction(JVNavigationBarItem& item);

    std::shared_ptr<JarvoSmartSceneConditionModel> m_condition;
    std::int64_t m_row { -1 };
    std::string m_loop { "0000000" };
    std::string m_repeatTip;
    int m_hour { 0 }, m_minute { 0 };
    std::shared_ptr<JVTableView> m_tableView;
    JVNavigationBarItemPtr m_nextItem;
};
