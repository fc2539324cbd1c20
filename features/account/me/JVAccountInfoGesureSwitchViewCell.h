#pragma once
// JVAccountInfoGesureSwitchViewCell: the lock's on/off row. Switching on
// takes effect at once; switching off asks for the pattern first (the
// gesture screen in its "turn off" mode), so the switch shows the real
// state again when the page comes back.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "uikit/table/JVTableViewCell.h"

class UILabel;
class UISwitch;

class JVAccountInfoGesureSwitchViewCell : public JVTableViewCell {
    JV_CLASS(JVAccountInfoGesureSwitchViewCell, JVTableViewCell)
public:
    static constexpr std::uint32_t kSelectedBackground = 0xF8F8F8;
    void initView() override;
    void cellWillAppear() override;
    void layoutSubviews() override;
    void switchAction();

    std::shared_ptr<UISwitch> gestureSwitch() const { return m_gestureSwitch; }
    std::shared_ptr<UILabel> titleLabel() const { return m_titleLabel; }

private:
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UISwitch> m_gestureSwitch;
};
