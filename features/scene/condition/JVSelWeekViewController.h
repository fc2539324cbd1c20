#pragma once
// JVSelWeekViewController: the seven week days of a timer or an effective
// period, each ticked or not. Every tap reports the new mask at once to
// the opener. In period mode at least one day stays ticked: unticking the
// last one shows an error 0.1 s later and ticks it again (reported again).
//
//   auto week = std::make_shared<JVSelWeekViewController>();
//   week->setLoop("0111110");
//   week->setSelectType(JVSelWeekViewController::Period);
//   week->setDelegate(opener);   // a JVSelWeekViewControllerDelegate
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uikit/base/JXBaseViewController.h"

class JVSelWeekViewControllerDelegate {
public:
    virtual ~JVSelWeekViewControllerDelegate() = default;
    // The new mask, "0111110" from Sunday, after every change.
    virtual void didSelectedLoop(const std::string& loop) = 0;
};

class JVTableView;

class JVSelWeekViewController : public JXBaseViewController {
    JV_CLASS(JVSelWeekViewController, JXBaseViewController)
public:
    enum SelectType { Timer = 0, Period = 1 };

    void setLoop(std::string loop) { m_loop = std::move(loop); }
    const std::string& loop() const { return m_loop; }
    void setSelectType(SelectType type) { m_type = type; }
    void setDelegate(std::weak_ptr<JVSelWeekViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void viewDidLoad() override;
    void toggle(std::size_t day);
    // The mask a day at a time ("0" or "1"), and the last one a period accepted.
    std::vector<std::string> items() const;
    const std::string& lastLoop() const { return m_lastLoop; }
    // One section of the seven days, Sunday first.
    const std::shared_ptr<JVTableView>& tableView();

private:
    void rebuild();
    void report();

    std::string m_loop { "0000000" };
    std::string m_lastLoop;
    SelectType m_type { Timer };
    std::weak_ptr<JVSelWeekViewControllerDelegate> m_delegate;
    std::shared_ptr<JVTableView> m_tableView;
};
