#pragma once
// JXDeviceDetailNetworkHeaderView: the network check's header on a green
// (or, for a bad verdict, orange) gradient. While the check runs (state
// 0) a tip, the Wi-Fi picture with a ring turning round it and
// "Detecting"; once done (1 good, 2 bad) the verdict's icon and text and
// a retry button, whose tap restarts the turning and runs `retry`.
//
//   auto header = std::make_shared<JXDeviceDetailNetworkHeaderView>(CGRect::make(0, 0, w, JV_ScreenSafeTop() + 335));
//   header->setRetry([weak] { ... });
//   header->updateHeaderState(1);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;

class JXDeviceDetailNetworkHeaderView : public UIView {
    JV_CLASS(JXDeviceDetailNetworkHeaderView, UIView)
public:
    static constexpr double kHeightBelowSafeTop = 335;
    static constexpr const char* kRotationKey = "JXDeviceDetailNetworkHeaderViewRotate";

    JXDeviceDetailNetworkHeaderView() : JXDeviceDetailNetworkHeaderView(CGRect {}) { }
    explicit JXDeviceDetailNetworkHeaderView(const CGRect& frame);
    void updateHeaderState(int state);
    void startRotete();
    void setRetry(std::function<void()> block) { m_retry = std::move(block); }
    void retryAction();
    void layoutSubviews() override;

    int headerState() const { return m_state; }
    // The result label's text when it is not the state's own ("jv_dndr_good",
    // "jv_dndr_bad"); empty gives the state's.
    void setResultText(const std::string& text);

    std::shared_ptr<UILabel> tipLabel() const { return m_tip; }
    std::shared_ptr<UIImageView> wifiImageView() const { return m_wifi; }
    std::shared_ptr<UIImageView> rotateImageView() const { return m_rotate; }
    std::shared_ptr<UILabel> detectingLabel() const { return m_detecting; }
    std::shared_ptr<UIImageView> resultIconView() const { return m_resultIcon; }
    std::shared_ptr<UILabel> resultLabel() const { return m_result; }
    std::shared_ptr<UIButton> retryButton() const { return m_retryButton; }
    std::shared_ptr<CAGradientLayer> gradientLayer() const { return m_gradient; }

private:
    int m_state { 0 };
    std::string m_resultText;
    std::function<void()> m_retry;
    std::shared_ptr<CAGradientLayer> m_gradient;
    std::shared_ptr<UILabel> m_tip, m_detecting, m_result;
    std::shared_ptr<UIImageView> m_wifi, m_rotate, m_resultIcon;
    std::shared_ptr<UIButton> m_retryButton;
};
