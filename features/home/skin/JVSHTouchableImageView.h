#pragma once
// An icon of the home screen's top bar: answers touches a little outside
// its bounds (small icons are hard to hit) and darkens while pressed,
// giving back its own tint on release.
//
// Thread-safety: main thread.

#include "platform/uikit/controls/UIImageView.h"

class JVSHTouchableImageView : public UIImageView {
    JV_CLASS(JVSHTouchableImageView, UIImageView)
public:
    static constexpr CGFloat kTouchMargin = 8;

    explicit JVSHTouchableImageView(const CGRect& frame = CGRect::zero());

    bool pointInside(CGPoint point, const UIEvent* event) const override;
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent* event) override;

private:
    UIColorPtr m_normalColor;
};
