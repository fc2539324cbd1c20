#pragma once
// JVFisheyeCellularTip: a fisheye page's cellular tip, the playback pages'
// strip (`JVCameraNetworkTipView`) under the fisheye pages' names: shown
// for 3.0 s the first time a page's stream starts while the phone reaches
// the internet over the cellular network, in either orientation; decided
// once per page. Its place is the page's (JVPlaybackFullScreen's tip
// frames), and a turn neither shows nor hides it.
//
// The delay runs on the platform clock.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/cloud/views/JVCameraNetworkTipView.h"

class JVFisheyeCellularTip {
public:
    static constexpr double kShownFor = JVCameraNetworkTipView::kSeconds;

    // The strip, as wide as the screen and `height` points high, made hidden.
    const std::shared_ptr<JVCameraNetworkTipView>& mobileNetWorkTipView(double height);
    const std::shared_ptr<JVCameraNetworkTipView>& mobileNetWorkTipView() const { return m_strip; }
    void handleMobileNetWorkTipView();
    void closeTipBtnClicked();
    bool hasDisplayedNetWorkTip() const { return m_strip && m_strip->hasDisplayed(); }

private:
    std::shared_ptr<JVCameraNetworkTipView> m_strip;
};
