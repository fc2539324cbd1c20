#pragma once
// JVSmartBussniessIPCMaskView: the coach mark's overlay, as large as the
// screen and dark: the camera icon where the home screen's top bar has its
// multi-camera entry (further in when the voice service is on), a pointer
// line, the title, the tip and the "I know" button that closes it.
//
// Thread-safety: main thread only.

#include <functional>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVSmartBussniessIPCMaskView : public UIView {
    JV_CLASS(JVSmartBussniessIPCMaskView, UIView)
public:
    // The texts keep this far from the screen's edges.
    static constexpr double kTextMargin = 24;
    JVSmartBussniessIPCMaskView();

    std::function<void()> dismissAction;
    void knowAction();

    const std::shared_ptr<UIImageView>& iconView() const { return m_icon; }
    const std::shared_ptr<UIButton>& knowButton() const { return m_button; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tip; }
    void layoutSubviews() override;
    // The icon's right edge from the overlay's right edge.
    static double iconInset();

private:
    std::shared_ptr<UIImageView> m_icon, m_line;
    std::shared_ptr<UILabel> m_title, m_tip;
    std::shared_ptr<UIButton> m_button;
};
