#pragma once
// JVCameraCallButton: a call screen's round button: its picture above its
// title, both centred.
//
// Thread-safety: main thread only.

#include "platform/uikit/controls/UIButton.h"

class JVCameraCallButton : public UIButton {
    JV_CLASS(JVCameraCallButton, UIButton)
public:
    JVCameraCallButton();
    // A button of the camera panel's picture `image` titled with the text of `titleKey`.
    static std::shared_ptr<JVCameraCallButton> make(const std::string& image, const std::string& titleKey, double fontSize);
    void layoutSubviews() override;
};
