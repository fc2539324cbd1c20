#pragma once
// JVGesturePasswdTipsView: the introduction laid over the pattern screen
// when a user first sets a pattern: a picture, a short explanation and a
// button that slides the panel down and away, uncovering the grid.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/view/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

class JVGesturePasswdTipsView : public UIView {
    JV_CLASS(JVGesturePasswdTipsView, UIView)
public:
    explicit JVGesturePasswdTipsView(const CGRect& frame = {});

    // The button's action: the panel's top moves down to the tab bar over
    // 0.3 s, then the panel leaves its superview.
    void doAction();

    void layoutSubviews() override;

    std::shared_ptr<UIImageView> imageView() const { return m_imageView; }
    std::shared_ptr<UILabel> textLabel() const { return m_textLabel; }
    std::shared_ptr<UIButton> button() const { return m_button; }

private:
    std::shared_ptr<UIImageView> m_imageView;
    std::shared_ptr<UILabel> m_textLabel;
    std::shared_ptr<UIButton> m_button;
};
