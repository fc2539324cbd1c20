#pragma once
// JVDeviceSyncDetailButton: the rounded button under a sync card that names
// the card's partner point (or says it has none), with a down arrow; a tap
// calls its block.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVDeviceSyncDetailButton : public UIView {
    JV_CLASS(JVDeviceSyncDetailButton, UIView)
public:
    JVDeviceSyncDetailButton();
    void setNameText(const std::string& text);
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    void setTapBlock(std::function<void()> block) { m_tap = std::move(block); }
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UIImageView> m_arrowImageView;
    std::function<void()> m_tap;
};
