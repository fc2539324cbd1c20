#pragma once
// JVFisheyeCellularTip: a strip along the video's bottom, shown for 3.0 s
// the first time a page's stream starts while the phone reaches the
// internet over the cellular network; decided once per page.
//
// The delay runs on the platform clock.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"

class JVFisheyeCellularTip : public std::enable_shared_from_this<JVFisheyeCellularTip> {
public:
    static constexpr double kShownFor = 3.0;

    // The strip, `height` points high, made hidden.
    const std::shared_ptr<UIView>& mobileNetWorkTipView(double height);
    const std::shared_ptr<UIView>& mobileNetWorkTipView() const { return m_strip; }
    void handleMobileNetWorkTipView();
    void closeTipBtnClicked();
    bool hasDisplayedNetWorkTip() const { return m_decided; }

private:
    std::shared_ptr<UIView> m_strip;
    bool m_decided { false };
};
