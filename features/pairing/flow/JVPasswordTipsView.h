#pragma once
// JVPasswordTipsView: the Wi-Fi step's tip bubble that devices hear only
// 2.4 GHz networks: the text in the bubble's orange with a small arrow
// after it, on the stretched bubble picture, sized to its text once when
// made. A tap runs its handler (the step opens the router help page).
//
// Thread rule: main queue.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVPasswordTipsView : public UIView {
    JV_CLASS(JVPasswordTipsView, UIView)
public:
    static constexpr const char* kBubbleImage = "Activator.bundle/jv_act_wifi_tips";
    static constexpr const char* kArrowImage = "DURezadIviverirArovudeVir.bundle/jv_activator_small_arrowRight";

    // Made whole: its tap holds it weakly.
    static std::shared_ptr<JVPasswordTipsView> make();
    void setOnTap(std::function<void()> tap) { m_onTap = std::move(tap); }
    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> tipsLabel() const { return m_tipsLabel; }
    std::shared_ptr<UIImageView> arrowView() const { return m_arrowView; }

private:
    void build();
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_tipsLabel;
    std::shared_ptr<UIImageView> m_arrowView;
    std::function<void()> m_onTap;
};
