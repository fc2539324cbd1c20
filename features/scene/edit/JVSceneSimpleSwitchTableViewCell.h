#pragma once
// JVSceneSimpleSwitchTableViewCell: a title and a switch. Each change of
// the switch posts kSimpleSwitchValueChanged with {"switchOn": the new
// state}; the row keeps no state of its own, so whoever listens writes
// "enable" back into its item, or the next showing puts the switch back.
//
//   item->setCustomData(Value::dict({ { "title", "Notify me" }, { "enable", true } }));
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIInstanceNames.h"
#include "uikit/table/JVTableViewCell.h"

class UILabel;
class UISwitch;

inline constexpr const char* kSimpleSwitchValueChanged = "JVSceneSimpleSwitchTableViewCellValueChanged";

class JVSceneSimpleSwitchTableViewCell : public JVTableViewCell {
    JV_CLASS(JVSceneSimpleSwitchTableViewCell, JVTableViewCell)
public:
    JV_INSTANCE_VARIABLES_DECLARE;

    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void valueChanged(UISwitch& sender);

    // Made on first use; on when made.
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UISwitch>& switchButton();

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UISwitch> m_switchButton;
};
