#pragma once
// JVCameraNetworkTipView: the bar over a playback page's video that warns
// that playback runs over the cellular network. A page asks it after each
// successful start, in either orientation; the first ask is the page's only
// one: it shows only on a cellular connection, and closes itself after 3 s
// (the platform clock) or by its close button. Placing it is the page's:
// the tip lays its text and button out along whatever frame it is given, so
// a bar that is up stays up (and a closed one closed) as the page turns.
//
//   m_tip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, bottom - 46, w, 46 });
//   m_tip->showOnceIfCellular();
//
// Thread-safety: main thread only.

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"

class JVCameraNetworkTipView : public UIView {
    JV_CLASS(JVCameraNetworkTipView, UIView)
public:
    static constexpr double kSeconds = 3;

    explicit JVCameraNetworkTipView(const CGRect& frame);
    // Whether the page's one offer has been used, shown or not.
    bool hasDisplayed() const { return m_hasDisplayed; }
    void showOnceIfCellular();
    void closeTipBtnClicked() { setHidden(true); }
    const std::shared_ptr<UIButton>& closeButton() const { return m_close; }

    void layoutSubviews() override;

private:
    void placeParts();

    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_close;
    bool m_hasDisplayed { false };
};
