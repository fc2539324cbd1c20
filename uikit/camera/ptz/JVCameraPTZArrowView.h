#pragma once
// The direction arrows of the classic PTZ pad. A large arrow (56 × 56) has
// a mask that lights its sector of the pad's circle while pressed; a small
// one (46 × 48) sits on a circle shown while pressed. Each reports the
// press and the release (touch up inside or outside, or a cancelled
// touch) with its direction: 1 left, 2 right, 3 up, 4 down.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"

class JVCameraPTZArrowView;

class JVCameraPTZArrowViewDelegate {
public:
    virtual ~JVCameraPTZArrowViewDelegate() = default;
    virtual void arrowViewTouchStart(JVCameraPTZArrowView& view) = 0;
    virtual void arrowViewTouchEnd(JVCameraPTZArrowView& view) = 0;
};

class JVCameraPTZArrowView : public UIView {
    JV_CLASS(JVCameraPTZArrowView, UIView)
public:
    enum Direction : unsigned { Left = 1, Right = 2, Up = 3, Down = 4 };
    // Large: the arrow and its sector mask. Small: the arrow on its circle.
    JVCameraPTZArrowView(unsigned direction, bool small, const CGRect& frame = {});

    unsigned direction() const { return m_direction; }
    bool isSmall() const { return m_small; }
    std::shared_ptr<JVCameraPTZArrowViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<JVCameraPTZArrowViewDelegate> d);
    std::shared_ptr<UIButton> arrowButton() const { return m_button; }
    // The sector mask (large) or the circle (small).
    std::shared_ptr<UIImageView> highlightView() const { return m_highlight; }

private:
    void touchStart();
    void touchEnd();

    unsigned m_direction;
    bool m_small;
    bool m_attached { false };
    std::weak_ptr<JVCameraPTZArrowViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<UIImageView> m_highlight;
};

// The pad's arrows by name.
struct JVCameraPTZUpView : JVCameraPTZArrowView {
    explicit JVCameraPTZUpView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowView(Up, false, frame) { }
};
struct JVCameraPTZDownView : JVCameraPTZArrowView {
    explicit JVCameraPTZDownView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowView(Down, false, frame) { }
};
struct JVCameraPTZLeftView : JVCameraPTZArrowView {
    explicit JVCameraPTZLeftView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowView(Left, false, frame) { }
};
struct JVCameraPTZRightView : JVCameraPTZArrowView {
    explicit JVCameraPTZRightView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowView(Right, false, frame) { }
};
// Any other direction gets no pictures.
struct JVCameraPTZSmallView : JVCameraPTZArrowView {
    JVCameraPTZSmallView(const CGRect& frame, unsigned direction) : JVCameraPTZArrowView(direction, true, frame) { }
};
