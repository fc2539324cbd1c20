#pragma once
// JVCameraNoSDCardCoverView: what the SD-card playback pages (the camera's
// and the half fisheye's) lay over their day when the camera has no card:
// the card picture (102 x 38, its centre 76 above the cover's), then 16
// below it the "no card" line and 16 below that the help tip, each at most
// 0.8 of the cover wide, centred, on black. It takes no touches.
//
//   m_noCardCover = std::make_shared<JVCameraNoSDCardCoverView>();
//   m_noCardCover->setFrame(...); m_noCardCover->setHidden(card != kJVCameraSDCardNone);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraNoSDCardCoverView : public UIView {
    JV_CLASS(JVCameraNoSDCardCoverView, UIView)
public:
    explicit JVCameraNoSDCardCoverView(const CGRect& frame = {});

    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UILabel>& tipLabel() const { return m_tip; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_tip;
};
