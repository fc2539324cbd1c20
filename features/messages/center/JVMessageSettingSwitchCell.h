#pragma once
// JVMessageSettingSwitchCell: a row with a title and a switch, the row of
// every push and do-not-disturb setting. The row's rawModel is a
// JVMessageSettingSwitchCell::Row; a flip calls its `changed` block.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "uikit/table/JVTableViewCell.h"

class JVMessageSettingSwitchCell : public JVTableViewCell {
    JV_CLASS(JVMessageSettingSwitchCell, JVTableViewCell)
public:
    struct Row {
        std::string title;
        bool on { false };
        // Off while the state is unknown (a read that failed or runs).
        bool enabled { true };
        std::function<void(bool on)> changed;
    };

    void initView() override;
    void cellWillAppear() override;
    std::shared_ptr<UISwitch> switchView() const { return m_switch; }

private:
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UISwitch> m_switch;
};
