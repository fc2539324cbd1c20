#pragma once
// JVCameraNetworkTipView: the bar over a playback page's video that warns
// that playback runs over the cellular network. A page asks it after each
// successful start; it looks once a page, shows only on a cellular
// connection, and closes itself after 3 s (the platform clock) or by its
// close button.
//
//   m_tip = std::make_shared<JVCameraNetworkTipView>(CGRect { 0, bottom - 46, w, 46 });
//   m_tip->showOnceIfCellular();
//
// Thread-safety: main thread only.

#include "platform/uikit/view/UIView.h"

class JVCameraNetworkTipView : public UIView {
    JV_CLASS(JVCameraNetworkTipView, UIView)
public:
    static constexpr double kSeconds = 3;

    explicit JVCameraNetworkTipView(const CGRect& frame);
    bool hasDisplayed() const { return m_hasDisplayed; }
    void showOnceIfCellular();
    void closeTipBtnClicked() { setHidden(true); }

private:
    bool m_hasDisplayed { false };
};
