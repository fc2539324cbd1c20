#pragma once
// JVQRCodeView: the scanner's picture: the camera preview behind a dimmed
// mask with a 256 × 256 window in the middle, a hint under the window and
// a scan line that runs down the window every 2.5 s. The preview layer goes
// in at the bottom of scanView()'s layer.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"
#include "platform/uikit/view/UIInstanceNames.h"

class CABasicAnimation;
class UIImageView;
class UILabel;

class JVQRCodeView : public UIView {
    JV_CLASS(JVQRCodeView, UIView)
public:
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr double kWindowSize = 256;
    static constexpr double kLineDuration = 2.5;

    JVQRCodeView() = default;
    explicit JVQRCodeView(const CGRect& frame);
    // Builds the mask, hint and window for the view's size.
    void setup();

    std::shared_ptr<UIView> scanView() const { return m_scanView; }
    std::shared_ptr<UIImageView> lineImageView() const { return m_lineImageView; }
    std::shared_ptr<UILabel> hintLabel() const { return m_hintLabel; }
    // The window in the view's coordinates.
    CGRect windowFrame() const;
    // Puts the scan line's animation back (after a return from the background).
    void lineImageViewStartAnimation();

private:
    std::shared_ptr<UIView> m_scanView;
    std::shared_ptr<UIImageView> m_frameImageView;
    std::shared_ptr<UIImageView> m_lineImageView;
    std::shared_ptr<UILabel> m_hintLabel;
    std::shared_ptr<CABasicAnimation> m_animation;
};
