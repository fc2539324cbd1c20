#pragma once
// JXMaskView: laid over the category timer list of a mesh device or mesh
// group whose timers cannot run (no cloud link, no online gateway): a dark
// veil, an icon, why, and an underlined "Help" that opens the help page on
// timers through the domain service. BottomLineButton is that link: a
// button that draws a line under its title.
//
//   auto mask = JXMaskView::make(CGRect::make(0, top, w, h - top));
//   view()->addSubview(mask);
//
// Thread-safety: main thread.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"

class UIImageView;
class UILabel;

class BottomLineButton : public UIButton {
    JV_CLASS(BottomLineButton, UIButton)
public:
    void drawRect(const CGRect& rect) override;
};

class JXMaskView : public UIView {
    JV_CLASS(JXMaskView, UIView)
public:
    // Icon, message and link, built at once.
    static std::shared_ptr<JXMaskView> make(const CGRect& frame);
    JXMaskView() = default;
    explicit JXMaskView(const CGRect& frame);

    std::shared_ptr<UIImageView> iconImageView() const { return m_iconImageView; }
    std::shared_ptr<UILabel> messageLabel() const { return m_messageLabel; }
    std::shared_ptr<BottomLineButton> bottomLineButton() const { return m_bottomLineButton; }
    // The help page on timers ("faq", key "timer").
    void didPressedBottomLineButton();

private:
    void build();

    bool m_built { false };
    std::shared_ptr<UIImageView> m_iconImageView;
    std::shared_ptr<UILabel> m_messageLabel;
    std::shared_ptr<BottomLineButton> m_bottomLineButton;
};
