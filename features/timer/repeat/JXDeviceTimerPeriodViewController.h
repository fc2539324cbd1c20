#pragma once
// JXDeviceTimerPeriodViewController: the weekdays a timer repeats on, seven
// rows from Sunday to Saturday that a tap ticks or unticks. There is no save
// button: going back always hands the ticked days to the delegate, as a
// 7-character mask ("1" a day the timer runs, Sunday first; "0000000"
// once) and its display text.
//
//   auto days = JXDeviceTimerPeriodViewController::initWithQuery(Value::dict({ { "loops", "1000001" } }));
//   days->setDelegate(detail);
//   nav->pushViewController(days, true);
//
// Thread-safety: main thread.

#include <array>
#include <memory>
#include <string>

#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "platform/foundation/Value.h"
#include "uikit/base/JXBaseViewController.h"

class JXRepeatWeekView;

class JXDeviceTimerPeriodViewControllerDelegate {
public:
    virtual ~JXDeviceTimerPeriodViewControllerDelegate() = default;
    virtual void setRepeatMode(const std::string& loops, const std::string& loopsWeek) = 0;
};

class JXDeviceTimerPeriodViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(JXDeviceTimerPeriodViewController, JXBaseViewController)
public:
    static std::shared_ptr<JXDeviceTimerPeriodViewController> initWithQuery(const Value& query);

    void setDelegate(std::weak_ptr<JXDeviceTimerPeriodViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    // {"background": "#RRGGBB"} colours the top bar.
    void setTimerConfig(const Value& config) { m_timerConfig = config; }

    void viewDidLoad() override;
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;

    bool isRepeatDay(int day) const;
    void toggleDay(int day);
    // The mask of the rows as they are now, Sunday first.
    std::string repeatString() const;
    std::string repeatStringWeek() const;
    const std::string& loops() const { return m_loops; }
    std::shared_ptr<JXRepeatWeekView> dayRow(int day) const;

private:
    std::weak_ptr<JXDeviceTimerPeriodViewControllerDelegate> m_delegate;
    Value m_timerConfig;
    std::string m_loops;
    std::array<std::shared_ptr<JXRepeatWeekView>, 7> m_rows;
};
