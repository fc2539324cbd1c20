#pragma once
// JVACustomGifView: a stage icon of the staged search progress: a disc in
// the theme's button colour with a ring spinning round it, a turn every
// 2 s for ever once started, and a fixed icon in its centre.
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"

class JVACustomGifView : public UIView {
    JV_CLASS(JVACustomGifView, UIView)
public:
    static constexpr const char* kRingImage = "Activator.bundle/jv_activator_search_animate";
    static constexpr const char* kRotationKey = "rotationAnimation";

    JVACustomGifView();
    void setIconName(const std::string& name);
    const std::string& iconName() const { return m_iconName; }
    void startAnimation();
    std::shared_ptr<UIImageView> animateView() const { return m_animateView; }
    std::shared_ptr<UIImageView> iconView() const { return m_iconView; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_animateView;
    std::shared_ptr<UIImageView> m_iconView;
    std::string m_iconName;
};
