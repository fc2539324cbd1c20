#pragma once
// JVSelWeekViewController: the seven week days of a timer or an effective
// period, each ticked or not. Every tap reports the new mask at once to
// the opener. In period mode at least one day stays ticked: unticking the
// last one shows an error 0.1 s later and ticks it again (reported again).
//
//   auto week = std::make_shared<JVSelWeekViewController>();
//   week->setLoop("0111110");
//   week->setSelectType(JVSelWeekViewController::Period);
//   week->setDidSelectLoop([weak](const std::string& loop) { ... });
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/scene/condition/JVConditionRowList.h"
#include "uikit/base/JXBaseViewController.h"

class JVSelWeekViewController : public JXBaseViewController {
    JV_CLASS(JVSelWeekViewController, JXBaseViewController)
public:
    enum SelectType { Timer = 0, Period = 1 };
    using DidSelect = std::function<void(const std::string& loop)>;

    void setLoop(std::string loop) { m_loop = std::move(loop); }
    const std::string& loop() const { return m_loop; }
    void setSelectType(SelectType type) { m_type = type; }
    void setDidSelectLoop(DidSelect block) { m_didSelect = std::move(block); }

    void viewDidLoad() override;
    void toggle(std::size_t day);

private:
    void rebuild();

    std::string m_loop { "0000000" };
    std::string m_lastLoop;
    SelectType m_type { Timer };
    DidSelect m_didSelect;
    std::optional<JVConditionRowList> m_rows;
};
