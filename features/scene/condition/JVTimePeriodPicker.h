#pragma once
// JVTimePeriodPicker: a custom span of the day on two time wheels, start
// and end; above them the chosen times and whether the end falls on the
// next day. "confirm" hands "HH:mm" begin and end back and leaves; the
// back button leaves the period as it was.
//
//   auto picker = std::make_shared<JVTimePeriodPicker>();
//   picker->setBeginTime_endTime("22:00", "06:00");
//   picker->setDidSelect([weak](const std::string& b, const std::string& e, bool nextDay) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseViewController.h"

class UIDatePicker;
class UILabel;

class JVTimePeriodPicker : public JXBaseViewController {
    JV_CLASS(JVTimePeriodPicker, JXBaseViewController)
public:
    using DidSelect = std::function<void(const std::string& begin, const std::string& end, bool nextDay)>;

    void setBeginTime_endTime(std::string begin, std::string end);
    void setDidSelect(DidSelect block) { m_didSelect = std::move(block); }
    const std::string& beginTime() const { return m_begin; }
    const std::string& endTime() const { return m_end; }

    void viewDidLoad() override;
    void confirm();

private:
    void refresh();
    void confirmItemAction(JVNavigationBarItem&) { confirm(); }
    std::shared_ptr<UIDatePicker> wheel(double x, double width, const std::string& time, const std::string& identifier);

    std::string m_begin { "00:00" }, m_end { "23:59" };
    DidSelect m_didSelect;
    std::shared_ptr<UIDatePicker> m_beginWheel, m_endWheel;
    std::shared_ptr<UILabel> m_beginLabel, m_endLabel, m_dayLabel;
    JVNavigationBarItemPtr m_confirm;
};
