#pragma once
// TimerRepeatModeView: the seven weekday rows of a timer, Sunday first, on
// a white card; TimerRepeatModeViewController edits a timer's days with it
// and, on the way back, hands its delegate the new loops string (seven
// "0"/"1", Sunday first).
//
//   auto page = std::make_shared<TimerRepeatModeViewController>();
//   page->setTimer(timer);
//   page->setDelegate(editor);
//   nav->pushViewController(page, true);
//
// Thread-safety: main thread.

#include <array>
#include <memory>
#include <string>

#include "features/timer/model/JVTimer.h"
#include "features/timer/repeat/JXRepeatWeekView.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "uikit/base/JXBaseViewController.h"

class TimerRepeatModeView : public UIView {
    JV_CLASS(TimerRepeatModeView, UIView)
public:
    TimerRepeatModeView() : TimerRepeatModeView(CGRect {}) { }
    explicit TimerRepeatModeView(const CGRect& frame);
    // Day 0 is Sunday, 6 Saturday.
    std::shared_ptr<JXRepeatWeekView> weekView(int day) const { return m_days[std::size_t(day)]; }
    std::shared_ptr<JXRepeatWeekView> sunWeekView() const { return m_days[0]; }
    std::shared_ptr<JXRepeatWeekView> satWeekView() const { return m_days[6]; }

private:
    std::array<std::shared_ptr<JXRepeatWeekView>, 7> m_days;
};

class AddTimerDelegate {
public:
    virtual ~AddTimerDelegate() = default;
    virtual void setRepeatMode(const std::string& loops) = 0;
};

class TimerRepeatModeViewController : public JXBaseViewController, public JVNavigationBarScreenProtocol {
    JV_CLASS(TimerRepeatModeViewController, JXBaseViewController)
public:
    void setTimer(const JVTimer& timer) { m_timer = timer; }
    void setDelegate(std::weak_ptr<AddTimerDelegate> delegate) { m_delegate = std::move(delegate); }
    void viewDidLoad() override;
    // Hands the delegate the days, then leaves as any back does.
    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The chosen days: "1" or "0" for each, Sunday first.
    std::string repeatString() const;
    std::shared_ptr<TimerRepeatModeView> repeatModeView() const { return m_repeatModeView; }

private:
    JVTimer m_timer;
    std::weak_ptr<AddTimerDelegate> m_delegate;
    std::shared_ptr<TimerRepeatModeView> m_repeatModeView;
};
