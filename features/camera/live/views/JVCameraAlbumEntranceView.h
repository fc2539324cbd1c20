#pragma once
// JVCameraAlbumEntranceView: the short-lived way to the album after a
// save: on black, the saved item's thumbnail (74 x 45, white border) at
// the left, what was saved in the middle, and the "ipc_button_enter_album"
// button (80 x 29, rounded, white border) at the right, all vertically
// centred in whatever frame its user gives it.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"

class JVCameraAlbumEntranceView : public UIView {
    JV_CLASS(JVCameraAlbumEntranceView, UIView)
public:
    explicit JVCameraAlbumEntranceView(const CGRect& frame = {});

    const std::shared_ptr<UIImageView>& imageView() const { return m_image; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    const std::shared_ptr<UIButton>& albumButton() const { return m_button; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UIButton> m_button;
};
