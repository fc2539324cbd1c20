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

class JVCameraPTZUpView;
class JVCameraPTZDownView;
class JVCameraPTZLeftView;
class JVCameraPTZRightView;
class JVCameraPTZSmallView;

// Each arrow tells its own delegate protocol, with itself as the argument.
class JVCameraPTZUpViewDelegate {
public:
    virtual ~JVCameraPTZUpViewDelegate() = default;
    virtual void UpViewTouchStart(JVCameraPTZUpView& view) = 0;
    virtual void UpViewTouchEnd(JVCameraPTZUpView& view) = 0;
};
class JVCameraPTZDownViewDelegate {
public:
    virtual ~JVCameraPTZDownViewDelegate() = default;
    virtual void downViewTouchStart(JVCameraPTZDownView& view) = 0;
    virtual void downViewTouchEnd(JVCameraPTZDownView& view) = 0;
};
class JVCameraPTZLeftViewDelegate {
public:
    virtual ~JVCameraPTZLeftViewDelegate() = default;
    virtual void leftViewTouchStart(JVCameraPTZLeftView& view) = 0;
    virtual void leftViewTouchEnd(JVCameraPTZLeftView& view) = 0;
};
class JVCameraPTZRightViewDelegate {
public:
    virtual ~JVCameraPTZRightViewDelegate() = default;
    virtual void rightViewTouchStart(JVCameraPTZRightView& view) = 0;
    virtual void rightViewTouchEnd(JVCameraPTZRightView& view) = 0;
};
class JVCameraPTZSmallViewDelegate {
public:
    virtual ~JVCameraPTZSmallViewDelegate() = default;
    virtual void smallViewTouchStart(JVCameraPTZSmallView& view) = 0;
    virtual void smallViewTouchEnd(JVCameraPTZSmallView& view) = 0;
};

// What the arrows share: the pictures, the highlight and the button's
// press and release; each kind below says them to its own delegate.
class JVCameraPTZArrowView : public UIView {
    JV_CLASS(JVCameraPTZArrowView, UIView)
public:
    enum Direction : unsigned { Left = 1, Right = 2, Up = 3, Down = 4 };
    // Large: the arrow and its sector mask. Small: the arrow on its circle.
    JVCameraPTZArrowView(unsigned direction, bool small, const CGRect& frame = {});

    unsigned direction() const { return m_direction; }
    bool isSmall() const { return m_small; }
    std::shared_ptr<UIButton> arrowButton() const { return m_button; }
    // The sector mask (large) or the circle (small).
    std::shared_ptr<UIImageView> highlightView() const { return m_highlight; }

protected:
    // Hooks the button up once; the first delegate set calls it.
    void attachButton();
    virtual void sendTouchStart() = 0;
    virtual void sendTouchEnd() = 0;

private:
    void touchStart();
    void touchEnd();

    unsigned m_direction;
    bool m_small;
    bool m_attached { false };
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<UIImageView> m_highlight;
};

// An arrow of one kind: its delegate, held weakly, and the two messages.
template<class View, class Delegate, void (Delegate::*Start)(View&), void (Delegate::*End)(View&)>
class JVCameraPTZArrowOf : public JVCameraPTZArrowView {
public:
    using JVCameraPTZArrowView::JVCameraPTZArrowView;
    std::shared_ptr<Delegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<Delegate> d)
    {
        m_delegate = std::move(d);
        attachButton();
    }

protected:
    void sendTouchStart() override
    {
        if (auto d = delegate())
            ((*d).*Start)(static_cast<View&>(*this));
    }
    void sendTouchEnd() override
    {
        if (auto d = delegate())
            ((*d).*End)(static_cast<View&>(*this));
    }

private:
    std::weak_ptr<Delegate> m_delegate;
};

class JVCameraPTZUpView : public JVCameraPTZArrowOf<JVCameraPTZUpView, JVCameraPTZUpViewDelegate,
                              &JVCameraPTZUpViewDelegate::UpViewTouchStart, &JVCameraPTZUpViewDelegate::UpViewTouchEnd> {
public:
    explicit JVCameraPTZUpView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowOf(Up, false, frame) { }
};
class JVCameraPTZDownView : public JVCameraPTZArrowOf<JVCameraPTZDownView, JVCameraPTZDownViewDelegate,
                                &JVCameraPTZDownViewDelegate::downViewTouchStart, &JVCameraPTZDownViewDelegate::downViewTouchEnd> {
public:
    explicit JVCameraPTZDownView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowOf(Down, false, frame) { }
};
class JVCameraPTZLeftView : public JVCameraPTZArrowOf<JVCameraPTZLeftView, JVCameraPTZLeftViewDelegate,
                                &JVCameraPTZLeftViewDelegate::leftViewTouchStart, &JVCameraPTZLeftViewDelegate::leftViewTouchEnd> {
public:
    explicit JVCameraPTZLeftView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowOf(Left, false, frame) { }
};
class JVCameraPTZRightView : public JVCameraPTZArrowOf<JVCameraPTZRightView, JVCameraPTZRightViewDelegate,
                                 &JVCameraPTZRightViewDelegate::rightViewTouchStart, &JVCameraPTZRightViewDelegate::rightViewTouchEnd> {
public:
    explicit JVCameraPTZRightView(const CGRect& frame = CGRect::make(0, 0, 56, 56)) : JVCameraPTZArrowOf(Right, false, frame) { }
};
// Any other direction gets no pictures.
class JVCameraPTZSmallView : public JVCameraPTZArrowOf<JVCameraPTZSmallView, JVCameraPTZSmallViewDelegate,
                                 &JVCameraPTZSmallViewDelegate::smallViewTouchStart, &JVCameraPTZSmallViewDelegate::smallViewTouchEnd> {
public:
    JVCameraPTZSmallView(const CGRect& frame, unsigned direction) : JVCameraPTZArrowOf(direction, true, frame) { }
};
