#pragma once
// JVFaceSettingCell: a face settings row: a title at the left and at the
// right either a switch or a subtitle with an optional disclosure arrow.
// The change block is dropped on reuse; a switch whose target is taken
// away is hidden and reports nothing.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/lists/UITableViewCell.h"

class JVFaceSettingCell : public UITableViewCell {
    JV_CLASS(JVFaceSettingCell, UITableViewCell)
public:
    using ValueChanged = std::function<void(bool)>;

    JVFaceSettingCell();
    JVFaceSettingCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void setTitle_subTitle_showArrow(const std::string& title, const std::string& subTitle, bool showArrow);
    void showSwitchWithOn_onValueChanged(bool on, ValueChanged changed);
    // The target's `selector` hears each new state of the switch (the target
    // is not kept alive by the cell); with no target or no selector every
    // value-change target goes, the cell's own too, and the switch hides.
    template<class Target>
    void setSwitchChangedTarget_selector_isOn(const std::shared_ptr<Target>& target, void (Target::*selector)(bool), bool on)
    {
        std::function<void(bool)> action;
        if (target && selector) {
            std::weak_ptr<Target> weak = target;
            action = [weak, selector](bool state) {
                if (auto t = weak.lock())
                    ((*t).*selector)(state);
            };
        }
        setSwitchChangedAction(std::move(action), on);
    }
    void switchValueChanged(UISwitch& sender);
    void prepareForReuse() override;
    void layoutSubviews() override;

    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& subTitleLabel();
    const std::shared_ptr<UISwitch>& switchButton();
    const std::shared_ptr<UIImageView>& arrowView();
    bool hasArrowView() const { return m_arrow != nullptr; }
    bool hasChangeBlock() const { return bool(m_onValueChanged); }

private:
    void setSwitchChangedAction(std::function<void(bool)> action, bool on);

    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_subTitle;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<UIImageView> m_arrow;
    ValueChanged m_onValueChanged;
    std::optional<UIControl::Token> m_ownTarget;
    std::optional<UIControl::Token> m_callerTarget;
};
